#pragma once
// The menu resources of the game program (111-119) and its accelerator
// table (110). Registered once at start-up, before any window loads them.
void RegisterGameMenus();
