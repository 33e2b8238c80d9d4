// An SVG image written by hand: the page's size in points, the picture's area white, then each
// item in order as a polyline, a white polygon, or a white box with its characters.

#include <string>
#include <vector>

#include "platform/printable_ascii.h"
#include "platform/web/paper_pages.h"
#include "platform/web/paper_placement.h"

namespace platform {
namespace {

// DejaVu Sans Mono's advance is 0.602 of its size, its line (ascent and descent) 1.164, its
// descent 0.236: the font the native renderer uses, with a monospace face as the fallback.
constexpr double kGlyphAdvance = 0.602;
constexpr double kGlyphLine = 1.164;
constexpr double kGlyphDescent = 0.236;

void append_points(std::string& out, const PaperPlacement& place,
                   const std::vector<NormalisedPoint>& points) {
  out += " points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) out += ' ';
    append_number(out, place.x(points[i].x));
    out += ',';
    append_number(out, place.y(points[i].y));
  }
  out += '"';
}

void append_box(std::string& out, double left, double top, double right, double bottom) {
  out += "<rect x=\"";
  append_number(out, left);
  out += "\" y=\"";
  append_number(out, top);
  out += "\" width=\"";
  append_number(out, right - left);
  out += "\" height=\"";
  append_number(out, bottom - top);
  out += "\" fill=\"#fff\"/>\n";
}

// The character as XML text: the three that markup gives a meaning to are escaped.
void append_character(std::string& out, char ch) {
  switch (ch) {
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '&':
      out += "&amp;";
      break;
    default:
      out += ch;
  }
}

void append_text(std::string& out, const PaperPlacement& place, const PictureItem& item,
                 double size) {
  const PaperPlacement::Box box = place.text_box(item);
  append_box(out, box.left, box.top, box.right, box.bottom);
  for (std::size_t k = 0; k < item.characters.size(); ++k) {
    const char ch = shown_character(item.characters[k]);
    if (ch == ' ') continue;
    out += "<text x=\"";
    append_number(out, place.cell_centre(item, static_cast<int>(k)));
    out += "\" y=\"";
    append_number(out, box.bottom - kGlyphDescent * size);
    out += "\">";
    append_character(out, ch);
    out += "</text>\n";
  }
}

}  // namespace

std::string svg_page(const Picture& picture, const TextMetrics& metrics,
                     const PaperLayout& layout) {
  const PaperPlacement place(layout, metrics);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"";
  append_number(out, layout.page_width);
  out += "pt\" height=\"";
  append_number(out, layout.page_height);
  out += "pt\" viewBox=\"0 0 ";
  append_number(out, layout.page_width);
  out += ' ';
  append_number(out, layout.page_height);
  out +=
      "\">\n<g stroke-width=\"0.5\" stroke-linecap=\"square\" stroke-linejoin=\"miter\" "
      "font-family=\"DejaVu Sans Mono, monospace\" text-anchor=\"middle\" font-size=\"";
  const double size = place.font_size(kGlyphAdvance, kGlyphLine);
  append_number(out, size);
  out += "\">\n";
  append_box(out, layout.left, layout.top, layout.left + layout.width, layout.top + layout.height);
  for (const PictureItem& item : picture.items()) {
    switch (item.kind) {
      case PictureItem::Kind::polyline:
        out += "<polyline";
        append_points(out, place, item.points);
        out += " fill=\"none\" stroke=\"#000\"/>\n";
        break;
      case PictureItem::Kind::fill:
        out += "<polygon";
        append_points(out, place, item.points);
        out += " fill=\"#fff\" stroke=\"#fff\"/>\n";
        break;
      case PictureItem::Kind::text:
        append_text(out, place, item, size);
        break;
    }
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace platform
