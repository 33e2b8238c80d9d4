#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/printable_ascii.h"

namespace platform {
namespace {

// The surface, the cell size of its text and the font size that fits a glyph in a cell.
struct Frame {
  cairo_t* cr;
  int width;
  int height;
  TextMetrics metrics;
  RenderStyle style;
  double glyph_advance = 0;  // of one glyph at the chosen size, in surface units
  double descent = 0;
};

void set_colour(cairo_t* cr, Rgb colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// The centre of the pixel a point falls in.
void path_point(const Frame& f, NormalisedPoint p, bool first) {
  double x = pixel_x(p.x, f.width) + 0.5;
  double y = pixel_y(p.y, f.height) + 0.5;
  if (first) {
    cairo_move_to(f.cr, x, y);
  } else {
    cairo_line_to(f.cr, x, y);
  }
}

void path_through(const Frame& f, const std::vector<NormalisedPoint>& points) {
  cairo_new_path(f.cr);
  for (std::size_t i = 0; i < points.size(); ++i) path_point(f, points[i], i == 0);
}

void draw_polyline(const Frame& f, const PictureItem& item) {
  path_through(f, item.points);
  set_colour(f.cr, f.style.ink);
  cairo_stroke(f.cr);
}

void draw_fill(const Frame& f, const PictureItem& item) {
  path_through(f, item.points);
  cairo_close_path(f.cr);
  set_colour(f.cr, f.style.background);
  cairo_fill_preserve(f.cr);
  cairo_stroke(f.cr);
}

void draw_text(const Frame& f, const PictureItem& item) {
  NormalisedPoint at = item.points[0];
  int n = static_cast<int>(item.characters.size());
  int left = pixel_x(at.x, f.width);
  int right = pixel_x(at.x + n * f.metrics.char_width, f.width);
  int top = pixel_y(at.y + f.metrics.line_height, f.height) + 1;
  int bottom = pixel_y(at.y, f.height) + 1;
  set_colour(f.cr, f.style.background);
  cairo_rectangle(f.cr, left, top, right - left, bottom - top);
  cairo_fill(f.cr);

  set_colour(f.cr, f.style.ink);
  for (int k = 0; k < n; ++k) {
    // cairo takes UTF-8: a shown character, printable ASCII, is one byte of it.
    const char glyph[2] = {shown_character(item.characters[static_cast<std::size_t>(k)]), '\0'};
    if (glyph[0] == ' ') continue;
    double cell_left = pixel_x(at.x + k * f.metrics.char_width, f.width);
    double cell_right = pixel_x(at.x + (k + 1) * f.metrics.char_width, f.width);
    cairo_move_to(f.cr, (cell_left + cell_right - f.glyph_advance) / 2, bottom - f.descent);
    cairo_show_text(f.cr, glyph);
  }
}

// The largest font size at which a glyph is no wider than a cell and a line no higher than it.
// Measured at a large size: at size 1 hinted metrics round to whole units.
void choose_font_size(Frame& f) {
  constexpr double kMeasureSize = 100.0;
  cairo_set_font_face(f.cr, monospace_font_face());
  cairo_set_font_size(f.cr, kMeasureSize);
  cairo_font_extents_t font{};
  cairo_font_extents(f.cr, &font);
  cairo_text_extents_t glyph{};
  cairo_text_extents(f.cr, "M", &glyph);
  double advance = glyph.x_advance / kMeasureSize;
  double line = (font.ascent + font.descent) / kMeasureSize;
  double cell_width = static_cast<double>(f.metrics.char_width) * f.width / kNormalisedExtent;
  double cell_height = static_cast<double>(f.metrics.line_height) * f.height / kNormalisedExtent;
  double size = std::min(advance > 0 ? cell_width / advance : cell_height,
                         line > 0 ? cell_height / line : cell_height);
  cairo_set_font_size(f.cr, size);
  f.glyph_advance = advance * size;
  f.descent = font.descent / kMeasureSize * size;
}

// How far past its points a line's pixels may reach: a miter join ends at most 10 half widths
// out (cairo's default limit), and antialiasing touches one pixel more.
constexpr double kLineReach = 6.0;

// Whether an item can light a pixel of part: its pixels lie within its bounding box widened by
// kLineReach, and for text by one cell more on each side for glyphs that overhang their cell.
bool reaches(const Frame& f, const PictureItem& item, const PixelRect& part) {
  int left = item.points[0].x;
  int right = left;
  int bottom = item.points[0].y;
  int top = bottom;
  for (NormalisedPoint p : item.points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  double reach = kLineReach;
  if (item.kind == PictureItem::Kind::text) {
    right += static_cast<int>(item.characters.size()) * f.metrics.char_width;
    top += f.metrics.line_height;
    reach += static_cast<double>(f.metrics.char_width) * f.width / kNormalisedExtent;
  }
  return pixel_x(left, f.width) - reach < part.x + part.width &&
         pixel_x(right, f.width) + 1 + reach > part.x &&
         pixel_y(top, f.height) - reach < part.y + part.height &&
         pixel_y(bottom, f.height) + 1 + reach > part.y;
}

// Draws the items that can reach part, over the background, inside cr's clip.
void draw_items(Frame& f, const Picture& picture, const PixelRect& part) {
  set_colour(f.cr, f.style.background);
  cairo_paint(f.cr);
  cairo_set_line_width(f.cr, f.style.line_width_px);
  cairo_set_line_cap(f.cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(f.cr, CAIRO_LINE_JOIN_MITER);
  choose_font_size(f);
  for (const PictureItem& item : picture.items()) {
    if (!reaches(f, item, part)) continue;
    switch (item.kind) {
      case PictureItem::Kind::polyline:
        draw_polyline(f, item);
        break;
      case PictureItem::Kind::fill:
        draw_fill(f, item);
        break;
      case PictureItem::Kind::text:
        draw_text(f, item);
        break;
    }
  }
}

}  // namespace

void render_picture(cairo_t* cr, const Picture& picture, int width_px, int height_px,
                    const TextMetrics& metrics, const RenderStyle& style) {
  render_picture_part(cr, picture, width_px, height_px, metrics, {0, 0, width_px, height_px},
                      style);
}

void render_picture_part(cairo_t* cr, const Picture& picture, int width_px, int height_px,
                         const TextMetrics& metrics, PixelRect part, const RenderStyle& style) {
  cairo_save(cr);
  Frame f{cr, width_px, height_px, metrics, style};
  cairo_rectangle(cr, 0, 0, width_px, height_px);
  cairo_clip(cr);
  cairo_rectangle(cr, part.x, part.y, part.width, part.height);
  cairo_clip(cr);
  draw_items(f, picture, part);
  cairo_restore(cr);
}

}  // namespace platform
