/*
 * A minimal game list screen: Initialize sets the gameListShown setting, loads menu 111, attaches
 * it to the main window and refreshes; Terminate clears the setting again, and
 * CreateGameListScreen makes the object.
 */
#include "game/interface.h"
#include "kestlib/ui/menu.h"
#include "playerdata/settings.h"
#include "shell/gamelist_hook.h"

namespace {

// Stands in for the game list screen until it arrives.
class clGameListStub : public clGame {
 public:
  bool Initialize() override {
    Settings().gameListShown = true;
    menu_.TryLoad(111);
    menu_.AttachTo(Interface().MainWindow().Handle());
    Refresh();
    return true;
  }
  void Terminate() override { Settings().gameListShown = false; }
  bool IsGameList() override { return true; }

 private:
  clMenu menu_;
};

}  // namespace

clGame* CreateGameListScreen() { return new clGameListStub; }
