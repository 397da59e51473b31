/*
 * Stops the build if a field table row is out of place, since personField(index) reads slot index
 * - 1.
 */
#include "store/personFields.h"

namespace rw {
namespace {

constexpr bool inLineOrder() {
  for (std::size_t i = 0; i < kPersonFields.size(); ++i)
    if (kPersonFields[i].index != static_cast<int>(i) + 1) return false;
  return true;
}
static_assert(inLineOrder(), "the table is in line order");

}  // namespace
}  // namespace rw
