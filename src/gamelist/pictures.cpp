#include "gamelist/pictures.h"

#include <QImage>

#include "graphics/image.h"
#include "graphics/qimage.h"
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
    // Our own reader opens regular files only, and needs none of the
    // toolkit's picture format modules, which cost start-up milliseconds.
    all = res::AddBitmap(id, [id] {
            clImage picture;
            if (!picture.DecodeFile(kest::ResourceImagePath(id))) return QImage();
            return QImageFromImage(picture);
          }) && all;
  }
  return all;
}

namespace {
const bool kRegistered = RegisterPictureResources();
}  // namespace
