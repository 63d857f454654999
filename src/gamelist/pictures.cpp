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
    // Regular files only: the toolkit's reader would wait on a FIFO.
    all = res::AddBitmap(id, [id] {
            const std::string path = kest::ResourceImagePath(id);
            return kest::IsRegularFile(path) ? QImage(QString::fromStdString(path)) : QImage();
          }) && all;
  }
  return all;
}

namespace {
const bool kRegistered = RegisterPictureResources();
}  // namespace
