// Functions that fault on purpose. The sanitizers would stop them before the
// processor does, so they are built without those checks.
#include "crashers.h"

#include <string>

#define FAULTING __attribute__((noinline, no_sanitize("undefined", "address")))

namespace {
volatile bool stop = false;

// A call makes the faulting functions set up frames of their own.
__attribute__((noinline)) void Touch(volatile int* address) { asm volatile("" : : "r"(address)); }
}  // namespace

FAULTING int ReadFrom(volatile int* address) {
  Touch(address);
  return *address;
}

FAULTING void WriteTo(volatile int* address) {
  Touch(address);
  *address = 1;
}

FAULTING int Divide(int a, int b) {
  volatile int dividend = a;
  volatile int divisor = b;
  return dividend / divisor;
}

FAULTING int ReadWithCleanup(volatile int* address) {
  std::string owned = "a local that needs its destructor";
  owned += std::to_string(*address);
  return static_cast<int>(owned.size());
}

FAULTING int Recurse(int depth) {
  if (stop) return 0;
  volatile char block[256];
  block[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + block[0];
}

FAULTING void ReadWithBrokenFrameChain(uint64_t frame) {
#if defined(__x86_64__)
  // The frame pointer is never restored: the fault ends this function.
  asm volatile("movq %0, %%rbp\n\tmovq 0, %%rax" : : "r"(frame) : "rax", "memory");
#else
  ReadFrom(nullptr);
#endif
}
