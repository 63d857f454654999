#pragma once
// A request from outside to end the program (SIGTERM when the session
// ends, SIGHUP when its terminal goes, SIGINT) closes it the way Exit does,
// so the game in progress is saved and the settings are written.

// Installed once the program is running.
void CloseOnTermination();
// The closing itself: open dialogs are ended first; a game goes back to the
// game list (which saves it) and then the main window closes.
void CloseProgram();
