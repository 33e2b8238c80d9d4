#include "display/gsx_binding.h"

#include <algorithm>
#include <cstdint>

#include "display/screen_layout.h"
#include "interp/errors.h"
#include "platform/gsx/gsx.h"
#include "platform/pc/console.h"

namespace vexa {
namespace {

// The arrays of the parameter block live for the whole run: a word that a call does not set
// keeps the value the previous call left in it, as the layer expects.
std::int16_t control[20];
std::int16_t int_in[100];
std::int16_t pts_in[512];
std::int16_t int_out[45];
std::int16_t pts_out[200];
platform::GsxParameterBlock block{control, int_in, pts_in, int_out, pts_out};

bool is_open = false;

/// Function numbers of the layer.
enum Function : std::int16_t {
  kOpen = 1,
  kClose = 2,
  kClear = 3,
  kPolyline = 6,
  kText = 8,
  kFilledArea = 9,
  kFillInterior = 25,
};

/// What control word 2 holds after the layer has answered an open request.
constexpr std::int16_t kOpenAnswered = 6;

/// Line type, line colour, marker type, marker colour, font, text colour, fill interior, fill
/// style and fill colour, after the workstation id.
constexpr std::int16_t kOpenDefaults[9] = {1, 2, 1, 1, 1, 2, 0, 1, 1};

void call(Function function) {
  control[0] = function;
  platform::gsx_call(block);
}

/// Sends the open request; true when the layer answered.
bool request_open(int id) {
  control[1] = 0;
  control[3] = 10;
  int_in[0] = static_cast<std::int16_t>(id);
  std::copy(std::begin(kOpenDefaults), std::end(kOpenDefaults), int_in + 1);
  control[2] = 0;
  call(kOpen);
  return control[2] == kOpenAnswered;
}

void put_point(int index, GsxPoint point) {
  pts_in[2 * index] = point.x;
  pts_in[2 * index + 1] = point.y;
}

}  // namespace

void open_workstation(int id) {
  if (!request_open(id)) {
    // The layer is not resident: load it (running gsx.exe on the PC) and ask again.
    platform::console_write("\n");
    if (!platform::gsx_load() || !request_open(id)) end_program(1, "\nERROR LOADING GSX");
  }
  is_open = true;
  if (!set_character_size(int_out[0])) fatal_error("UNDEFINED GRAPHICS CARD");
  clear_workstation();
}

void close_workstation() {
  if (!is_open) return;
  is_open = false;
  control[1] = 0;
  call(kClose);
}

bool workstation_open() {
  return is_open;
}

void clear_workstation() {
  control[1] = 0;
  call(kClear);
}

void draw_polyline(int n, const GsxPoint* points) {
  // Each batch starts at the last point of the one before, so the line has no gap.
  for (int start = 0; start < n;) {
    int count = std::min(kPolylineBatch, n - start);
    for (int i = 0; i < count; ++i) put_point(i, points[start + i]);
    control[1] = static_cast<std::int16_t>(count);
    call(kPolyline);
    if (start + count >= n) break;
    start += count - 1;
  }
}

void draw_text(const char* text, int x, int y, int n) {
  // int_in takes the characters and their terminating 0.
  n = std::clamp(n, 0, static_cast<int>(std::size(int_in)) - 1);
  control[1] = 1;
  control[3] = static_cast<std::int16_t>(n);
  put_point(0, gsx_point(x, y));
  for (int i = 0; i < n; ++i) int_in[i] = static_cast<unsigned char>(text[i]);
  int_in[n] = 0;
  call(kText);
}

void erase_rectangle(int x1, int y1, int x2, int y2) {
  control[1] = 0;
  control[3] = 1;
  int_in[0] = 0;  // interior style hollow: filled with the background
  call(kFillInterior);
  control[1] = 4;
  put_point(0, gsx_point(x1, y1));
  put_point(1, gsx_point(x1, y2));
  put_point(2, gsx_point(x2, y2));
  put_point(3, gsx_point(x2, y1));
  call(kFilledArea);
}

}  // namespace vexa
