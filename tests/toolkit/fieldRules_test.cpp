// The field editor's rules beyond the plain field: digits only, a start
// position, and a character handed on when a full field cannot take it.
#include "toolkitFixture.h"

namespace rw::testing {
namespace {

namespace scan = platform::scan;

using platform::KeyEvent;
const KeyEvent kEnter{13, 0}, kLeft{0, scan::kLeft}, kIns{0, scan::kIns};
constexpr int kCol = 10, kRow = 5;

void typeText(platform::ScriptedKeyboard& k, const std::string& text) { k.type(text); }

struct RuleCase {
  const char* name;
  std::string initial;
  int size;
  int insert;
  bool digitsOnly;
  int startAt;
  std::string typed;          // then Enter, unless the field ends first
  KeyCode result;
  std::string value;          // the buffer afterwards
  unsigned bells;
  std::string overflowText;   // when the result is key::LineFull
  int overflowCursor = 0;
};

class FieldRuleCases : public ToolkitTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(FieldRuleCases, ValueKeyAndOverflow) {
  const RuleCase& c = GetParam();
  editorState().insertMode = c.insert;
  typeText(keys, c.typed);
  keys.press(kEnter);
  FieldOverflow overflow;
  FieldRules rules;
  rules.digitsOnly = c.digitsOnly;
  rules.startAt = c.startAt;
  rules.overflow = &overflow;
  gotoXY(kCol, kRow);
  std::string buffer = c.initial;
  EXPECT_EQ(editField(buffer, c.size, rules), c.result);
  EXPECT_EQ(buffer, c.value);
  EXPECT_EQ(video.bellCount(), c.bells);
  if (c.result == key::LineFull) {
    EXPECT_EQ(overflow.text, c.overflowText);
    EXPECT_EQ(overflow.cursor, c.overflowCursor);
    EXPECT_EQ(keys.pending(), 1u) << "the Enter is still to come";
  }
}

// clang-format off
const RuleCase kRuleCases[] = {
    {"DigitsTakeDigits", "", 6, 0, true, 0, "12", 0, "12", 0, ""},
    {"DigitsRefuseLettersWithTheBell", "", 6, 0, true, 0, "P1R3", 0, "13", 2, ""},
    {"DigitsRefuseSpaceAndSigns", "4", 6, 1, true, 0, " -+", 0, "4", 3, ""},
    {"StartAtGoesOnTyping", "ABC", 11, 1, false, 3, "DE", 0, "ABCDE", 0, ""},
    {"StartAtIsKeptWithinTheValue", "AB", 11, 1, false, 9, "C", 0, "ABC", 0, ""},
    {"TypedPastTheEndIsHandedOn", "ABCDE", 6, 0, false, 5, "X", key::LineFull, "ABCDE", 0, "ABCDEX", 6},
    {"PushedOffInInsertModeIsHandedOn", "ABCDE", 6, 1, false, 1, "X", key::LineFull, "ABCDE", 0, "AXBCDE", 2},
    {"RoomLeftNothingHandedOn", "ABCD", 6, 1, false, 1, "X", 0, "AXBCD", 0, ""},
    {"ReplaceInsideAFullFieldIsNotHandedOn", "ABCDE", 6, 0, false, 2, "X", 0, "ABX", 0, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rules, FieldRuleCases, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a taker a full field keeps the plain rule: the last position takes
// the character and the bell rings.
TEST_F(ToolkitTest, FullFieldWithoutTakerKeepsThePlainRule) {
  keys.type("ABCDEX");
  keys.press(kEnter);
  std::string buffer;
  gotoXY(kCol, kRow);
  EXPECT_EQ(editField(buffer, 6, FieldRules{}), 0);
  EXPECT_EQ(buffer, "ABCDX");
  EXPECT_EQ(video.bellCount(), 1u);
}

// The cursor stands at the start position from the first key on.
TEST_F(ToolkitTest, StartAtPutsTheCursorThere) {
  keys.press(kEnter);
  std::string buffer = "HELLO";
  FieldRules rules;
  rules.startAt = 3;
  gotoXY(kCol, kRow);
  editField(buffer, 11, rules);
  ASSERT_EQ(keys.shots.size(), 1u);
  EXPECT_EQ(keys.shots[0].col, kCol + 3);
  EXPECT_EQ(buffer, "HEL") << "replace mode keeps what stands before the cursor";
}

}  // namespace
}  // namespace rw::testing
