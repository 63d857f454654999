// The program's own dialogs behind the editor's commands.
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

#include "dialogs/editorpage.h"
#include "editor/ui/editor.h"
#include "game/interface.h"
#include "kestlib/file.h"
#include "kestlib/ui/dialog.h"
#include "playerdata/settings.h"

namespace {

WindowHandle Owner() { return Interface().MainWindow().Handle(); }

QString StartFolder() { return QString::fromStdString(kest::DataFilePath("", Settings().playerName)); }

// Cancelling leaves the path empty, which is what the editor takes as "do nothing". The modal
// scope is held until the function returns, so it covers whichever dialog is shown.
std::string ChooseLayoutFile(clEditorFile kind, const std::string& proposed) {
  const clModalScope modal;
  const QString layouts = QStringLiteral("TSLN Layout files (*.layout *.lay)");
  QString path;
  switch (kind) {
    case clEditorFile::kLoad:
      path = QFileDialog::getOpenFileName(Owner(), QStringLiteral("Load Layout"), StartFolder(),
                                          layouts + QStringLiteral(";;All files (*)"));
      break;
    case clEditorFile::kImport:
      path = QFileDialog::getOpenFileName(
          Owner(), QStringLiteral("Import Layout"), StartFolder(),
          QStringLiteral("Layout files (*.lay);;Pattern files (*.pat);;All files (*)"));
      break;
    case clEditorFile::kSave: {
      // Saving builds the dialog by hand because the static getSaveFileName has no way to set a
      // default suffix. A name typed as "turtle" comes back as "turtle.layout".
      QFileDialog dialog(Owner(), QStringLiteral("Save Layout"), StartFolder(), layouts);
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setDefaultSuffix(QStringLiteral("layout"));
      // The editor asks before it overwrites, and refuses protected layouts.
      dialog.setOption(QFileDialog::DontConfirmOverwrite);
      // The proposal is the path of the current file when there is one, otherwise the layout's
      // name.
      if (!proposed.empty()) dialog.selectFile(QString::fromStdString(proposed));
      if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path = dialog.selectedFiles().first();
      break;
    }
  }
  return path.toStdString();
}

int ChooseMap(const std::vector<std::string>& names) {
  const clModalScope modal;
  QStringList items;
  for (const std::string& name : names) items << QString::fromStdString(name);
  bool ok = false;
  // The list is not editable, so the returned text is one of the items. They stand in the order of
  // the names, and the index found below is therefore an index into the caller's list; -1 reports
  // a cancelled dialog.
  const QString chosen = QInputDialog::getItem(Owner(), QStringLiteral("Import Layout"),
                                               QStringLiteral("This file holds several layouts. Import:"), items, 0,
                                               false, &ok);
  return ok ? static_cast<int>(items.indexOf(chosen)) : -1;
}

void Warn(const std::string& message, const std::string& caption) {
  const clModalScope modal;
  QMessageBox::warning(Owner(), QString::fromStdString(caption), QString::fromStdString(message));
}

}  // namespace

clEditorServices DefaultEditorServices() {
  clEditorServices s;
  s.chooseFile = &ChooseLayoutFile;
  // Owner is called when the dialog opens, not when the services are built, so they can be made
  // before the main window has a handle.
  s.editOptions = [](std::string& name) { return RunEditorOptions(Owner(), name); };
  s.chooseMap = &ChooseMap;
  s.warn = &Warn;
  return s;
}
