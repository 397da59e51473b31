// The byte a field delimiter stands for, as the tables of the reader tests
// give them: '\n', '|', or -1 for the end.
#pragma once
#include "platform/fieldReader.h"

namespace rw {

constexpr int delimiterCode(FieldDelimiter d) {
  return d == FieldDelimiter::newline ? '\n' : d == FieldDelimiter::bar ? '|' : -1;
}

}  // namespace rw
