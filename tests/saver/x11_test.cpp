// The saver in a foreign X11 window, as a preview or an xscreensaver hack
// runs it: it draws inside the window at its size, follows its resizing and
// ends when the window goes away or on SIGTERM. Needs an X server (DISPLAY);
// skipped without one.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "kestlib/registry.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

class ForeignWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    program_ = (testing_support::DataFolder() / "tilesaver").string();
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X server";
    if (!std::filesystem::exists(program_)) GTEST_SKIP() << "no " << program_;
    // A server left without clients starts afresh and refuses connections
    // for a moment: try again for a while.
    WaitFor(
        [&] {
          if (connection_ != nullptr) xcb_disconnect(connection_);
          connection_ = xcb_connect(nullptr, nullptr);
          return xcb_connection_has_error(connection_) == 0;
        },
        3s);
    if (xcb_connection_has_error(connection_)) GTEST_SKIP() << "X server not reachable";
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    // The saver's defaults: black solid background, the shipped tile set.
    clRegistryKey parent;
    if (parent.Create("software\\Vantrel\\TSLN")) parent.DeleteSubKey("ScreenSaver");
  }

  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (connection_ != nullptr) xcb_disconnect(connection_);
  }

  xcb_window_t CreateWindow(uint16_t w, uint16_t h) {
    const xcb_window_t window = xcb_generate_id(connection_);
    const uint32_t values[] = {0};  // black, as the saver's background is
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 10, 10, w, h, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
    return window;
  }

  void Resize(xcb_window_t window, uint32_t w, uint32_t h) {
    const uint32_t values[] = {w, h};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection_);
  }

  // The saver's window inside `parent`: 0 while there is none.
  xcb_window_t ChildOf(xcb_window_t parent) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr);
    if (tree == nullptr) return 0;
    const xcb_window_t child = xcb_query_tree_children_length(tree) > 0 ? xcb_query_tree_children(tree)[0] : 0;
    std::free(tree);
    return child;
  }

  std::pair<int, int> SizeOf(xcb_window_t window) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (g == nullptr) return {0, 0};
    const std::pair<int, int> size{g->width, g->height};
    std::free(g);
    return size;
  }

  // The share of sampled points, between the title lines, that are not the
  // black background: tiles have been dropped there.
  double Covered(xcb_window_t window, int w, int h) {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t>(w),
                      static_cast<uint16_t>(h), ~0u),
        nullptr);
    if (image == nullptr) return 0;
    const uint8_t* data = xcb_get_image_data(image);
    int covered = 0, all = 0;
    if (xcb_get_image_data_length(image) >= w * h * 4) {
      for (int y = 45; y < h - 25; y += 5)
        for (int x = 0; x < w; x += 5, ++all) {
          const uint8_t* p = data + (static_cast<std::size_t>(y) * w + x) * 4;
          if ((p[0] | p[1] | p[2]) != 0) ++covered;
        }
    }
    std::free(image);
    return all > 0 ? static_cast<double>(covered) / all : 0;
  }

  void Start(const std::vector<std::string>& args, const std::string& xscreensaverWindow) {
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      if (xscreensaverWindow.empty()) {
        unsetenv("XSCREENSAVER_WINDOW");
      } else {
        setenv("XSCREENSAVER_WINDOW", xscreensaverWindow.c_str(), 1);
      }
      std::vector<char*> argv{const_cast<char*>(program_.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program_.c_str(), argv.data());
      _exit(127);
    }
  }

  // The exit code once the saver has ended by itself; -1 while it runs on.
  int Ended(std::chrono::milliseconds limit) {
    int status = 0;
    pid_t done = 0;
    WaitFor([&] { return (done = waitpid(child_, &status, WNOHANG)) == child_; }, limit);
    if (done != child_) return -1;
    child_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // The saver has put its window into `parent` at the parent's size and drawn.
  void ExpectDrawnAt(xcb_window_t parent, int w, int h) {
    xcb_window_t child = 0;
    ASSERT_TRUE(WaitFor([&] { return (child = ChildOf(parent)) != 0 && SizeOf(child) == std::make_pair(w, h); }, 8s))
        << "no saver window of " << w << " x " << h;
    EXPECT_TRUE(WaitFor([&] { return Covered(child, w, h) > 0.3; }, 8s)) << "no tiles at " << w << " x " << h;
  }

  std::string program_;
  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  pid_t child_ = 0;
};

TEST_F(ForeignWindowTest, PreviewFollowsTheWindowAndEndsWithIt) {
  const xcb_window_t window = CreateWindow(400, 300);
  Start({"/p", std::to_string(window)}, "");
  ExpectDrawnAt(window, 400, 300);
  Resize(window, 560, 420);
  ExpectDrawnAt(window, 560, 420);
  xcb_destroy_window(connection_, window);
  xcb_flush(connection_);
  EXPECT_EQ(Ended(5s), 0);
}

TEST_F(ForeignWindowTest, HackEndsOnTerminateAndSavesItsSettings) {
  struct Case {
    const char* name;
    bool variable;
  } cases[] = {{"-window-id", false}, {"XSCREENSAVER_WINDOW", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const xcb_window_t window = CreateWindow(320, 240);
    const std::string id = std::to_string(window);
    if (c.variable) {
      Start({}, id);
    } else {
      Start({"-window-id", id}, "");
    }
    ExpectDrawnAt(window, 320, 240);
    kill(child_, SIGTERM);
    EXPECT_EQ(Ended(5s), 0);
    const std::string file = FileText(clRegistryKey::FilePath());
    EXPECT_NE(file.find("ScreenSaver\\tileset=tsln.tiles"), std::string::npos) << file;
    xcb_destroy_window(connection_, window);
    xcb_flush(connection_);
  }
}

TEST_F(ForeignWindowTest, AMissingWindowEndsAtOnce) {
  Start({"-window-id", "0x7ffffff0"}, "");
  EXPECT_EQ(Ended(5s), 1);
}

}  // namespace
