// The program's own dialogs, file choosers and sounds behind every game.
#include <QFileDialog>
#include <QMessageBox>
#include <functional>

#include "audio/audio.h"
#include "kestlib/ui/dialog.h"
#include "dialogs/bulkundo.h"
#include "dialogs/finisheddialog.h"
#include "dialogs/promptdialog.h"
#include "dialogs/reportdialog.h"
#include "dialogs/selectdialog.h"
#include "dialogs/stuckdialog.h"
#include "game/interface.h"
#include "game/services.h"
#include "graphics/display.h"
#include "kestlib/file.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"

namespace {

// Borrowed, not owned: the object passed to SetGameAudio has to outlive its use here. While this
// is null, the play service does nothing.
clAudio* programAudio = nullptr;
// A local static, so the handler is constructed on first use and can be reached whatever the order
// of static initialisation. It is returned by reference because SetGameOptionsHandler assigns
// through it.
std::function<void()>& OptionsHandler() {
  static std::function<void()> handler;
  return handler;
}

WindowHandle Owner() { return Interface().MainWindow().Handle(); }

// Copies the fields that the result and statistics dialogs share. A view without a key is filed
// under its name, so name "Abc" with an empty key gives key "Abc".
void Fill(clReportDialog& dialog, const clResultView& view) {
  dialog.name = view.name;
  dialog.key = view.key.empty() ? view.name : view.key;
  dialog.kind = view.layout ? clReportDialog::kKindLayout : clReportDialog::kKindGame;
  dialog.hash = view.hash;
  dialog.customLayout = view.customLayout;
  dialog.page = view.page;
  dialog.statistics = view.statistics;
}

// The caller sets the fields special to its dialog first, because the dialog runs modally in here.
// The return value of DoModalOwned is not used: the outcome is whatever the dialog left in its
// choice member.
clResultChoice RunFinished(clFinishedDialog& dialog, const clResultView& view) {
  Fill(dialog, view);
  dialog.caption = view.caption;
  dialog.climb = view.climb;
  dialog.gameNumber = view.gameNumber;
  DoModalOwned(&dialog, dialog.Resource(), Owner());
  const clFinishedChoice& c = dialog.choice;
  return {c.command, c.play, c.number, c.exit};
}

clResultChoice ShowResult(const clResultView& view) {
  // The result kinds are ordered: kResultComplete and everything above it count as a victory,
  // everything below as a loss.
  if (view.kind >= kResultComplete) {
    clVictoryDialog dialog;
    dialog.celebration = view.celebration;
    // Tile 0 stands for the whole set here: if it has a rotated picture, the set is taken to have
    // them.
    dialog.rotatedTiles = GameDisplay().TileSet().RotatedTile(0) != nullptr;
    return RunFinished(dialog, view);
  }
  clLossDialog dialog;
  return RunFinished(dialog, view);
}

std::string ChooseFile(bool save) {
  // Lives until the return, so it spans whichever Qt dialog runs. These do not go through
  // DoModalOwned.
  const clModalScope modal;
  const QString filter = QStringLiteral("Tessellan files (*.tsln *.tsl);;All files (*)");
  const QString folder = QString::fromStdString(kest::DataFilePath("", Settings().playerName));
  QString path;
  if (save) {
    // A dialog object rather than the static helper, because the default suffix needs one: "abc"
    // typed without an extension comes back as "abc.tsln".
    QFileDialog dialog(Owner(), QStringLiteral("Save"), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("tsln"));
    // The game asks before it overwrites.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
  } else {
    path = QFileDialog::getOpenFileName(Owner(), QStringLiteral("Open"), folder, filter);
  }
  // Cancelling either dialog leaves the path empty, and the empty string is how the caller learns
  // of it.
  return path.toStdString();
}

}  // namespace

void SetGameAudio(clAudio* audio) { programAudio = audio; }

void SetGameOptionsHandler(std::function<void()> handler) { OptionsHandler() = std::move(handler); }

// The lambdas capture nothing and look up the audio, hooks and options handler when called, so
// those may be set after this table is built.
clGameServices DefaultGameServices() {
  clGameServices s;
  s.play = [](int sound) {
    if (programAudio) programAudio->Play(static_cast<clSound>(sound));
  };
  s.askYesNo = [](const std::string& message, const std::string& caption) {
    return AskYesNo(message.c_str(), caption.c_str());
  };
  s.tell = [](const std::string& message) {
    if (Interface().hooks.showMessage) Interface().hooks.showMessage(message);
  };
  s.warn = [](const std::string& message, const std::string& caption) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption), QString::fromStdString(message),
                    QMessageBox::Ok, Owner());
    const clModalScope modal;
    box.exec();
  };
  // The number goes both ways: it seeds the dialog and is overwritten only on acceptance, so
  // cancelling keeps the caller's value.
  s.selectGame = [](int32_t& number) {
    clSelectDialog dialog;
    dialog.number = number;
    if (!DoModalOwned(&dialog, clSelectDialog::kResource, Owner())) return false;
    number = dialog.number;
    return true;
  };
  s.noMoves = [](const clNoMovesOffer& offer) {
    clStuckDialog dialog;
    dialog.shuffleAllowed = offer.shuffle ? 1 : 0;
    dialog.positionDependent = offer.positional ? 1 : 0;
    return DoModalOwned(&dialog, clStuckDialog::kResource, Owner()) ? clNoMovesChoice::kDone
                                                                     : clNoMovesChoice::kResign;
  };
  // False means either that the history could not fill the dialog, which is then not shown, or
  // that the player cancelled. The position is untouched in both cases.
  s.multipleUndo = [](const clMoveList& history, const clTile* tiles, int count, std::size_t& position) {
    clBulkUndo dialog;
    if (!dialog.FillFromHistory(history, tiles, count)) return false;
    if (!DoModalOwned(&dialog, clBulkUndo::kResource, Owner())) return false;
    position = dialog.SelectedPosition();
    return true;
  };
  s.showResult = &ShowResult;
  s.showStatistics = [](const clResultView& view) {
    clStatsDialog dialog;
    Fill(dialog, view);
    dialog.gameRunning = true;
    dialog.restartClimb = view.restartClimb;
    DoModalOwned(&dialog, clStatsDialog::kResource, Owner());
  };
  s.chooseFile = &ChooseFile;
  s.gameOptions = [] {
    if (OptionsHandler()) OptionsHandler()();
  };
  return s;
}
