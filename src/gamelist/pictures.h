#pragma once
// Where the program's bitmap resources live: each number is a PNG file
// "res/<number>.png" in the data folder, painted at build time.
//   100    the program icon
//   103    the tool bar strip (20 images of 32 x 32)
//   10002  list view images of 17 pixels, 10003 of 32, 10004 of 24
//          (one image per game family; magenta marks transparent pixels)
#include <string>
#include <thread>
#include <vector>

namespace kest {

// "<data folder>/res/<id>.png".
std::string ResourceImagePath(int id);

}  // namespace kest

// Points bitmap resources 100, 103, 10002, 10003 and 10004 at their files.
// Runs at start-up through a static registration; calling it again is harmless.
bool RegisterPictureResources();

// Decodes the pictures of `ids` on a worker, in that order, while the
// program starts; the first load of each takes its picture if it comes from
// the same file, and reads the file itself otherwise. Keep the thread until
// start-up is over.
std::jthread PrefetchPictureResources(const std::vector<int>& ids);
