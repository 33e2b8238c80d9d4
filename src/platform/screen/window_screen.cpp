#include "platform/screen/window_screen.h"

#include <SDL.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/pc/keyboard.h"
#include "platform/render/renderer.h"
#include "platform/screen/window_keys.h"
#include "platform/settings.h"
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

// How far past a call's bounds its pixels, or those of the items it covers, may reach: as far as
// the renderer looks for items that reach a part (a line's miter and antialiasing), and one more.
constexpr int kDamageReach = 7;
// Boxes closer than this (in normalised units, about ten pixels of the screen) are drawn as one.
constexpr int kDamageJoin = 450;
// The black around the screen's 4:3 area.
constexpr Uint32 kBorder = 0;

// Whether the corners are the four corners of an upright rectangle, in any order.
bool upright_rectangle(std::span<const NormalisedPoint> corners) {
  if (corners.size() != 4) return false;
  const auto [low_x, high_x] =
      std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const auto [low_y, high_y] =
      std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  const NormalisedPoint wanted[] = {
      {low_x, low_y}, {low_x, high_y}, {high_x, low_y}, {high_x, high_y}};
  return std::all_of(std::begin(wanted), std::end(wanted), [&](NormalisedPoint w) {
    return std::find(corners.begin(), corners.end(), w) != corners.end();
  });
}

// Whether SDL_VIDEODRIVER (a driver, or a list of them separated by commas) names driver. SDL
// reads the variable for its own choice; this is only whether the user asked for the one chosen.
bool driver_asked_for(std::string_view driver) {
  std::string_view list = settings().video_drivers;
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
    release_pixels();
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Sdl(const Sdl&) = delete;
  Sdl& operator=(const Sdl&) = delete;

  /// Pixels of this size for the screen, made again when the size changes; whether they were.
  bool pixels_of(int width, int height) {
    if (view != nullptr && width == pixels_width && height == pixels_height) return false;
    release_pixels();
    image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      release_pixels();
      return true;
    }
    cr = cairo_create(image);
    // cairo's RGB24 is SDL's RGB888 (a 32-bit word, 0xXXRRGGBB): SDL reads cairo's pixels in place.
    view = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(image), width, height,
                                              32, cairo_image_surface_get_stride(image),
                                              SDL_PIXELFORMAT_RGB888);
    pixels_width = width;
    pixels_height = height;
    return true;
  }
  void release_pixels() {
    if (view != nullptr) SDL_FreeSurface(view);
    if (cr != nullptr) cairo_destroy(cr);
    if (image != nullptr) cairo_surface_destroy(image);
    view = nullptr;
    cr = nullptr;
    image = nullptr;
  }

  SDL_Window* window = nullptr;
  cairo_surface_t* image = nullptr;  // the screen's pixels, kept between frames
  cairo_t* cr = nullptr;
  SDL_Surface* view = nullptr;  // the same pixels as SDL sees them
  int pixels_width = 0;
  int pixels_height = 0;
  SDL_Surface* shown_on = nullptr;  // the window surface last drawn on
  SDL_Rect area{0, 0, 0, 0};        // where the screen lies on it
  double scale = 1.0;               // of the display the window opened on
};

std::unique_ptr<WindowScreen> WindowScreen::start() {
  // Signals keep their usual meaning: SDL would turn SIGINT and SIGTERM into a closed window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's surface is shown as it is: SDL would otherwise show it through a texture of an
  // OpenGL renderer, which under X without a graphics card loads Mesa's software GL (some
  // hundred megabytes) to copy a picture that cairo has drawn already.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
  if (SDL_GetWindowSurface(sdl->window) == nullptr) {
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
  damage_all();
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
      // A new size brings a new window surface, and what was covered and is uncovered must
      // be handed to the window again: show() then hands over the whole screen.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        sdl_->shown_on = nullptr;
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
  damage_all();
  text_page_.clear(top, left, bottom, right);
}

void WindowScreen::text_write(int row, int col, std::string_view characters) {
  graphics_ = false;
  damage_all();
  text_page_.write(row, col, characters);
}

void WindowScreen::open() {
  picture_.open();
  graphics_ = true;
  damage_all();
}

void WindowScreen::close() {
  show();
  picture_.close();
}

void WindowScreen::clear() {
  picture_.clear();
  damage_all();
}

void WindowScreen::polyline(std::span<const NormalisedPoint> points) {
  picture_.polyline(points);
  damage(points);
}

void WindowScreen::text(NormalisedPoint at, std::string_view characters) {
  picture_.text(at, characters);
  damage(std::span<const NormalisedPoint>(&at, 1), characters.size());
}

void WindowScreen::fill(std::span<const NormalisedPoint> corners, int interior) {
  if (!picture_.fill(corners, interior)) return;
  // cairo blends a slanted edge with the pixels under it a shade differently when it draws
  // inside a part: an area other than an upright rectangle (the display erases only those)
  // draws the whole screen.
  if (upright_rectangle(corners)) {
    damage(corners);
  } else {
    damage_all();
  }
}

void WindowScreen::damage_all() {
  damaged_all_ = true;
  damage_count_ = 0;
  changed_ = true;
}

// The box joins one already marked that it meets or nearly meets; with every slot taken, the
// last. A statement's calls thus mark a few boxes: the panel it plots, the rows of text.
void WindowScreen::damage(std::span<const NormalisedPoint> points, std::size_t characters) {
  changed_ = true;
  if (damaged_all_ || points.empty()) return;
  Damage box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (NormalisedPoint p : points) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.bottom = std::min(box.bottom, p.y);
    box.top = std::max(box.top, p.y);
  }
  if (characters > 0) {
    // The cells of the picture's class and the glyph cells drawn differ a little: the wider,
    // and one cell more each side for glyphs that overhang theirs.
    const TextMetrics cell = picture_.metrics();
    const int width = std::max(cell.char_width, picture_.glyph_metrics().char_width);
    box.left -= width;
    box.right += (static_cast<int>(characters) + 1) * width;
    box.top += cell.line_height;
  }
  for (std::size_t i = 0; i < damage_count_; ++i) {
    Damage& d = damage_[i];
    if (box.left <= d.right + kDamageJoin && d.left <= box.right + kDamageJoin &&
        box.bottom <= d.top + kDamageJoin && d.bottom <= box.top + kDamageJoin) {
      d = {std::min(d.left, box.left), std::min(d.bottom, box.bottom), std::max(d.right, box.right),
           std::max(d.top, box.top)};
      return;
    }
  }
  if (damage_count_ == kDamageSlots) {
    Damage& d = damage_[kDamageSlots - 1];
    d = {std::min(d.left, box.left), std::min(d.bottom, box.bottom), std::max(d.right, box.right),
         std::max(d.top, box.top)};
    return;
  }
  damage_[damage_count_++] = box;
}

