#pragma once
// Windows whose whole face is one picture (the splash, the layout preview):
// the creation parameter is the clImage to show; the window keeps it and
// paints it on every paint message.
#include <cstdint>

#include "kestlib/ui/window.h"

// Handles the create and paint messages of such a window; false for every
// other message, which the caller handles.
bool PictureWindowMessage(WindowHandle window, uint32_t message, intptr_t lParam);
