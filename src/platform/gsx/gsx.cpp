// The dispatch of one call: what each function reads from the parameter block and which call of
// the open workstation's device it makes.

#include "platform/gsx/gsx.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/gsx/loaded_layer.h"
#include "platform/trace.h"

namespace platform {
namespace {

// What a call's points and characters are read into: fixed storage, as large as the parameter
// block's arrays, reused by every call so that drawing neither allocates nor grows a container
// point by point or character by character.
struct CallBuffers {
  std::array<NormalisedPoint, kPtsInPoints> points;
  std::array<char, kIntInWords> characters;
};

CallBuffers& buffers() {
  static CallBuffers instance;
  return instance;
}

/// Characters the text function reads from int_in at a time.
constexpr int kTextBlock = 16;

int count(std::int16_t word, int limit) {
  return std::clamp<int>(word, 0, limit);
}

/// Points input_points reads from pts_in at a time.
constexpr int kPointBlock = 8;

// The points of pts_in that control word 1 counts. Eight at a time through a block of the
// function's own, which the compiler can widen in a few vector instructions, then the rest one
// by one.
std::span<const NormalisedPoint> input_points(const GsxParameterBlock& block) {
  const int n = count(block.control[kInputPointsWord], kPtsInPoints);
  NormalisedPoint* points = buffers().points.data();
  const std::int16_t* words = block.pts_in;
  int i = 0;
  for (; i + kPointBlock <= n; i += kPointBlock) {
    int widened[2 * kPointBlock];
    for (int j = 0; j < 2 * kPointBlock; ++j) widened[j] = words[2 * i + j];
    for (int j = 0; j < kPointBlock; ++j) points[i + j] = {widened[2 * j], widened[2 * j + 1]};
  }
  for (; i < n; ++i) points[i] = {words[2 * i], words[2 * i + 1]};
  return {points, static_cast<std::size_t>(n)};
}

void open_workstation(LoadedLayer& layer, GsxParameterBlock& block) {
  const int workstation = block.int_in[0];
  const bool has_interior = block.control[kIntegerInputsWord] > kOpenFillInterior;
  const int interior = has_interior ? block.int_in[kOpenFillInterior] : 0;
  std::optional<int> answer = layer.open(workstation, interior);
  if (!answer) return;
  block.control[kOutputPointsWord] = kOpenAnswerPoints;
  block.int_out[0] = static_cast<std::int16_t>(*answer);
}

void close_workstation(LoadedLayer& layer, GsxParameterBlock&) {
  layer.close();
}

void clear_workstation(LoadedLayer& layer, GsxParameterBlock&) {
  layer.open_device()->clear();
}

// A device that keeps nothing drawn (the headless screen without a snapshot, and no trace) is not
// given the points and characters, which would only be read to be dropped.

void polyline(LoadedLayer& layer, GsxParameterBlock& block) {
  TracingDevice& device = *layer.open_device();
  if (device.keeps_drawing()) device.polyline(input_points(block));
}

void text(LoadedLayer& layer, GsxParameterBlock& block) {
  TracingDevice& device = *layer.open_device();
  if (!device.keeps_drawing()) return;
  const NormalisedPoint at{block.pts_in[0], block.pts_in[1]};
  char* characters = buffers().characters.data();
  const int n = count(block.control[kIntegerInputsWord], kIntInWords);
  // Sixteen words at a time through a block of the function's own, which the compiler can
  // narrow in a few vector instructions. The last block may take words past the count: int_in
  // and the characters both hold kIntInWords, and only the first n characters are passed on.
  int i = 0;
  for (; i < n && i + kTextBlock <= kIntInWords; i += kTextBlock) {
    char narrowed[kTextBlock];
    for (int j = 0; j < kTextBlock; ++j) narrowed[j] = static_cast<char>(block.int_in[i + j]);
    std::memcpy(characters + i, narrowed, sizeof narrowed);
  }
  for (; i < n; ++i) characters[i] = static_cast<char>(block.int_in[i]);
  device.text(at, std::string_view(characters, static_cast<std::size_t>(n)));
}

void filled_area(LoadedLayer& layer, GsxParameterBlock& block) {
  TracingDevice& device = *layer.open_device();
  if (device.keeps_drawing()) device.fill(input_points(block), layer.interior());
}

void fill_interior_style(LoadedLayer& layer, GsxParameterBlock& block) {
  layer.set_interior(block.int_in[0]);
}

// The functions served while a workstation is open; with none open they are not answered.
struct Function {
  GsxFunction code;
  void (*serve)(LoadedLayer&, GsxParameterBlock&);
};
constexpr std::array<Function, 6> kDrawingFunctions{{
    {kCloseWorkstation, close_workstation},
    {kClearWorkstation, clear_workstation},
    {kPolyline, polyline},
    {kText, text},
    {kFilledArea, filled_area},
    {kFillInteriorStyle, fill_interior_style},
}};

using Serve = void (*)(LoadedLayer&, GsxParameterBlock&);

/// The highest function code the layer serves.
constexpr int kLastFunction = kFillInteriorStyle;

/// The drawing functions' handlers indexed by code, made from the table above; nullptr where
/// no function is served.
constexpr std::array<Serve, kLastFunction + 1> make_serve_by_code() {
  std::array<Serve, kLastFunction + 1> serve{};
  for (const Function& function : kDrawingFunctions) {
    serve[static_cast<std::size_t>(function.code)] = function.serve;
  }
  return serve;
}

constexpr std::array<Serve, kLastFunction + 1> kServeByCode = make_serve_by_code();

}  // namespace

void gsx_call(GsxParameterBlock& block) {
  // Any call of the graphics layer ends the text teletyped before it, loaded or not.
  trace_flush_text();
  LoadedLayer& layer = loaded_layer();
  if (!layer.loaded()) return;
  const int code = block.control[kFunctionWord];
  if (code == kOpenWorkstation) {
    open_workstation(layer, block);
    return;
  }
  if (layer.open_device() == nullptr) return;
  if (code < 0 || code > kLastFunction) return;
  if (const auto serve = kServeByCode[static_cast<std::size_t>(code)]) serve(layer, block);
}

}  // namespace platform
