/*
 * Wraps Qt's colour and file dialogs for callers that want a bool and a value; cancelling leaves
 * that value as it was.
 */
#include "saver/pickers.h"

#include <QColorDialog>
#include <QFileDialog>

#include "kestlib/file.h"

bool ChooseColourDialog(WindowHandle owner, clColour& colour) {
  const QColor start(ColourRed(colour), ColourGreen(colour), ColourBlue(colour));
  const QColor chosen = QColorDialog::getColor(start, owner, QString());
  if (!chosen.isValid()) return false;
  colour = MakeColour(chosen.red(), chosen.green(), chosen.blue());
  return true;
}

bool ChoosePictureDialog(WindowHandle owner, std::string& path) {
  const std::string folder = kest::CurrentFolder();
  const QString filters = QStringLiteral(
      "Graphic files (*.bmp *.jpg *.jpeg *.png);;BMP files (*.bmp);;JPEG files (*.jpg *.jpeg);;"
      "PNG files (*.png);;All files (*)");
  const QString chosen = QFileDialog::getOpenFileName(owner, QStringLiteral("Open"), QString::fromStdString(folder),
                                                      filters);
  // Done before the cancel test, so the folder comes back either way; relative file names depend
  // on it.
  kest::SetFolder(folder);
  if (chosen.isEmpty()) return false;
  path = chosen.toStdString();
  // `path` already holds the choice here, so callers must go by the result.
  return kest::FileExists(path);
}
