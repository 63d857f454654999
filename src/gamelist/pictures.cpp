#include "gamelist/pictures.h"

#include <QImage>
#include <future>
#include <map>

#include "graphics/image.h"
#include "graphics/qimage.h"
#include "kestlib/file.h"
#include "kestlib/ui/resource.h"

namespace kest {

std::string ResourceImagePath(int id) {
  return DataFolder() + kSeparator + "res" + kSeparator + std::to_string(id) + ".png";
}

}  // namespace kest

namespace {

// Our own reader opens regular files only (the toolkit's would wait on a
// FIFO), and needs none of the toolkit's picture format modules, which cost
// start-up milliseconds.
QImage ReadPicture(const std::string& path) {
  clImage picture;
  if (!picture.DecodeFile(path)) return QImage();
  return QImageFromImage(picture);
}

// A resource decoded ahead, with the file it was read from.
struct Prefetched {
  std::string path;
  QImage image;
};

std::map<int, std::future<Prefetched>>& PrefetchedPictures() {
  static std::map<int, std::future<Prefetched>> pictures;
  return pictures;
}

// The picture decoded ahead for `id`, once, when it came from `path`.
bool TakePrefetched(int id, const std::string& path, QImage& image) {
  auto& pictures = PrefetchedPictures();
  const auto found = pictures.find(id);
  if (found == pictures.end()) return false;
  const Prefetched prefetched = found->second.get();
  pictures.erase(found);
  if (prefetched.path != path) return false;
  image = prefetched.image;
  return !image.isNull();
}

}  // namespace

bool RegisterPictureResources() {
  static const int kIds[] = {100, 103, 10002, 10003, 10004};
  bool all = true;
  for (const int id : kIds) {
    // The path is asked for on every load so a data folder chosen after
    // start-up still counts.
    all = res::AddBitmap(id, [id] {
            const std::string path = kest::ResourceImagePath(id);
            QImage image;
            return TakePrefetched(id, path, image) ? image : ReadPicture(path);
          }) && all;
  }
  return all;
}

std::jthread PrefetchPictureResources(const std::vector<int>& ids) {
  std::vector<std::pair<std::string, std::promise<Prefetched>>> work;
  for (const int id : ids) {
    work.emplace_back(kest::ResourceImagePath(id), std::promise<Prefetched>());
    PrefetchedPictures()[id] = work.back().second.get_future();
  }
  // One worker, in the order asked for: the first picture is wanted first.
  return std::jthread([work = std::move(work)]() mutable {
    for (auto& [path, promise] : work) {
      QImage image;
      try {
        image = ReadPicture(path);
      } catch (...) {
        // The window's thread reads the file again and tells what fails.
      }
      promise.set_value({path, image});
    }
  });
}

namespace {
const bool kRegistered = RegisterPictureResources();
}  // namespace
