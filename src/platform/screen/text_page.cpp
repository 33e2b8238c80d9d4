#include "platform/screen/text_page.h"

#include <algorithm>

namespace platform {

void TextPage::clear(int top, int left, int bottom, int right) {
  for (int r = std::max(top, 0); r <= std::min(bottom, kRows - 1); ++r) {
    for (int c = std::max(left, 0); c <= std::min(right, kColumns - 1); ++c) {
      rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ' ';
    }
  }
}

void TextPage::write(int row, int col, std::string_view characters) {
  if (row < 0 || row >= kRows) return;
  for (char ch : characters) {
    if (col >= 0 && col < kColumns)
      rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = ch;
    ++col;
  }
}

}  // namespace platform
