#include "shell/startup_hooks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include "game/interface.h"
#include "kestlib/random.h"
#include "shell/app.h"

namespace {
uint32_t splashShown = 0;
}

void clStartupHooks::Install(clInterface& ui) { (void)ui; }

void clStartupHooks::ShowSplash() { splashShown = TickCount(); }

void clStartupHooks::CloseSplash() {
  const uint32_t up = TickCount() - splashShown;
  if (up < 2000) QThread::msleep(2000 - up);
}

void clStartupHooks::RemoveSplash() {}

int clStartupHooks::ScreenWidth() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

clSettings::clAskName clStartupHooks::AskPlayerName() {
  return []() -> std::optional<std::string> { return std::string("Player"); };
}

void clStartupHooks::RebuildStatistics() {}
void clStartupHooks::ShowHelpCenter() {}
void clStartupHooks::ShowAbout() {}
void clStartupHooks::ShowOptions() {}
void clStartupHooks::ShowHighScores() {}

clStartupHooks& StartupHooks() {
  static clStartupHooks hooks;
  return hooks;
}
