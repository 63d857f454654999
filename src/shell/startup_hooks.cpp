#include "shell/startup_hooks.h"

#include <QGuiApplication>
#include <QScreen>

#include "dialogs/namedialog.h"
#include "game/interface.h"
#include "gamelist/aboutbox.h"
#include "gamelist/help.h"
#include "gamelist/helpcenter.h"
#include "gamelist/pictures.h"
#include "gamelist/splash.h"
#include "kestlib/ui/dialog.h"
#include "matching/match.h"

void clStartupHooks::Install(clInterface& ui) {
  RegisterPictureResources();
  ui.hooks.showHelp = [](int context) { ShowHelp(context); };
  ui.hooks.removeSplash = [] { Splash().Remove(); };
  SetMatchAudio(&GameAudio());
}

void clStartupHooks::ShowSplash() { Splash().Show(Interface().MainWindow().Handle()); }

void clStartupHooks::CloseSplash() { Splash().Close(); }

void clStartupHooks::RemoveSplash() { Splash().Remove(); }

int clStartupHooks::ScreenWidth() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

clSettings::clAskName clStartupHooks::AskPlayerName() {
  return []() -> std::optional<std::string> {
    clNameDialog dialog;
    WindowHandle owner = Splash().IsShown() ? Splash().Handle() : Interface().MainWindow().Handle();
    if (!DoModalOwned(&dialog, clNameDialog::kStartResource, owner)) return std::nullopt;
    return dialog.Name();
  };
}

void clStartupHooks::RebuildStatistics() {}

void clStartupHooks::ShowHelpCenter() { clHelpCenter::Run(Interface().MainWindow().Handle()); }

void clStartupHooks::ShowAbout() { clAboutBox::Show(Interface().MainWindow().Handle()); }

void clStartupHooks::ShowOptions() {}

void clStartupHooks::ShowHighScores() {}

clStartupHooks& StartupHooks() {
  static clStartupHooks hooks;
  return hooks;
}
