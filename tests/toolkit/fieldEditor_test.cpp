/*
 * Tests editField, the one-line field editor, by queueing keys, placing the cursor, running the
 * editor and checking the returned key code, the edited string and the screen. A table covers the
 * final result of many short key sequences. The EditFieldScreen tests look at the row and cursor
 * as they were before each key was read, which shows the steps between. Typing mode and forced
 * capitals live in editorState(), outside the call, so a test sets them before editing, and a
 * toggle made in one field carries over to the next.
 */
#include <optional>

#include "toolkitFixture.h"

namespace rw::testing {
namespace {

namespace scan = platform::scan;

using platform::KeyEvent;

// Key events by name.
const KeyEvent kEnter{13, 0}, kLineFeed{10, 0}, kEsc{27, 0}, kBs{8, 0}, kTab{9, 0}, kCtrlA{1, 0};
// Extended keys carry character 0 and a scan code; the keys above are plain characters with scan
// code 0.
const KeyEvent kIns{0, scan::kIns}, kDel{0, scan::kDel}, kRight{0, scan::kRight}, kLeft{0, scan::kLeft},
    kUp{0, scan::kUp}, kDown{0, scan::kDown};
const KeyEvent kHome{0, scan::kHome}, kEnd{0, scan::kEnd}, kPgUp{0, scan::kPgUp}, kPgDn{0, scan::kPgDn},
    kF1{0, scan::kF1}, kF3{0, scan::kF3}, kF10{0, scan::kF10};
const KeyEvent kCtrlHome{0, scan::kCtrlHome}, kCtrlEnd{0, scan::kCtrlEnd}, kCtrlRight{0, scan::kCtrlRight},
    kCtrlLeft{0, scan::kCtrlLeft};
const KeyEvent kShiftTab{0, scan::kShiftTab}, kAltX{0, scan::kAltX}, kF11{0, scan::kF11};

// The two constructors let a table row mix typed text with named keys in braces.
struct Keys {
  std::vector<KeyEvent> events;
  Keys(std::initializer_list<KeyEvent> e) : events(e) {}
  Keys(const char* text) {  // NOLINT: typed text reads best in the tables
    // The cast keeps characters above 127 as their code: "\xDC" gives 220 and not a negative
    // number.
    for (const char* p = text; *p; ++p) events.push_back({static_cast<std::uint8_t>(*p), 0});
  }
};
// Joins the parts into one flat run in order: "JO" followed by {kEnter} gives three events, J, O
// and Enter.
std::vector<KeyEvent> seq(std::initializer_list<Keys> parts) {
  std::vector<KeyEvent> all;
  for (const auto& p : parts) all.insert(all.end(), p.events.begin(), p.events.end());
  return all;
}

// One row of the table. size counts one more than the positions on screen, so 21 means 20
// characters and 6 means 5: typing VWXYZQ into size 6 fills the field with VWXYZ, then Q beeps and
// replaces the Z. result is the code of the key that ended editing, with 0 for Enter.
struct EditCase {
  const char* name;
  std::string initial;
  int size;
  int insert;
  std::vector<KeyEvent> keys;
  KeyCode result;
  std::string value;
  unsigned bells = 0;
  // Needed where screen and value differ: a field of three spaces still shows them, but the value
  // comes back empty.
  std::optional<std::string> shown = std::nullopt;  // the field after editing; default: value + underscores
  int upper = 0;
};

class EditFieldCases : public ToolkitTest, public ::testing::WithParamInterface<EditCase> {};

constexpr int kCol = 10, kRow = 5;

TEST_P(EditFieldCases, ValueKeyScreenAndBell) {
  const EditCase& c = GetParam();
  // The mode is set for each case, since Ins in a key sequence changes it and it outlives the
  // call.
  editorState().insertMode = c.insert;
  editorState().forceUppercase = c.upper;
  for (const auto& e : c.keys) keys.press(e);
  gotoXY(kCol, kRow);
  std::string buffer = c.initial;
  KeyCode k = editField(buffer, c.size);
  EXPECT_EQ(k, c.result);
  EXPECT_EQ(buffer, c.value);
  EXPECT_EQ(video.bellCount(), c.bells);
  // Keys left over would mean that editing stopped early, which the value alone might not show.
  EXPECT_EQ(keys.pending(), 0u) << "editing ended before the last key";
  std::string shown = c.shown.value_or(c.value);
  // Fills up to the visible width: JO in size 21 is expected as JO and 18 underscores. Size 1
  // leaves a width of 0, so nothing is compared.
  if (static_cast<int>(shown.size()) < c.size - 1) shown.resize(c.size - 1, '_');
  EXPECT_EQ(cells(kCol, kRow, c.size - 1), shown);
  // The last position is kCol + size - 2, so size 21 covers columns 10 to 29 and the cursor ends
  // on 30. With size 1 the right edge lies left of the left one and the rectangle is empty.
  EXPECT_TRUE(allAttr(kCol, kRow, kCol + c.size - 2, kRow, 0x47));
  EXPECT_EQ(video.cell(kCol + c.size - 1, kRow), platform::Cell{}) << "nothing written past the field";
  EXPECT_EQ(video.cursorCol(), kCol + c.size - 1);
  EXPECT_EQ(video.cursorShape(), platform::kCursorHidden);
}

// clang-format off
const EditCase kEditCases[] = {
    // Replace mode.
    {"TypeReplacesOld", "SMITH", 21, 0, seq({"JO", {kEnter}}), 0, "JO"},
    {"EnterKeepsOld", "SMITH", 21, 0, seq({{kEnter}}), 0, "SMITH"},
    {"DelThenEnter", "SMITH", 21, 0, seq({{kDel, kEnter}}), 0, "MITH"},
    {"DelOnEmpty", "", 21, 0, seq({{kDel, kEnter}}), 0, ""},
    {"BackspaceToStartRestores", "SMITH", 21, 0, seq({"X", {kBs, kEnter}}), 0, "SMITH", 1},
    {"BackspaceOnceCuts", "SMITH", 21, 0, seq({"AB", {kBs, kEnter}}), 0, "A"},
    {"BackspaceAtStartBeeps", "SMITH", 21, 0, seq({{kBs, kBs, kEnter}}), 0, "SMITH", 2},
    {"TypedThenDelCutsAtCursor", "SMITH", 21, 0, seq({"X", {kDel, kEnter}}), 0, "X"},
    {"RightLeavesAtOnce", "SMITH", 21, 0, seq({{kRight}}), 28, "SMITH"},
    {"LeftLeavesAndCuts", "SMITH", 21, 0, seq({"JO", {kLeft}}), 29, "JO"},
    {"HomeLeaves", "SMITH", 21, 0, seq({{kHome}}), 200, "SMITH"},
    {"EndLeaves", "SMITH", 21, 0, seq({{kEnd}}), 201, "SMITH"},
    {"TypingOnEmptyField", "", 21, 0, seq({"SMITH", {kEnter}}), 0, "SMITH"},
    {"TypeOverKeepsOnlyTyped", "ABCDEFGH", 21, 0, seq({"XY", {kDown}}), 31, "XY"},
    {"FieldFullReplacesLast", "", 6, 0, seq({"VWXYZQ", {kEnter}}), 0, "VWXYQ", 1},
    {"SizeTwoFull", "", 2, 0, seq({"AB", {kEnter}}), 0, "B", 1},
    {"EscKeepsTyped", "SMITH", 21, 0, seq({"JO", {kEsc}}), 27, "JO"},
    {"BarIgnored", "", 21, 0, seq({"A|B", {kEnter}}), 0, "AB"},
    {"ForceUppercase", "", 21, 0, seq({"smith", {kEnter}}), 0, "SMITH", 0, std::nullopt, 1},
    {"UppercaseLeavesOthers", "", 21, 0, seq({"a1\x84", {kEnter}}), 0, "A1\x84", 0, std::nullopt, 1},
    {"OnlySpacesComesBackEmpty", "   ", 21, 0, seq({{kEnter}}), 0, "", 0, std::string("   ")},
    {"LeadingSpacesKept", "  AB", 21, 0, seq({{kEnter}}), 0, "  AB"},
    {"SpaceThenLeaveEmpties", "SMITH", 21, 0, seq({" ", {kEnter}}), 0, ""},
    {"ExtendedCodesAreTyped", "", 21, 0, seq({{kCtrlHome, kCtrlEnd, kCtrlRight, kCtrlLeft}, "\x7F\xDC", {kEnter}}),
     0, "\xCC\xCD\xD0\xD1\x7F\xDC"},
    {"LineFeedGivesZero", "AB", 21, 0, seq({{kLineFeed}}), 0, "AB"},
    {"ControlCodeLeaves", "AB", 21, 0, seq({{kCtrlA}}), 1, "AB"},
    {"UpLeaves", "AB", 21, 0, seq({{kUp}}), 30, "AB"},
    {"PgUpLeaves", "AB", 21, 0, seq({{kPgUp}}), 202, "AB"},
    {"PgDnLeaves", "AB", 21, 0, seq({{kPgDn}}), 203, "AB"},
    {"F1Leaves", "AB", 21, 0, seq({{kF1}}), 210, "AB"},
    {"F10Leaves", "AB", 21, 0, seq({{kF10}}), 219, "AB"},
    {"TabLeavesAsRight", "SMITH", 21, 0, seq({"J", {kTab}}), 28, "J"},
    {"OtherExtendedLeavesAsLeft", "SMITH", 21, 0, seq({{kShiftTab}}), 29, "SMITH"},
    {"F11LeavesAsLeft", "SMITH", 21, 0, seq({{kF11}}), 29, "SMITH"},
    {"CallerValueLongerThanField", "ABCDEFGH", 6, 0, seq({{kEnter}}), 0, "ABCDE"},
    // Insert mode.
    {"InsertInMiddle", "SMTH", 21, 1, seq({{kRight, kRight}, "I", {kEnter}}), 0, "SMITH"},
    {"InsertFullLosesLast", "ABCDE", 6, 1, seq({"X", {kEnter}}), 0, "XABCD"},
    {"InsertAtEndOfFullField", "ABCDE", 6, 1, seq({{kEnd}, "Q", {kEnter}}), 0, "ABCDQ", 1},
    {"InsertKeepsTail", "SMITH", 21, 1, seq({"MR ", {kEnter}}), 0, "MR SMITH"},
    {"InsertRightPastEndDoesNothing", "AB", 21, 1, seq({{kRight, kRight, kRight}, "C", {kEnter}}), 0, "ABC"},
    {"InsertLeftAtStartDoesNothing", "AB", 21, 1, seq({{kLeft}, "X", {kEnter}}), 0, "XAB"},
    {"InsertLeftMoves", "AB", 21, 1, seq({{kEnd, kLeft}, "X", {kEnter}}), 0, "AXB"},
    {"InsertHomeAtStartLeaves", "AB", 21, 1, seq({{kHome}}), 200, "AB"},
    {"InsertHomeMovesBack", "AB", 21, 1, seq({{kEnd, kHome}, "X", {kEnter}}), 0, "XAB"},
    {"InsertEndPastLastLeaves", "AB", 21, 1, seq({{kEnd, kEnd}}), 201, "AB"},
    {"InsertEndOnEmptyLeaves", "", 21, 1, seq({{kEnd}}), 201, ""},
    {"InsertDel", "SMITH", 21, 1, seq({{kRight, kDel, kEnter}}), 0, "SITH"},
    {"InsertDelAtEndNothing", "AB", 21, 1, seq({{kEnd, kDel, kEnter}}), 0, "AB"},
    {"InsertBackspaceDeletes", "SMITH", 21, 1, seq({{kRight, kRight, kBs, kEnter}}), 0, "SITH"},
    {"InsertBackspaceAtEnd", "SMITH", 21, 1, seq({{kEnd, kBs, kBs, kEnter}}), 0, "SMI"},
    {"InsertBackspaceAtStartBeeps", "AB", 21, 1, seq({{kBs, kEnter}}), 0, "AB", 1},
    {"InsertBackspaceToStartNoRestore", "AB", 21, 1, seq({{kRight, kBs, kEnter}}), 0, "B"},
    {"InsertSpaceFirstThenLeaveEmpties", "ABC", 21, 1, seq({" ", {kEnter}}), 0, ""},
    {"InsertRightAfterSpaceEmpties", " ABC", 21, 1, seq({{kRight, kEnter}}), 0, ""},
    {"InsertTabMovesRight", "AB", 21, 1, seq({{kTab}, "X", {kEnter}}), 0, "AXB"},
    {"InsertOtherMovesLeft", "AB", 21, 1, seq({{kEnd, kAltX}, "X", {kEnter}}), 0, "AXB"},
    {"InsertArrowsDoNotLeave", "AB", 21, 1, seq({{kRight, kLeft}, {kEsc}}), 27, "AB"},
    // Ins toggles; turning insert off puts the cursor back at the start.
    {"InsOnThenInsert", "AB", 21, 0, seq({{kIns, kEnd}, "C", {kEnter}}), 0, "ABC"},
    {"InsOffGoesToStart", "AB", 21, 1, seq({{kEnd, kIns}, "X", {kEnter}}), 0, "X"},
    // Size 1: no positions.
    {"SizeOneEnter", "", 1, 0, seq({{kEnter}}), 0, ""},
    {"SizeOneEsc", "", 1, 0, seq({{kEsc}}), 27, ""},
    {"SizeOneF3", "", 1, 0, seq({{kF3}}), 212, ""},
    {"SizeOneTypedOnlyBeeps", "Q", 1, 0, seq({"X", {kEnter}}), 0, "", 1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, EditFieldCases, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the screen during editing. Shot i is taken before key i is read, so it shows the effect
// of keys 0 to i - 1, and shot 0 is the field as first painted.
class EditFieldScreen : public ToolkitTest {
 protected:
  // The base setup runs first; the keyboard is then told which row to record, without which
  // fieldAt would not read the field's row.
  void SetUp() override {
    ToolkitTest::SetUp();
    keys.watchRow = kRow;
  }
  // The field as the editor showed it before key number i was read.
  std::string fieldAt(std::size_t i, int size) { return keys.shots.at(i).row.substr(kCol - 1, size - 1); }
  int cursorAt(std::size_t i) { return keys.shots.at(i).col; }
};

TEST_F(EditFieldScreen, PaintsValueAndUnderscoresInEditingColours) {
  keys.type("X");
  keys.enter();
  fillPattern();
  gotoXY(kCol, kRow);
  std::string value = "SMITH";
  editField(value, 11);
  // Size 11 has ten positions, so five underscores follow the five letters.
  EXPECT_EQ(fieldAt(0, 11), "SMITH_____");
  EXPECT_EQ(cursorAt(0), kCol);
  EXPECT_EQ(keys.shots[0].shape, 0x0008) << "block cursor in replace mode";
  // Typing the first character blanks the rest of the old value at once.
  EXPECT_EQ(fieldAt(1, 11), "X_________");
  EXPECT_EQ(cursorAt(1), kCol + 1);
  EXPECT_EQ(value, "X");
  // Cells left and right of the field are untouched.
  EXPECT_EQ(video.cell(kCol - 1, kRow).ch, 'A' + (kCol - 1 + kRow) % 26);
  // The field covers columns 10 to 19, so column 20 is the first one outside it. The pattern there
  // is 'A' + 25, a Z, and a stray underscore or blank would show.
  EXPECT_EQ(video.cell(kCol + 10, kRow).ch, 'A' + (kCol + 10 + kRow) % 26);
}

TEST_F(EditFieldScreen, EditingAttributeWhileTyping) {
  // Photograph attributes through a second keyboard read: the row text does
  // not carry them, so check the cells during the edit with a tiny field.
  struct AttrKeyboard : platform::ScriptedKeyboard {
    const platform::VideoBuffer* v = nullptr;
    // Takes the attributes of the four positions of a size 5 field at each key read. Only Enter is
    // queued, so one edit gives exactly four entries.
    std::vector<std::uint8_t> attrs;
    platform::KeyEvent readEvent() override {
      for (int c = kCol; c < kCol + 4; ++c) attrs.push_back(v->cell(c, kRow).attr);
      return ScriptedKeyboard::readEvent();
    }
  } kb;
  kb.v = &video;
  platform::installKeyboard(&kb);
  for (const char* mono : {"N", "Y"}) {
    setMonochrome(std::string(mono) == "Y");
    kb.attrs.clear();
    kb.enter();
    gotoXY(kCol, kRow);
    std::string value = "AB";
    editField(value, 5);
    // In colour the field is 0x74 during editing and 0x47 once left; in monochrome both are 0x70.
    const std::uint8_t editing = std::string(mono) == "Y" ? 0x70 : 0x74;
    const std::uint8_t shown = std::string(mono) == "Y" ? 0x70 : 0x47;
    EXPECT_EQ(kb.attrs, std::vector<std::uint8_t>(4, editing)) << mono;
    EXPECT_TRUE(allAttr(kCol, kRow, kCol + 3, kRow, shown)) << mono;
  }
  // kb is local to this test, so the fixture's keyboard has to be installed again before kb goes
  // out of scope.
  platform::installKeyboard(&keys);
}

TEST_F(EditFieldScreen, BackspaceShowsUnderscoreThenRestoresAtStart) {
  keys.type("XY");
  // Keys 0 and 1 are X and Y, 2 and 3 the Backspaces and 4 is Enter, so shots 2, 3 and 4 show the
  // field before, between and after the deletions.
  keys.ch(8).ch(8).enter();
  gotoXY(kCol, kRow);
  std::string value = "SMITH";
  editField(value, 8);
  EXPECT_EQ(fieldAt(2, 8), "XY_____");
  EXPECT_EQ(fieldAt(3, 8), "X______");
  EXPECT_EQ(cursorAt(3), kCol + 1);
  // In replace mode, deleting the last typed character brings the old value back, and the bell
  // rings once for it.
  EXPECT_EQ(fieldAt(4, 8), "SMITH__");
  EXPECT_EQ(cursorAt(4), kCol);
  EXPECT_EQ(video.bellCount(), 1u);
  EXPECT_EQ(value, "SMITH");
}

TEST_F(EditFieldScreen, InsertModeRepaintsMovedCharacters) {
  editorState().insertMode = 1;
  keys.ext(scan::kRight).ext(scan::kRight).type("I").enter();
  gotoXY(kCol, kRow);
  std::string value = "SMTH";
  editField(value, 8);
  EXPECT_EQ(keys.shots[0].shape, 0x0307) << "half block in insert mode";
  EXPECT_EQ(cursorAt(2), kCol + 2);
  EXPECT_EQ(fieldAt(3, 8), "SMITH__");
  EXPECT_EQ(cursorAt(3), kCol + 3);
}

TEST_F(EditFieldScreen, DelClosesGapAndRepaintsUnderscore) {
  editorState().insertMode = 1;
  keys.ext(scan::kRight).ext(scan::kDel).enter();
  gotoXY(kCol, kRow);
  std::string value = "ABCDE";
  editField(value, 6);
  // Del removes the B under the cursor. The letters after it move left, the freed last cell
  // becomes an underscore and the cursor stays where it was.
  EXPECT_EQ(fieldAt(2, 6), "ACDE_");
  EXPECT_EQ(cursorAt(2), kCol + 1);
}

TEST_F(EditFieldScreen, InsertBackspaceClosesGap) {
  editorState().insertMode = 1;
  keys.ext(scan::kRight).ext(scan::kRight).ch(8).enter();
  gotoXY(kCol, kRow);
  std::string value = "ABCDE";
  editField(value, 7);
  // The cursor stands on the C, so Backspace removes the B before it and steps back from column 12
  // to 11.
  EXPECT_EQ(fieldAt(3, 7), "ACDE__");
  EXPECT_EQ(cursorAt(3), kCol + 1);
  EXPECT_EQ(value, "ACDE");
}

TEST_F(EditFieldScreen, FullFieldReplacesLastWithoutMoving) {
  editorState().insertMode = 1;
  keys.ext(scan::kEnd).type("QR").enter();
  gotoXY(kCol, kRow);
  std::string value = "ABCDE";
  editField(value, 6);
  // End goes one past the last of the five positions, to column 15. With the field full there is
  // no room to insert, so Q and then R each replace the last letter, ring the bell and leave the
  // cursor there.
  EXPECT_EQ(cursorAt(1), kCol + 5);
  EXPECT_EQ(fieldAt(2, 6), "ABCDQ");
  EXPECT_EQ(cursorAt(2), kCol + 5);
  EXPECT_EQ(fieldAt(3, 6), "ABCDR");
  EXPECT_EQ(video.bellCount(), 2u);
  EXPECT_EQ(value, "ABCDR");
}

TEST_F(EditFieldScreen, InsOffMovesCursorToStart) {
  editorState().insertMode = 1;
  keys.ext(scan::kEnd).ext(scan::kIns).enter();
  gotoXY(kCol, kRow);
  std::string value = "ABC";
  editField(value, 6);
  EXPECT_EQ(cursorAt(1), kCol + 3);
  // Turning insert off moves the cursor from column 13 back to 10 and gives it the block shape
  // again, while the text stays as it was.
  EXPECT_EQ(cursorAt(2), kCol);
  EXPECT_EQ(keys.shots[2].shape, 0x0008);
  EXPECT_EQ(editorState().insertMode, 0);
  EXPECT_EQ(value, "ABC");
}

TEST_F(EditFieldScreen, SizeOneShowsNothing) {
  fillPattern();
  // Size 1 has no positions, so even the typed X must leave the whole screen as it was; only Enter
  // ends the edit.
  const auto before = snapshot();
  keys.type("X").enter();
  gotoXY(kCol, kRow);
  std::string value;
  EXPECT_EQ(editField(value, 1), 0);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(EditFieldScreen, ModeCommandsTouchNeitherScreenNorBuffer) {
  fillPattern();
  const auto before = snapshot();
  std::string value = "KEEP";
  setInsertMode();
  EXPECT_EQ(editorState().insertMode, 1);
  setReplaceMode();
  EXPECT_EQ(editorState().insertMode, 0);
  EXPECT_EQ(value, "KEEP");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(keys.consumed(), 0u);
}

// Sizes below one are no longer mode commands: they edit nothing, read no
// key and leave the typing mode as it was, in either mode.
TEST_F(EditFieldScreen, SizesBelowOneEditNothingAndKeepTheMode) {
  fillPattern();
  const auto before = snapshot();
  // Keys are queued although none should be read, so that a wrong read would show in consumed().
  keys.type("X").enter();
  for (const bool insert : {false, true}) {
    editorState().insertMode = insert;
    for (const int size : {0, -1, -2}) {
      std::string value = "KEEP";
      EXPECT_EQ(editField(value, size), 0) << size;
      EXPECT_EQ(value, "KEEP") << size;
      EXPECT_EQ(editorState().insertMode, insert) << size;
    }
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(keys.consumed(), 0u);
}

TEST_F(EditFieldScreen, InsertModeSurvivesBetweenFields) {
  // Ins and Enter go to the first field, X and Enter to the second. X is put in front of CD only
  // if the toggle made in the first field still holds; in replace mode the value would be X alone.
  keys.ext(scan::kIns).enter().type("X").enter();
  gotoXY(kCol, kRow);
  std::string first = "AB";
  editField(first, 6);
  std::string second = "CD";
  gotoXY(kCol, kRow + 1);
  editField(second, 6);
  EXPECT_EQ(second, "XCD");
  EXPECT_EQ(editorState().insertMode, 1);
}

TEST_F(EditFieldScreen, FieldEndingAtLastColumn) {
  // A field whose last position is column 80 leaves the cursor just past the
  // screen edge; editing must still land in the right cells.
  keys.type("ABCDE").ch(8).type("Z").enter();
  // Size 6 from column 76 covers columns 76 to 80, so the cursor's resting place would be column
  // 81.
  gotoXY(76, 3);
  std::string value;
  editField(value, 6);
  // After five letters the field is full; Backspace takes off the E and Z lands in its cell.
  EXPECT_EQ(value, "ABCDZ");
  EXPECT_EQ(cells(76, 3, 5), "ABCDZ");
  // A cursor that wrapped to the next line would leave characters at the start of row 4.
  EXPECT_EQ(cells(1, 4, 5), "     ");
}

TEST_F(EditFieldScreen, FieldInTheBottomRightCornerNeverScrolls) {
  fillPattern();
  const std::string row24 = video.rowText(24);
  // The fixture records row 5 by default, and this field is on the last row.
  keys.watchRow = 25;
  keys.type("ABCDEFG").ch(8).type("Z").enter();
  gotoXY(76, 25);
  std::string value = "OLD";
  editField(value, 6);
  // ABCDE fills the five positions, then F and G each replace the last letter. Backspace removes
  // the G and Z takes its place.
  EXPECT_EQ(value, "ABCDZ");
  EXPECT_EQ(cells(76, 25, 5), "ABCDZ");
  // Writing the corner cell of a text screen is what commonly makes it scroll, so the row above is
  // compared with its earlier text.
  EXPECT_EQ(video.rowText(24), row24) << "the screen did not scroll";
  EXPECT_EQ(keys.shots.at(0).row.substr(75), "OLD__");
  // Size 4 shows three positions, columns 78 to 80, so XY and one underscore go over the last
  // three letters and the AB before them stays.
  gotoXY(78, 25);
  showFieldValue("XY", 4);
  EXPECT_EQ(cells(76, 25, 5), "ABXY_");
  EXPECT_EQ(video.cursorRow(), 25);
  EXPECT_EQ(video.rowText(24), row24);
}

// Every key code as a character key, once in each mode, on a field holding
// AB with the cursor at the start; Esc ends editing when the key did not.
// The expected outcome of each code is written out from the key table.
struct CodeOutcome {
  KeyCode result;
  std::string value;
};

// A result of 27 for a key other than Esc means that the key did not end editing and the Esc
// queued after it did. The value then shows what the key did to AB with the cursor on the A.
CodeOutcome expectedOutcome(int code, bool insert) {
  const std::string typed(1, static_cast<char>(code));
  switch (code) {
    case 124:  // the bar is ignored
    case 8:    // Backspace at the start only beeps
      return {27, "AB"};
    case 206:  // Ins toggles; turning it off also goes back to the start
      return {27, "AB"};
    case 207:  // Del removes the character under the cursor
      return {27, "B"};
    case 27:
      return {27, "AB"};
    // Tab and Right act alike: in insert mode they move the cursor and editing goes on, in replace
    // mode they leave with 28.
    case 9:
    case 28:
      return insert ? CodeOutcome{27, "AB"} : CodeOutcome{28, "AB"};
    // Code 255 is treated as Left, and both give 29 when they leave.
    case 29:
    case 255:
      return insert ? CodeOutcome{27, "AB"} : CodeOutcome{29, "AB"};
    case 30:
    case 31:
    case 202:
    case 203:
      return {static_cast<KeyCode>(code), "AB"};
    case 200:  // Home at the start leaves in both modes
      return {200, "AB"};
    case 201:  // End moves past the last character in insert mode
      return insert ? CodeOutcome{27, "AB"} : CodeOutcome{201, "AB"};
    case 10:
    case 13:
      return {0, "AB"};
    default:
      break;
  }
  if (code >= 210 && code <= 219) return {static_cast<KeyCode>(code), "AB"};
  // The switch has already dealt with the special codes below 32, so what reaches this line are
  // control codes that leave with their own number, such as 1 for Ctrl+A.
  if (code < 32) return {static_cast<KeyCode>(code), "AB"};
  // A typed character; a space typed first and left at once empties the field.
  if (code == 32) return {27, ""};
  // For 65 this gives AAB in insert mode and A in replace mode, where the first typed character
  // clears the old value. Codes 204, 205, 208 and 209 also count as typed.
  return {27, insert ? typed + "AB" : typed};
}

TEST_F(EditFieldScreen, EveryCharacterCodeInBothModes) {
  for (int insert = 0; insert <= 1; ++insert) {
    // Starts at 1 because character 0 marks an extended key. Both modes together make 510 edits.
    for (int code = 1; code <= 255; ++code) {
      // Set again for each code, as 206 toggles the mode and would otherwise change the cases
      // after it.
      editorState().insertMode = insert;
      keys.ch(static_cast<std::uint8_t>(code)).esc();
      gotoXY(kCol, kRow);
      std::string value = "AB";
      // Size 6 leaves room beside AB, so a typed character is not affected by the rules for a full
      // field. When the code itself ends editing, the Esc stays queued and is drained before the
      // next round.
      const KeyCode k = editField(value, 6);
      while (keys.pending() > 0) keys.readEvent();
      const CodeOutcome want = expectedOutcome(code, insert == 1);
      EXPECT_EQ(k, want.result) << "code " << code << (insert ? " insert" : " replace");
      EXPECT_EQ(value, want.value) << "code " << code << (insert ? " insert" : " replace");
      // Only 206 may change the mode; 1 - insert is the opposite of the mode set above.
      EXPECT_EQ(editorState().insertMode, code == 206 ? 1 - insert : insert) << "code " << code;
    }
  }
}

}  // namespace
}  // namespace rw::testing
