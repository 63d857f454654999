#include "kestlib/notice.h"

#include <utility>

namespace kest {

namespace {
clNoticeSink& Sink() {
  static clNoticeSink sink;
  return sink;
}
}  // namespace

clNoticeSink SetNoticeSink(clNoticeSink sink) { return std::exchange(Sink(), std::move(sink)); }

void Notice(const std::string& text) {
  // A copy: the sink may replace itself while it runs.
  const clNoticeSink sink = Sink();
  if (sink) sink(text);
}

}  // namespace kest
