// The editor's screen: a framed window of 16 text lines with scroll marks
// at its first and last line, a title row and the key bar.
#pragma once
#include <string_view>

#include "screens/navigator.h"
#include "toolkit/screenImage.h"

namespace rw::editor {

inline constexpr int kPanelTop = 3, kPanelBottom = 21, kTitleRow = 4, kFirstLineRow = 5;

const ScreenImage& editorPanelImage();
const FieldTable& editorFieldTable();
void paintEditorPanel();
void showEditorTitle(std::string_view cp437);
void showEditorKeyBar();

}  // namespace rw::editor
