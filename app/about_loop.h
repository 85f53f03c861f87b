// The About box's modal loop.
#pragma once

#include <cstdint>

// Shows the About box and returns IdOk or IdCancel once it is closed.
int32_t RunAboutBox();
