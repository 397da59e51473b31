/*
 * Draws the editor's panel, title and key bar, and supplies the field table through which its text
 * lines are edited.
 */
#include "editor/editorPanel.h"

#include <array>

#include "editor/textBuffer.h"
#include "screens/linesPanel.h"
#include "toolkit/keyBar.h"

namespace rw::editor {

const ScreenImage& editorPanelImage() {
  // Built at the first call and kept; rows 3 to 21 make it 19 rows high.
  static const ScreenImage image = linesPanelImage(kPanelBottom - kPanelTop + 1, kWindowLines, true);
  return image;
}

const FieldTable& editorFieldTable() {
  static const FieldTable table = linesFieldTable(kFirstLineRow, kWindowLines);
  return table;
}

void paintEditorPanel() {
  paintPanel(kLinesPanelLeft, kPanelTop, kLinesPanelRight, kPanelBottom, editorPanelImage().bytes);
}

void showEditorTitle(std::string_view cp437) { showPanelTitle(kTitleRow, cp437); }

void showEditorKeyBar() {
  // The places stand for F1 to F10; the blank ones are keys the editor ignores.
  static const std::array<std::string_view, 10> labels = {"HELP",   "NAMES", "SEARCH", "CENTER", "INSERT",
                                                          "DELETE", "",      "SAVE",   "",       ""};
  showKeyBar(labels);
}

}  // namespace rw::editor
