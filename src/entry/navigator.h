// The form navigator: walks a screen's field table, edits each field with
// the field editor and pairs names with numbers through the name index.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "entry/desk.h"
#include "toolkit/keyCodes.h"

namespace rw {

struct FieldSpec {
  std::int16_t column = 0;  // 1-based; 0 ends the table
  std::int16_t row = 0;
  std::int16_t size = 0;  // buffer size with terminator: 31 name, 6 number
  std::int16_t upJump = 0;
  std::int16_t downJump = 0;
};

inline constexpr int kNameFieldSize = 31;
inline constexpr int kNumberFieldSize = 6;

// A table ends with an entry whose column is 0; buffers has one value per
// entry before it, in the same order.
using FieldTable = std::vector<FieldSpec>;
using FieldBuffers = std::vector<std::string*>;

KeyCode navigateForm(Desk& desk, const FieldTable& table, const FieldBuffers& buffers, int start, int mode);
void showFormValues(const FieldTable& table, const FieldBuffers& buffers);
void resolveNameField(Desk& desk, std::string& name, std::string& number);
int checkNamePair(Desk& desk, std::string& name, std::string& number);

}  // namespace rw
