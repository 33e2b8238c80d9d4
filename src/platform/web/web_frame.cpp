#include "platform/web/web_frame.h"

#include "platform/printable_ascii.h"

namespace platform {

void write_frame(std::vector<std::int32_t>& out, SnapshotSize size, TextMetrics cell,
                 const Picture& picture) {
  out.clear();
  const std::span<const PictureItem> items = picture.items();
  out.insert(out.end(), {size.width, size.height, cell.char_width, cell.line_height,
                         static_cast<std::int32_t>(items.size())});
  for (const PictureItem& item : items) {
    out.push_back(static_cast<std::int32_t>(item.kind));
    out.push_back(static_cast<std::int32_t>(item.points.size()));
    for (const NormalisedPoint& point : item.points) {
      out.push_back(point.x);
      out.push_back(point.y);
    }
    if (item.kind != PictureItem::Kind::text) continue;
    out.push_back(static_cast<std::int32_t>(item.characters.size()));
    for (char ch : item.characters) out.push_back(static_cast<unsigned char>(shown_character(ch)));
  }
}

}  // namespace platform
