#include "platform/screen/window_screen.h"

#include <SDL.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/pc/keyboard.h"
#include "platform/render/renderer.h"
#include "platform/screen/window_keys.h"
#include "platform/write_all.h"

namespace platform {
namespace {

// The raster the window is sized for until ASSIGN.SYS names the screen: the larger class.
constexpr ScreenRaster kStartRaster{720, 348};
// The pixels of an inch that SDL's sizes are made for; a denser display scales the window up.
constexpr double kBaseDpi = 96.0;
// SDL's drivers that draw nowhere: the window would wait for keys that never come.
constexpr std::string_view kInvisibleDrivers[] = {"offscreen", "dummy"};
// The text screen's cell: 80 columns and 25 rows across the normalised space.
constexpr TextMetrics kTextPageMetrics{kNormalisedExtent / TextPage::kColumns,
                                       kNormalisedExtent / TextPage::kRows};

struct CairoImage {
  CairoImage(int width, int height)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
        cr(cairo_create(surface)) {}
  ~CairoImage() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  CairoImage(const CairoImage&) = delete;
  CairoImage& operator=(const CairoImage&) = delete;
  cairo_surface_t* surface;
  cairo_t* cr;
};

// Whether SDL_VIDEODRIVER (a driver, or a list of them separated by commas) names driver.
bool driver_asked_for(std::string_view driver) {
  const char* value = std::getenv("SDL_VIDEODRIVER");
  std::string_view list = value != nullptr ? value : "";
  while (!list.empty()) {
    std::size_t end = std::min(list.find(','), list.size());
    if (list.substr(0, end) == driver) return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

// The reason the window cannot be shown with the driver SDL chose; "" when it can.
std::string invisible_driver(const char* driver) {
  std::string_view name = driver != nullptr ? driver : "";
  for (std::string_view invisible : kInvisibleDrivers) {
    if (name == invisible && !driver_asked_for(name)) {
      return "no display (SDL offers only its " + std::string(name) +
             " driver, which shows nothing; SDL_VIDEODRIVER=" + std::string(name) + " allows it)";
    }
  }
  return "";
}

// Says on standard error why the window cannot open, so that the run does not end unexplained.
void refuse(const std::string& reason) {
  std::fprintf(stderr, "vexa: the window cannot open: %s\n", reason.c_str());
}

// The display's scale: its dots an inch over 96, at least 1.
double display_scale(int display) {
  float dpi = 0;
  if (SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0 || !(dpi > 0)) return 1.0;
  return std::max(1.0, dpi / kBaseDpi);
}

}  // namespace

WindowSize window_size(ScreenRaster raster, double scale) {
  const int width = static_cast<int>(std::lround(raster.width * scale));
  return {width, width * 3 / 4};
}

struct WindowScreen::Sdl {
  Sdl() = default;
  ~Sdl() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Sdl(const Sdl&) = delete;
  Sdl& operator=(const Sdl&) = delete;

  /// A texture of this size, made again when the size changes.
  SDL_Texture* texture_of(int width, int height) {
    if (texture != nullptr && width == texture_width && height == texture_height) return texture;
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    texture_width = width;
    texture_height = height;
    return texture;
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_width = 0;
  int texture_height = 0;
  double scale = 1.0;  // of the display the window opened on
};

std::unique_ptr<WindowScreen> WindowScreen::start() {
  // Signals keep their usual meaning: SDL would turn SIGINT and SIGTERM into a closed window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    refuse(SDL_GetError());
    return nullptr;
  }
  auto sdl = std::make_unique<Sdl>();
  if (std::string reason = invisible_driver(SDL_GetCurrentVideoDriver()); !reason.empty()) {
    refuse(reason);
    return nullptr;
  }
  sdl->scale = display_scale(0);
  const WindowSize size = window_size(kStartRaster, sdl->scale);
  sdl->window = SDL_CreateWindow("VEXA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                 size.height, SDL_WINDOW_RESIZABLE);
  if (sdl->window == nullptr) {
    refuse(SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(sdl->window, size.width / 2, size.height / 2);
  // The picture arrives drawn by cairo: copying it needs no graphics acceleration, and the
  // software renderer loads no GL libraries.
  sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_SOFTWARE);
  if (sdl->renderer == nullptr) {
    refuse(SDL_GetError());
    return nullptr;
  }
  SDL_StartTextInput();
  return std::unique_ptr<WindowScreen>(new WindowScreen(std::move(sdl)));
}

WindowScreen::WindowScreen(std::unique_ptr<Sdl> sdl) : sdl_(std::move(sdl)) {}

WindowScreen::~WindowScreen() = default;

void WindowScreen::set_raster(ScreenRaster raster) {
  picture_.set_raster(raster);
  const WindowSize size = window_size(raster, sdl_->scale);
  SDL_SetWindowMinimumSize(sdl_->window, size.width / 2, size.height / 2);
  SDL_SetWindowSize(sdl_->window, size.width, size.height);
  changed_ = true;
}

int WindowScreen::read_key() {
  for (;;) {
    if (!pending_.empty()) {
      int key = static_cast<unsigned char>(pending_.front());
      pending_.erase(0, 1);
      return key;
    }
    if (changed_) show();
    int key = next_event_key();
    if (key >= 0) return key;
  }
}

// The key of the next event, or -1 when it brings none (or only queues typed text).
int WindowScreen::next_event_key() {
  SDL_Event event;
  if (SDL_WaitEvent(&event) == 0) return kEndOfInput;
  switch (event.type) {
    case SDL_QUIT:
      return kEndOfInput;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_RESIZED) {
        keep_aspect({event.window.data1, event.window.data2});
      }
      changed_ = true;
      return -1;
    case SDL_TEXTINPUT:
      pending_ += event.text.text;
      return -1;
    case SDL_KEYDOWN: {
      DosKey key = dos_key_of_pressed(event.key.keysym.sym, event.key.keysym.mod);
      if (key.second >= 0) pending_ += static_cast<char>(key.second);
      return key.code;
    }
    default:
      return -1;
  }
}

// A window resized to another shape is given back 4:3 at its new width, once: a window manager
// that insists on its size (a tiling one) keeps it, and the screen is drawn at 4:3 inside.
void WindowScreen::keep_aspect(WindowSize size) {
  const WindowSize wanted{size.width, size.width * 3 / 4};
  if (std::abs(size.height - wanted.height) <= 1) return;
  if (size == reshaped_from_) return;
  reshaped_from_ = size;
  SDL_SetWindowSize(sdl_->window, wanted.width, wanted.height);
}

WindowSize WindowScreen::size() const {
  WindowSize size{0, 0};
  SDL_GetWindowSize(sdl_->window, &size.width, &size.height);
  return size;
}

void WindowScreen::console_write(std::string_view text) {
  write_all(STDOUT_FILENO, text);
}

void WindowScreen::text_clear(int top, int left, int bottom, int right) {
  graphics_ = false;
  changed_ = true;
  text_page_.clear(top, left, bottom, right);
}

void WindowScreen::text_write(int row, int col, std::string_view characters) {
  graphics_ = false;
  changed_ = true;
  text_page_.write(row, col, characters);
}

void WindowScreen::open() {
  picture_.open();
  graphics_ = true;
  changed_ = true;
}

void WindowScreen::close() {
  show();
  picture_.close();
}

void WindowScreen::clear() {
  picture_.clear();
  changed_ = true;
}

void WindowScreen::polyline(std::span<const NormalisedPoint> points) {
  picture_.polyline(points);
  changed_ = true;
}

void WindowScreen::text(NormalisedPoint at, std::string_view characters) {
  picture_.text(at, characters);
  changed_ = true;
}

void WindowScreen::fill(std::span<const NormalisedPoint> corners, int interior) {
  changed_ |= picture_.fill(corners, interior);
}

Picture WindowScreen::text_page_picture() const {
  Picture page;
  for (int r = 0; r < TextPage::kRows; ++r) {
    int y = kNormalisedExtent - (r + 1) * kTextPageMetrics.line_height;
    page.text({0, y}, text_page_.row(r), kTextPageMetrics);
  }
  return page;
}

// The screen at 4:3, as large as the window allows, centred on black.
void WindowScreen::show() {
  changed_ = false;
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(sdl_->renderer, &width, &height) != 0) return;
  int area_width = std::min(width, height * 4 / 3);
  int area_height = area_width * 3 / 4;
  if (area_width <= 0 || area_height <= 0) return;
  CairoImage image(area_width, area_height);
  if (graphics_) {
    render_picture(image.cr, picture_.picture(), area_width, area_height, picture_.glyph_metrics());
  } else {
    render_picture(image.cr, text_page_picture(), area_width, area_height, kTextPageMetrics);
  }
  cairo_surface_flush(image.surface);
  SDL_Texture* texture = sdl_->texture_of(area_width, area_height);
  if (texture == nullptr) return;
  SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(image.surface),
                    cairo_image_surface_get_stride(image.surface));
  SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl_->renderer);
  const SDL_Rect area{(width - area_width) / 2, (height - area_height) / 2, area_width,
                      area_height};
  SDL_RenderCopy(sdl_->renderer, texture, nullptr, &area);
  SDL_RenderPresent(sdl_->renderer);
}

}  // namespace platform
