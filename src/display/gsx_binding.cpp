#include "display/gsx_binding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "display/screen_layout.h"
#include "interp/errors.h"
#include "platform/gsx/gsx.h"
#include "platform/pc/console.h"

namespace vexa {
namespace {

using platform::kFunctionWord;
using platform::kInputPointsWord;
using platform::kIntegerInputsWord;
using platform::kOutputPointsWord;

/// Line type, line colour, marker type, marker colour, font, text colour, fill interior, fill
/// style and fill colour, after the workstation id.
constexpr std::int16_t kOpenDefaults[] = {1, 2, 1, 1, 1, 2, 0, 1, 1};
static_assert(std::size(kOpenDefaults) + 1 == platform::kOpenIntegerInputs);

/// The interior style that fills with the background.
constexpr std::int16_t kHollowInterior = 0;

/// The binding's state: the arrays of the parameter block and whether a workstation is open.
/// The arrays live for the whole run: a word that a call does not set keeps the value the
/// previous call left in it, as the layer expects.
struct Binding {
  std::int16_t control[20]{};
  std::int16_t int_in[platform::kIntInWords]{};
  std::int16_t pts_in[2 * platform::kPtsInPoints]{};
  std::int16_t int_out[45]{};
  std::int16_t pts_out[200]{};
  bool is_open = false;
};

static_assert(sizeof(GsxPoint) == 2 * sizeof(std::int16_t) && offsetof(GsxPoint, y) == 2);

/// Characters draw_text puts into int_in at a time.
constexpr int kTextBlock = 16;

Binding& binding() {
  static Binding instance;
  return instance;
}

void call(platform::GsxFunction function) {
  Binding& b = binding();
  b.control[kFunctionWord] = function;
  platform::GsxParameterBlock block{b.control, b.int_in, b.pts_in, b.int_out, b.pts_out};
  platform::gsx_call(block);
}

/// Sends the open request; true when the layer answered.
bool request_open(int id) {
  Binding& b = binding();
  b.control[kInputPointsWord] = 0;
  b.control[kIntegerInputsWord] = platform::kOpenIntegerInputs;
  b.int_in[0] = static_cast<std::int16_t>(id);
  std::copy(std::begin(kOpenDefaults), std::end(kOpenDefaults), b.int_in + 1);
  b.control[kOutputPointsWord] = 0;
  call(platform::kOpenWorkstation);
  return b.control[kOutputPointsWord] == platform::kOpenAnswerPoints;
}

void put_point(int index, GsxPoint point) {
  Binding& b = binding();
  b.pts_in[2 * index] = point.x;
  b.pts_in[2 * index + 1] = point.y;
}

}  // namespace

void open_workstation(int id) {
  if (!request_open(id)) {
    // The layer is not resident: load it (running gsx.exe on the PC) and ask again.
    platform::console_write("\n");
    if (!platform::gsx_load() || !request_open(id)) end_program(1, kLoadingGsxEnd);
  }
  binding().is_open = true;
  if (!set_character_size(binding().int_out[0])) fatal_error("UNDEFINED GRAPHICS CARD");
  clear_workstation();
}

void close_workstation() {
  Binding& b = binding();
  if (!b.is_open) return;
  b.is_open = false;
  b.control[kInputPointsWord] = 0;
  call(platform::kCloseWorkstation);
}

void clear_workstation() {
  binding().control[kInputPointsWord] = 0;
  call(platform::kClearWorkstation);
}

void draw_polyline(int n, const GsxPoint* points) {
  // Each batch starts at the last point of the one before, so the line has no gap.
  Binding& b = binding();
  for (int start = 0; start < n;) {
    int count = std::min(kPolylineBatch, n - start);
    // A point is its x and y words in the order pts_in holds them.
    std::memcpy(b.pts_in, points + start, static_cast<std::size_t>(count) * sizeof(GsxPoint));
    b.control[kInputPointsWord] = static_cast<std::int16_t>(count);
    call(platform::kPolyline);
    if (start + count >= n) break;
    start += count - 1;
  }
}

void draw_text(const char* text, int x, int y, int n) {
  Binding& b = binding();
  // int_in takes the characters and their terminating 0.
  n = std::clamp(n, 0, platform::kIntInWords - 1);
  b.control[kInputPointsWord] = 1;
  b.control[kIntegerInputsWord] = static_cast<std::int16_t>(n);
  put_point(0, gsx_point(x, y));
  // Sixteen characters at a time through a block of the function's own, which the compiler can
  // widen in a few vector instructions, then the rest one by one.
  int i = 0;
  for (; i + kTextBlock <= n; i += kTextBlock) {
    std::int16_t block[kTextBlock];
    for (int j = 0; j < kTextBlock; ++j) block[j] = static_cast<unsigned char>(text[i + j]);
    std::memcpy(b.int_in + i, block, sizeof block);
  }
  for (; i < n; ++i) b.int_in[i] = static_cast<unsigned char>(text[i]);
  b.int_in[n] = 0;
  call(platform::kText);
}

void erase_rectangle(int x1, int y1, int x2, int y2) {
  Binding& b = binding();
  b.control[kInputPointsWord] = 0;
  b.control[kIntegerInputsWord] = 1;
  b.int_in[0] = kHollowInterior;
  call(platform::kFillInteriorStyle);
  b.control[kInputPointsWord] = 4;
  put_point(0, gsx_point(x1, y1));
  put_point(1, gsx_point(x1, y2));
  put_point(2, gsx_point(x2, y2));
  put_point(3, gsx_point(x2, y1));
  call(platform::kFilledArea);
}

void reset_gsx_binding() {
  binding() = Binding{};
}

}  // namespace vexa
