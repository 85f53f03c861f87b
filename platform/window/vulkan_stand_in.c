/* A stand-in for the Vulkan loader, a module the game loads itself (never
 * linked, never found by another program) so that its Wayland window does
 * without OpenGL. SDL 2.26 makes every Wayland window an OpenGL one, loading
 * and starting EGL, the GL driver and, on a machine without a GPU, llvmpipe
 * with LLVM (about 55 MB), though the game draws nothing with them: it puts
 * its picture in shared-memory buffers of its own. Only a window asked for
 * as a Vulkan one is spared that, and SDL makes one only once a Vulkan
 * loader is loaded whose instance lists the surface extensions. A real
 * loader would itself load every Vulkan driver there is to list them. This
 * module answers exactly the two calls SDL makes while it makes the window:
 * vkGetInstanceProcAddr for vkEnumerateInstanceExtensionProperties, and
 * that one; anything else is not there. It holds no instance or device, and
 * nothing of Vulkan is ever drawn with. The types are those of the Vulkan
 * interface, written out here as the few that are used. */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

typedef int32_t Result;
enum { Success = 0, Incomplete = 5, ErrorLayerNotPresent = -6 };

/* VkExtensionProperties. */
typedef struct {
    char extensionName[256];
    uint32_t specVersion;
} ExtensionProperties;

typedef void (*Function)(void);

static const struct {
    const char* name;
    uint32_t version;
} Extensions[] = {{"VK_KHR_surface", 25}, {"VK_KHR_wayland_surface", 6}};
enum { ExtensionCount = sizeof Extensions / sizeof Extensions[0] };

/* The instance's extensions, as the loader gives them: the count alone when
 * properties is null, else at most *count of them, Incomplete when that
 * leaves some out. No layer is there. */
static Result EnumerateInstanceExtensionProperties(const char* layer, uint32_t* count,
                                                   ExtensionProperties* properties)
{
    if (layer != NULL) {
        *count = 0;
        return ErrorLayerNotPresent;
    }
    if (properties == NULL) {
        *count = ExtensionCount;
        return Success;
    }
    uint32_t given = *count < ExtensionCount ? *count : ExtensionCount;
    for (uint32_t i = 0; i < given; ++i) {
        strncpy(properties[i].extensionName, Extensions[i].name, sizeof properties[i].extensionName);
        properties[i].specVersion = Extensions[i].version;
    }
    *count = given;
    return given < ExtensionCount ? Incomplete : Success;
}

__attribute__((visibility("default"))) Function vkGetInstanceProcAddr(void* instance, const char* name)
{
    if (instance == NULL && name != NULL && strcmp(name, "vkEnumerateInstanceExtensionProperties") == 0) {
        return (Function)EnumerateInstanceExtensionProperties;
    }
    return NULL;
}
