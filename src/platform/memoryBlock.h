// Large blocks of memory straight from the system, and how much memory the
// machine has: what the sort needs for its one big buffer.
#pragma once
#include <cstddef>

namespace rw::platform {

// Physical memory in bytes; 0 when the system will not say.
std::size_t physicalMemoryBytes();

// From now on, memory the program frees stays with it for its next use
// rather than going back to the system. The interactive programs read and
// rewrite whole data files again and again, and fresh pages from the
// system cost a fault each: on a virtual machine several microseconds a
// page, far more than the work done in them.
void keepFreedMemory();

// One block of fresh, zeroed pages. Huge pages are asked for (a hint the
// system may refuse): code that reads all over a big block misses the TLB
// far less with them.
class MemoryBlock {
 public:
  MemoryBlock() = default;
  ~MemoryBlock() { release(); }
  MemoryBlock(const MemoryBlock&) = delete;
  MemoryBlock& operator=(const MemoryBlock&) = delete;

  // false when the system refuses (SystemError::outOfMemory() says it); the
  // old block is gone either way.
  bool allocate(std::size_t bytes);
  void release();
  char* data() const { return data_; }
  std::size_t size() const { return size_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace rw::platform
