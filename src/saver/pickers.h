#pragma once
// The desktop's colour chooser and file dialog for the setup dialog.
#include <string>

#include "graphics/image.h"
#include "kestlib/ui/message.h"

// The full chooser starting at `colour`; its custom colours last for the run.
bool ChooseColourDialog(WindowHandle owner, clColour& colour);
// "Open" in the current folder for an existing picture; the folder is
// left as it was.
bool ChoosePictureDialog(WindowHandle owner, std::string& path);
