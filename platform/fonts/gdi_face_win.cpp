// Finding a face by name through GDI, Windows' own font lookup, and taking
// its font file's bytes with GetFontData (a whole collection and the
// face's number in it for a .ttc), for SDL_ttf to open from memory.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/fonts/gdi_face_win.h"

namespace {

constexpr DWORD Tag(char a, char b, char c, char d)
{
    // GetFontData takes the table's tag as its four bytes in file order.
    return static_cast<DWORD>(static_cast<unsigned char>(a)) | static_cast<DWORD>(static_cast<unsigned char>(b)) << 8 |
           static_cast<DWORD>(static_cast<unsigned char>(c)) << 16 | static_cast<DWORD>(static_cast<unsigned char>(d)) << 24;
}

uint32_t BigEndian32(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 | at[3];
}

std::wstring Widen(const char* text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0) return L"";
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

std::string Narrow(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return "";
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &narrow[0], length, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(length - 1));
    return narrow;
}

int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM found)
{
    // Only outline faces: the text is drawn at sizes of the game's choosing.
    if ((type & RASTER_FONTTYPE) == 0) *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Whether a family of that name is installed. GDI's CreateFont always gives
// some face, so a face asked for by name is checked here and by the name
// of the face it gave.
bool FamilyInstalled(HDC dc, const std::wstring& family)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The bytes of a GetFontData table (or the whole file for table 0).
bool FontData(HDC dc, DWORD table, std::vector<unsigned char>& bytes)
{
    const DWORD size = GetFontData(dc, table, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0) return false;
    bytes.resize(size);
    return GetFontData(dc, table, 0, bytes.data(), size) == size;
}

// The number of the selected face in its collection: the one whose table
// directory is the one GetFontData shows from the face's own start.
bool CollectionIndex(HDC dc, const std::vector<unsigned char>& collection, int& index)
{
    unsigned char head[12];
    if (GetFontData(dc, 0, 0, head, sizeof head) != sizeof head) return false;
    const uint32_t tables = static_cast<uint32_t>(head[4]) << 8 | head[5];
    std::vector<unsigned char> directory(12 + 16 * static_cast<size_t>(tables));
    if (GetFontData(dc, 0, 0, directory.data(), static_cast<DWORD>(directory.size())) != directory.size()) return false;
    if (collection.size() < 12) return false;
    const uint32_t faces = BigEndian32(&collection[8]);
    for (uint32_t i = 0; i < faces && 12 + 4 * (i + 1) <= collection.size(); ++i) {
        const uint32_t offset = BigEndian32(&collection[12 + 4 * i]);
        if (offset + directory.size() <= collection.size() &&
            std::memcmp(&collection[offset], directory.data(), directory.size()) == 0) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

}  // namespace

bool LoadGdiFace(const char* family, int32_t weight, GdiFace& face)
{
    const std::wstring wanted = Widen(family);
    if (wanted.empty() || wanted.size() >= LF_FACESIZE) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return false;
    LOGFONTW request{};
    request.lfHeight = -64;
    request.lfWeight = weight;
    request.lfCharSet = DEFAULT_CHARSET;
    request.lfOutPrecision = OUT_OUTLINE_PRECIS;
    request.lfQuality = ANTIALIASED_QUALITY;
    wcsncpy(request.lfFaceName, wanted.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&request);
    HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
    bool ok = false;
    wchar_t got[LF_FACESIZE] = {};
    if (before != nullptr && GetTextFaceW(dc, LF_FACESIZE, got) > 0 &&
        (_wcsicmp(got, wanted.c_str()) == 0 || FamilyInstalled(dc, wanted))) {
        face = GdiFace{};
        face.family = Narrow(got);
        std::vector<unsigned char> collection;
        if (FontData(dc, Tag('t', 't', 'c', 'f'), collection)) {
            ok = CollectionIndex(dc, collection, face.index);
            face.bytes = std::move(collection);
        } else {
            ok = FontData(dc, 0, face.bytes);
        }
        // The file's own weight: GDI makes a regular face look bold when
        // bold is asked for, which SDL_ttf, drawing from the file, does not.
        unsigned char weightClass[2] = {0, 0};
        face.weight = GetFontData(dc, Tag('O', 'S', '/', '2'), 4, weightClass, 2) == 2
                          ? weightClass[0] << 8 | weightClass[1]
                          : FW_NORMAL;
        // U+D76C, the first syllable of the About text, stands for Hangul.
        WORD glyph = 0xFFFF;
        face.hasHangul = GetGlyphIndicesW(dc, L"\xD76C", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
                         glyph != 0xFFFF;
    }
    if (before != nullptr) SelectObject(dc, before);
    if (font != nullptr) DeleteObject(font);
    DeleteDC(dc);
    return ok;
}
