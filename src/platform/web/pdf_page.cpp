// A one-page PDF written by hand: six objects (catalogue, page tree, page, its drawing, the
// font, the document's title), their offsets in the cross-reference table, and the trailer.
// PDF's y axis grows upwards from the page's foot, so every y is turned over on the way out.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/printable_ascii.h"
#include "platform/web/paper_pages.h"
#include "platform/web/paper_placement.h"

namespace platform {
namespace {

// Courier's advance is 600 of its 1000 units; its ascender and descender are 629 and 157.
constexpr double kCourierAdvance = 0.6;
constexpr double kCourierLine = 0.629 + 0.157;
constexpr double kCourierDescent = 0.157;
constexpr double kLineWidth = 0.5;

// An operand of a drawing operator: PDF separates them by spaces.
void append_operand(std::string& out, double value) {
  append_number(out, value);
  out += ' ';
}

// A point of the picture on the page, PDF's way up.
void append_point(std::string& out, const PaperPlacement& place, NormalisedPoint p) {
  append_operand(out, place.x(p.x));
  append_operand(out, place.layout().page_height - place.y(p.y));
}

void append_path(std::string& out, const PaperPlacement& place,
                 const std::vector<NormalisedPoint>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    append_point(out, place, points[i]);
    out += i == 0 ? "m\n" : "l\n";
  }
}

// A white rectangle between the edges of a box.
void append_white_box(std::string& out, const PaperLayout& layout, double left, double top,
                      double right, double bottom) {
  out += "1 g ";
  append_operand(out, left);
  append_operand(out, layout.page_height - bottom);
  append_operand(out, right - left);
  append_operand(out, bottom - top);
  out += "re f\n";
}

void append_text(std::string& out, const PaperPlacement& place, const PictureItem& item,
                 double size) {
  const PaperPlacement::Box box = place.text_box(item);
  append_white_box(out, place.layout(), box.left, box.top, box.right, box.bottom);
  out += "0 g\n";
  for (std::size_t k = 0; k < item.characters.size(); ++k) {
    const char ch = shown_character(item.characters[k]);
    if (ch == ' ') continue;
    out += "BT /F1 ";
    append_operand(out, size);
    out += "Tf ";
    append_operand(out, place.cell_centre(item, static_cast<int>(k)) - kCourierAdvance * size / 2);
    append_operand(out, place.layout().page_height - box.bottom + kCourierDescent * size);
    out += "Td (";
    if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
    out += ch;
    out += ") Tj ET\n";
  }
}

// The page's drawing: the picture's area white, then every item in order.
std::string drawing(const Picture& picture, const TextMetrics& metrics, const PaperLayout& layout) {
  const PaperPlacement place(layout, metrics);
  const double size = place.font_size(kCourierAdvance, kCourierLine);
  std::string out;
  append_white_box(out, layout, layout.left, layout.top, layout.left + layout.width,
                   layout.top + layout.height);
  append_operand(out, kLineWidth);
  out += "w 2 J 0 j 0 G\n";
  for (const PictureItem& item : picture.items()) {
    switch (item.kind) {
      case PictureItem::Kind::polyline:
        append_path(out, place, item.points);
        out += "S\n";
        break;
      case PictureItem::Kind::fill:
        append_path(out, place, item.points);
        out += "h 1 g 1 G B 0 G\n";
        break;
      case PictureItem::Kind::text:
        append_text(out, place, item, size);
        break;
    }
  }
  return out;
}

}  // namespace

std::string pdf_page(const Picture& picture, const TextMetrics& metrics,
                     const PaperLayout& layout) {
  const std::string contents = drawing(picture, metrics, layout);
  std::string media_box;
  append_operand(media_box, layout.page_width);
  append_operand(media_box, layout.page_height);
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + media_box +
          "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
      "<< /Length " + std::to_string(contents.size()) + " >>\nstream\n" + contents + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>",
      "<< /Title (VEXA graphics screen) /Creator (VEXA v1.5) >>",
  };
  // The second line's bytes above 127 tell readers that the file is binary.
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    out += entry;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace platform
