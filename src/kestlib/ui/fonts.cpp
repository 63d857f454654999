#include "kestlib/ui/fonts.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace kest::ui {

std::jthread PrefetchFontConfiguration() {
#ifdef _WIN32
  return {};
#else
  // The toolkit links the font library itself; only an already loaded one
  // is used, so nothing new is loaded or linked for this.
  void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!library) return {};
  using InitFunction = int (*)();
  const auto init = reinterpret_cast<InitFunction>(dlsym(library, "FcInit"));
  if (!init) {
    dlclose(library);
    return {};
  }
  return std::jthread([library, init] {
    init();
    dlclose(library);
  });
#endif
}

}  // namespace kest::ui
