#include "platform/memoryBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rw::platform {

std::size_t physicalMemoryBytes() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

void keepFreedMemory() {
#if defined(__GLIBC__)
  // Blocks up to 32 MiB (the most glibc allows) come from its heap, and
  // the heap's free top goes back to the system only beyond 256 MiB, more
  // than a data file set of ours needs. Setting them also ends glibc's own
  // raising of both as it goes.
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

bool MemoryBlock::allocate(std::size_t bytes) {
  release();
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
#ifdef MADV_HUGEPAGE
  ::madvise(p, bytes, MADV_HUGEPAGE);  // a hint; refused is fine
#endif
  data_ = static_cast<char*>(p);
  size_ = bytes;
  return true;
}

void MemoryBlock::release() {
  if (data_ != nullptr) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace rw::platform
