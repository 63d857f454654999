#pragma once
// One running screen saver on one window: settings, display and the timer
// tick that drops tiles and wipes. The window supplies the clock, repaints
// and the splash; everything here runs without a window.
#include <cstdint>
#include <functional>

#include "saver/display.h"
#include "saver/settings.h"

class clSaver {
 public:
  static constexpr int kTickMilliseconds = 100;
  static constexpr int kSplashMilliseconds = 2000;
  static constexpr int32_t kSplashMinWidth = 640;
  static constexpr int32_t kSplashMinHeight = 480;

  // Repaint a rectangle of the window (an empty one: all of it).
  std::function<void(const clRect&)> repaint;
  // Show the splash window again for a while (wipes after the first).
  std::function<void()> splash;
  clSaverDisplay::Random random;

  clSaver();
  // Loads the settings (unless given) and creates the display of w x h;
  // false when the display cannot be made.
  bool Start(int32_t w, int32_t h, bool loadSettings = true);
  // Background onto the surface, titles, whole window repainted.
  void Wipe();
  // One timer tick at `now` milliseconds.
  void Tick(uint32_t now);
  // Frees the display and saves the settings (a fallback tile set stays).
  void Stop();

  static bool WantsSplash(int32_t w, int32_t h) { return w >= kSplashMinWidth && h >= kSplashMinHeight; }

  clSaverSettings settings;
  clSaverDisplay display;

 private:
  uint32_t nextWipe_ = 0;
  bool firstWipe_ = true;
  bool running_ = false;
};
