// The text cursor's shapes (the field editor shows insert and replace mode
// by them).
#pragma once

namespace rw {

enum class CursorShape { Hidden, Block, HalfBlock, Underline };
void setCursorShape(CursorShape shape);

}  // namespace rw
