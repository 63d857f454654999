#pragma once
// The program's start-up steps without splash, crash handler or command
// line, for programs that drive the game in-process (tests, benchmarks and
// the build tool that paints the help pictures): menus, the main window, a
// player of its own and the interface with the game list. QApplication must
// exist. False when a step fails.
#include <string>

bool StartOffscreenProgram(const std::string& player, int width, int height);

// Lets the toolkit deliver what is posted (deferred deletes, paints).
void PumpEvents();
