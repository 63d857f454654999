#include "gamelist/pictures.h"

#include <QImage>
#include <QString>

#include "kestlib/file.h"
#include "kestlib/ui/resource.h"

namespace kest {

std::string ResourceImagePath(int id) {
  return DataFolder() + kSeparator + "res" + kSeparator + std::to_string(id) + ".png";
}

}  // namespace kest

bool RegisterPictureResources() {
  static const int kIds[] = {100, 103, 10002, 10003, 10004};
  bool all = true;
  for (const int id : kIds) {
    // The path is asked for on every load so a data folder chosen after
    // start-up still counts.
    all = res::AddBitmap(id, [id] { return QImage(QString::fromStdString(kest::ResourceImagePath(id))); }) && all;
  }
  return all;
}

namespace {
const bool kRegistered = RegisterPictureResources();
}  // namespace
