#pragma once
// Memory for the solver's large tables of lost positions. A table of many
// megabytes is touched all over at once, and on small pages each first
// touch costs a fault (measured: about 90 ms for 32 MB on a virtual
// machine); on huge pages, where the system offers them, a few ms.
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

template <class T>
struct clHugePageAllocator {
  using value_type = T;
  static constexpr std::size_t kHuge = std::size_t{2} << 20;

  clHugePageAllocator() = default;
  template <class U>
  explicit clHugePageAllocator(const clHugePageAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    const std::size_t bytes = n * sizeof(T);
    void* p = nullptr;
    if (bytes >= kHuge) {
      p = std::aligned_alloc(kHuge, (bytes + kHuge - 1) / kHuge * kHuge);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
      if (p != nullptr) madvise(p, bytes, MADV_HUGEPAGE);  // only a hint: small pages still work
#endif
    } else {
      p = std::malloc(bytes);
    }
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { std::free(p); }

  template <class U>
  bool operator==(const clHugePageAllocator<U>&) const {
    return true;
  }
};