std::size_t WindowScreen::draw_damage(std::array<PixelRect, kDamageSlots>& drawn) {
  const int width = sdl_->pixels_width;
  const int height = sdl_->pixels_height;
  for (std::size_t i = 0; i < damage_count_; ++i) {
    const Damage& d = damage_[i];
    const int left = std::max(pixel_x(d.left, width) - kDamageReach, 0);
    const int right = std::min(pixel_x(d.right, width) + 1 + kDamageReach, width);
    const int top = std::max(pixel_y(d.top, height) - kDamageReach, 0);
    const int bottom = std::min(pixel_y(d.bottom, height) + 1 + kDamageReach, height);
    drawn[i] = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    render_picture_part(sdl_->cr, picture_.picture(), width, height, picture_.glyph_metrics(),
                        drawn[i]);
  }
  return damage_count_;
}

Picture WindowScreen::text_page_picture() const {
  Picture page;
  for (int r = 0; r < TextPage::kRows; ++r) {
    int y = kNormalisedExtent - (r + 1) * kTextPageMetrics.line_height;
    page.text({0, y}, text_page_.row(r), kTextPageMetrics);
  }
  return page;
}

// The screen at 4:3, as large as the window allows, centred on black. The parts marked since
// the last frame are drawn into the screen's pixels and handed to the window; the whole screen
// when it was cleared, is the text screen, or lies on a new window surface (a resize).
void WindowScreen::show() {
  changed_ = false;
  SDL_Surface* surface = SDL_GetWindowSurface(sdl_->window);
  if (surface == nullptr) return;
  const int area_width = std::min(surface->w, surface->h * 4 / 3);
  const int area_height = area_width * 3 / 4;
  if (area_width <= 0 || area_height <= 0) return;
  if (sdl_->pixels_of(area_width, area_height)) damage_all();
  if (sdl_->view == nullptr) return;
  const SDL_Rect area{(surface->w - area_width) / 2, (surface->h - area_height) / 2, area_width,
                      area_height};
  if (!graphics_) damage_all();
  std::array<PixelRect, kDamageSlots> drawn{};
  std::size_t count = 0;
  if (!damaged_all_) {
    count = draw_damage(drawn);
  } else if (graphics_) {
    render_picture(sdl_->cr, picture_.picture(), area_width, area_height, picture_.glyph_metrics());
  } else {
    render_picture(sdl_->cr, text_page_picture(), area_width, area_height, kTextPageMetrics);
  }
  cairo_surface_flush(sdl_->image);
  if (damaged_all_ || surface != sdl_->shown_on || area.x != sdl_->area.x ||
      area.y != sdl_->area.y) {
    // The whole window: the screen, and black around it.
    SDL_FillRect(surface, nullptr, kBorder);
    SDL_Rect to = area;
    SDL_BlitSurface(sdl_->view, nullptr, surface, &to);
    SDL_UpdateWindowSurface(sdl_->window);
  } else if (count > 0) {
    std::array<SDL_Rect, kDamageSlots> rects{};
    for (std::size_t i = 0; i < count; ++i) {
      SDL_Rect from{drawn[i].x, drawn[i].y, drawn[i].width, drawn[i].height};
      rects[i] = {area.x + from.x, area.y + from.y, from.w, from.h};
      SDL_Rect to = rects[i];
      SDL_BlitSurface(sdl_->view, &from, surface, &to);
    }
    SDL_UpdateWindowSurfaceRects(sdl_->window, rects.data(), static_cast<int>(count));
  }
  sdl_->shown_on = surface;
  sdl_->area = area;
  damaged_all_ = false;
  damage_count_ = 0;
}

std::vector<std::uint32_t> WindowScreen::shown_pixels() const {
  std::vector<std::uint32_t> pixels;
  SDL_Surface* surface = SDL_GetWindowSurface(sdl_->window);
  if (surface == nullptr || SDL_LockSurface(surface) != 0) return pixels;
  const SDL_Rect& area = sdl_->area;
  pixels.reserve(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
  for (int y = area.y; y < area.y + area.h; ++y) {
    const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
    for (int x = area.x; x < area.x + area.w; ++x) {
      Uint32 value = 0;
      std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
      Uint8 red = 0;
      Uint8 green = 0;
      Uint8 blue = 0;
      SDL_GetRGB(value, surface->format, &red, &green, &blue);
      pixels.push_back(std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue);
    }
  }
  SDL_UnlockSurface(surface);
  return pixels;
}

}  // namespace platform
