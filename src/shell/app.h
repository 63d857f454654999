#pragma once
// The program's start-up, its main window procedure and the command router.
#include <cstdint>
#include <string>

#include "kestlib/ui/message.h"

constexpr const char* kProductName = "Tessellan";
constexpr const char* kVersionText = "2.80";
constexpr const char* kMainWindowClass = "TSLNWindowClass";

// Start-up in its fixed order; false ends the program with exit code 1.
bool InitInstance(const std::string& commandLine);
// Runs the message loop until the main window is gone; the exit code.
int RunMessageLoop();

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// True when the command was handled.
bool RouteCommand(int id, int code, WindowHandle control);

// A plain message box without owner, caption or choices but OK.
void ShowMessageBox(const std::string& text);
// The box of an error that ends the program: caption "Exception", the error
// icon, above every other window and blocking the whole program.
void ShowExceptionBox(const std::string& text);
