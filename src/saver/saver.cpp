/*
 * Runs the saver's life without a window: Start makes the display, each Tick may wipe and then
 * drops one tile, and Stop frees and saves once. Ticks before a successful Start or after Stop do
 * nothing.
 */
#include "saver/saver.h"

#include <cstdlib>

clSaver::clSaver() : random([] { return static_cast<uint32_t>(std::rand()); }) {}

bool clSaver::Start(int32_t w, int32_t h, bool loadSettings) {
  if (loadSettings) settings.Load();
  running_ = display.Initialize(w, h, settings);
  nextWipe_ = 0;
  firstWipe_ = true;
  return running_;
}

void clSaver::Wipe() {
  display.Wipe();
  if (repaint) repaint({});
}

void clSaver::Tick(uint32_t now) {
  if (!running_) return;
  if (settings.reset && now >= nextWipe_) {
    Wipe();
    if (settings.minutes != 0 && !firstWipe_ && splash) splash();
    firstWipe_ = false;
    // 15 minutes give 900000 ms. With 0 minutes the next tick wipes again, which is why the splash
    // is skipped then.
    nextWipe_ = now + settings.minutes * 60000u;
  }
  const clRect changed = display.Drop(random);
  if (!changed.IsEmpty() && repaint) repaint(changed);
  // The titles stay on top of the tiles.
  display.DrawTitles();
  if (repaint) {
    const int32_t w = display.Width(), h = display.Height();
    repaint(clRect::Sized(0, 0, w, 42));
    repaint(clRect::Sized(0, h - 22, w, 22));
  }
}

void clSaver::Stop() {
  if (!running_) return;
  running_ = false;
  display.Free();
  settings.Save();
}
