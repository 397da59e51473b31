// The framed panel of text lines that the entry panel and the editor share:
// 74 columns of block frame in bright white on blue, a title row, and
// 70-cell line fields in light grey on red at column 6 of the screen.
#pragma once
#include <string_view>

#include "screens/navigator.h"
#include "toolkit/screenImage.h"

namespace rw {

inline constexpr int kLinesPanelLeft = 4, kLinesPanelRight = 77;
inline constexpr int kLineFieldColumn = 6;
inline constexpr int kLineFieldSize = 71;  // 70 characters

// rows high; lineCount fields starting on the panel's third row. With
// scrollMarks the sides of the first and last field carry the scroll marks.
ScreenImage linesPanelImage(int rows, int lineCount, bool scrollMarks);

// lineCount fields at column 6 from firstRow, size 71, up and down jumps 1
// except at the two ends, and the end entry.
FieldTable linesFieldTable(int firstRow, int lineCount);

// The title centred on column 40 of row: bright white on blue in colour,
// normal in monochrome.
void showPanelTitle(int row, std::string_view cp437);

}  // namespace rw
