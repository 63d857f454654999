#pragma once
// The colour chooser of the option pages and the colour buttons that show
// a chosen colour.
#include <array>
#include <cstdint>
#include <functional>

#include "kestlib/ui/message.h"

// Opens the desktop's colour chooser at `colour` (a COLORREF) with
// `custom` as its custom colours; the custom colours the player leaves
// there are copied back. False when cancelled: `colour` is unchanged.
bool ChooseColour(WindowHandle owner, uint32_t& colour, std::array<uint32_t, 16>& custom);

// How a page asks for a colour; tests answer it themselves.
using clColourChooser = std::function<bool(WindowHandle owner, uint32_t& colour)>;
// The chooser above with the player's custom colours of the settings.
clColourChooser PlayerColourChooser();

// Paints an owner-drawn colour button: filled with `colour`, a sunken edge
// while pressed, a raised one otherwise.
void DrawColourButton(const clDrawItem& item, uint32_t colour);
