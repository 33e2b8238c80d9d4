#include "platform/screen/terminal_screen.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/pc/keyboard.h"
#include "platform/printable_ascii.h"
#include "platform/screen/curses_library.h"
#include "platform/screen/terminal_keys.h"
#include "platform/screen/terminal_query.h"
#include "platform/write_all.h"

namespace platform {
namespace {

// Esc alone is delivered after this long without the rest of an escape sequence.
constexpr int kEscapeDelayMs = 25;
// What one read takes from the terminal at most: more than a paste of lines brings at once.
constexpr std::size_t kReadBytes = 4096;

// The curses calls, once start() has loaded the library.
const CursesLibrary& calls() {
  return *curses_library();
}

// The whole terminal's window and its size, as curses keeps them.
WINDOW* window() {
  return *calls().standard_screen;
}
int terminal_columns() {
  return *calls().columns;
}
int terminal_rows() {
  return *calls().lines;
}

// Clears the whole screen, and with it any image on it.
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

// The terminal's own sequences that leave the full-screen mode, without their padding ("$<5>").
std::string reset_sequences() {
  std::string bytes;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* cap = calls().tigetstr(name);
    if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) continue;
    for (std::string_view s(cap); !s.empty();) {
      if (s.starts_with("$<") && s.find('>') != std::string_view::npos) {
        s.remove_prefix(s.find('>') + 1);
        continue;
      }
      bytes += s.front();
      s.remove_prefix(1);
    }
  }
  return bytes;
}

bool locale_is_utf8() {
  return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

void put_character(int row, int column, char ch) {
  calls().wmove(window(), row, column);
  calls().waddch(window(), static_cast<unsigned char>(ch));
}

// The terminal's cursor addressing (cup), or "" where its type has none that takes a row and
// a column.
std::string cursor_addressing() {
  const char* cap = calls().tigetstr("cup");
  if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return "";
  return calls().tiparm(cap, 0, 0) != nullptr ? cap : "";
}

// The frames are written as they are made: where the terminal driver's output processing
// changes none of their bytes (no line-end or case translation), it only walks them, a good
// part of a frame's cost; it is turned off, and curses keeps that as the program's mode.
void write_frames_unprocessed(int out_fd) {
  termios mode{};
  constexpr tcflag_t kTranslations = ONLCR | OCRNL | ONLRET | OLCUC;
  if (tcgetattr(out_fd, &mode) != 0 || (mode.c_oflag & OPOST) == 0 ||
      (mode.c_oflag & kTranslations) != 0) {
    return;
  }
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (tcsetattr(out_fd, TCSANOW, &mode) == 0) calls().def_prog_mode();
}

// Blanks the terminal through curses, which then knows it blank: the cells drawn since are
// written by the back end itself, and curses, left with a blank window it has shown, writes
// nothing more until the text screen comes back.
void blank_terminal() {
  calls().werase(window());
  calls().clearok(*calls().current_screen, TRUE);
  calls().wrefresh(window());
}

// The keys of the terminal type that curses decodes (keypad mode), by their capabilities.
struct KeyCapability {
  const char* name;
  int curses_key;
};
constexpr KeyCapability kKeyCapabilities[] = {
    {"kf1", KEY_F(1)},      {"kf2", KEY_F(2)},    {"kf3", KEY_F(3)},   {"kf4", KEY_F(4)},
    {"kf5", KEY_F(5)},      {"kf6", KEY_F(6)},    {"kf7", KEY_F(7)},   {"kf8", KEY_F(8)},
    {"kf9", KEY_F(9)},      {"kf10", KEY_F(10)},  {"kf11", KEY_F(11)}, {"kf12", KEY_F(12)},
    {"khome", KEY_HOME},    {"kcuu1", KEY_UP},    {"kpp", KEY_PPAGE},  {"kcub1", KEY_LEFT},
    {"kb2", KEY_B2},        {"kcuf1", KEY_RIGHT}, {"kend", KEY_END},   {"kcud1", KEY_DOWN},
    {"knp", KEY_NPAGE},     {"kich1", KEY_IC},    {"kcbt", KEY_BTAB},  {"kdch1", KEY_DC},
    {"kbs", KEY_BACKSPACE}, {"kent", KEY_ENTER},
};

std::vector<KeySequence> key_sequences() {
  std::vector<KeySequence> sequences;
  for (const KeyCapability& key : kKeyCapabilities) {
    const char* cap = calls().tigetstr(key.name);
    if (cap == nullptr || cap == reinterpret_cast<const char*>(-1) || *cap == '\0') continue;
    sequences.push_back({cap, key.curses_key});
  }
  return sequences;
}

// What the terminal told as the back end started: the image of the plot area where graphics
// asks for one and the terminal can show it (or graphics insists; else nullptr), and the bytes
// typed meanwhile. The terminal is asked only when graphics is not braille.
struct StartAnswers {
  std::unique_ptr<TerminalImage> image;
  std::string typed;
};

StartAnswers start_answers(int in_fd, int out_fd, TerminalGraphics graphics) {
  if (graphics == TerminalGraphics::kBraille) return {};
  std::optional<CellPixels> cell = window_cell_pixels(out_fd);
  const TerminalAnswers answers = ask_terminal(in_fd, out_fd, !cell.has_value());
  StartAnswers start{nullptr, answers.typed};
  if (!cell && answers.cell_width > 0) cell = CellPixels{answers.cell_width, answers.cell_height};
  if (graphics == TerminalGraphics::kAuto && !answers.sixel) return start;
  const NativePart* part = native_part();
  if (part == nullptr || part->sixel_patch == nullptr) return start;
  start.image = std::make_unique<TerminalImage>(
      *part, cell.value_or(kDefaultCellPixels),
      ImageLimit{answers.max_image_width, answers.max_image_height});
  return start;
}

}  // namespace

struct TerminalScreen::Curses {
  explicit Curses(SCREEN* s) : screen(s) {}
  ~Curses() {
    calls().set_term(screen);
    calls().endwin();
    calls().delscreen(screen);
  }
  Curses(const Curses&) = delete;
  Curses& operator=(const Curses&) = delete;
  SCREEN* screen;
};

std::unique_ptr<TerminalScreen> TerminalScreen::start(std::FILE* in, std::FILE* out,
                                                      const char* term_type,
                                                      TerminalGraphics graphics) {
  if (!isatty(fileno(in)) || !isatty(fileno(out))) return nullptr;
  if (curses_library() == nullptr) {
    std::fprintf(stderr, "vexa: the terminal screen cannot start: %s\n",
                 curses_library_error().c_str());
    return nullptr;
  }
  // The handlers go in first: curses then leaves SIGINT and SIGTERM to them.
  auto restore = std::make_unique<TerminalRestore>(fileno(out));
  SCREEN* screen = calls().newterm(term_type, out, in);
  if (screen == nullptr) return nullptr;
  auto curses = std::make_unique<Curses>(screen);
  restore->set_reset_sequences(reset_sequences());
  const CursesLibrary& c = calls();
  c.raw();
  c.noecho();
  c.nonl();
  c.keypad(window(), TRUE);
  c.meta(window(), TRUE);
  c.intrflush(window(), FALSE);
  c.leaveok(window(), TRUE);
  c.set_escdelay(kEscapeDelayMs);
  c.curs_set(0);
  write_frames_unprocessed(fileno(out));
  // Asked once the terminal is raw: the answer is then neither echoed nor held for a line end.
  StartAnswers answers = start_answers(fileno(in), fileno(out), graphics);
  // An ending signal clears the image too.
  if (answers.image) restore->set_reset_sequences(std::string(kClearScreen) + reset_sequences());
  auto started = std::unique_ptr<TerminalScreen>(new TerminalScreen(
      std::move(restore), std::move(curses), fileno(in), fileno(out), std::move(answers.image)));
  started->typed_ = std::move(answers.typed);
  started->key_sequences_ = key_sequences();
  started->starts_sequence_[static_cast<unsigned char>(kEscape)] = true;
  for (const KeySequence& key : started->key_sequences_)
    started->starts_sequence_[static_cast<unsigned char>(key.bytes.front())] = true;
  return started;
}

TerminalScreen::TerminalScreen(std::unique_ptr<TerminalRestore> restore,
                               std::unique_ptr<Curses> curses, int in_fd, int out_fd,
                               std::unique_ptr<TerminalImage> image)
    : restore_(std::move(restore)),
      curses_(std::move(curses)),
      resize_signal_(std::make_unique<TerminalResizeSignal>()),
      in_fd_(in_fd),
      out_fd_(out_fd),
      utf8_(locale_is_utf8()),
      cursor_addressing_(cursor_addressing()),
      canvas_(terminal_columns(), terminal_rows()),
      image_(std::move(image)) {}

TerminalScreen::~TerminalScreen() {
  end_console_line();
  if (image_shown_) write_all(out_fd_, kClearScreen);
  resize_signal_.reset();
  curses_.reset();
  restore_.reset();
  write_all(out_fd_, console_);
}

void TerminalScreen::console_write(std::string_view text) {
  console_ += text;
  restore_->set_console_text(console_);
}

// A console text is whole when the screen that follows it opens, or when the program ends: it
// ends its line there, so that the next text, or the shell's prompt after the program, starts
// a line of its own.
void TerminalScreen::end_console_line() {
  if (console_.empty() || console_.back() == '\n') return;
  console_ += '\n';
  restore_->set_console_text(console_);
}

int TerminalScreen::read_key() {
  if (pending_scan_code_ >= 0) {
    int code = pending_scan_code_;
    pending_scan_code_ = -1;
    return code;
  }
  for (;;) {
    if (resize_signal_->take()) {
      take_window_size();
      continue;
    }
    if (typed_from_ < typed_.size()) {
      const std::string_view bytes = std::string_view(typed_).substr(typed_from_);
      FirstKey first{static_cast<unsigned char>(bytes.front()), 1};
      // Most keys are a byte that starts no sequence, taken as it comes.
      if (starts_sequence_[static_cast<std::size_t>(first.curses_key)]) {
        // The rest of an escape sequence may be on its way: it is waited for, a little.
        if (key_may_continue(bytes, key_sequences_) && read_bytes(kEscapeDelayMs)) continue;
        first = first_key(bytes, key_sequences_);
      }
      typed_from_ += first.length;
      const DosKey dos = dos_key(first.curses_key);
      if (dos.code < 0) continue;
      pending_scan_code_ = dos.second;
      return dos.code;
    }
    // Keys typed ahead (a paste, or keys faster than the screen) came in the same read, and are
    // all taken before the screen is shown again: the frame then shows them at once.
    show();
    if (!read_bytes(-1)) {
      if (errno == EINTR) continue;
      return kEndOfInput;  // end of input, or the terminal has hung up
    }
  }
}

// Every byte waiting, in one read, once one has come within wait_ms (-1: however long it takes).
// False with errno EINTR where a signal came first, else at the end of input or of the time.
bool TerminalScreen::read_bytes(int wait_ms) {
  if (typed_from_ == typed_.size()) {
    typed_.clear();
    typed_from_ = 0;
  }
  if (wait_ms >= 0) {
    pollfd ready{in_fd_, POLLIN, 0};
    if (poll(&ready, 1, wait_ms) <= 0) return false;
  }
  char buffer[kReadBytes];
  errno = 0;
  const ssize_t n = read(in_fd_, buffer, sizeof buffer);
  if (n <= 0) return false;
  typed_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// Curses takes the window's new size, and the screen is drawn again at it. A signal that came
// for a new cell size alone (a font change) draws it again too.
void TerminalScreen::take_window_size() {
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != terminal_rows() || size.ws_col != terminal_columns())) {
    calls().resizeterm(size.ws_row, size.ws_col);
  }
  resized();
}

void TerminalScreen::bell() {
  calls().beep();
}

void TerminalScreen::text_clear(int top, int left, int bottom, int right) {
  graphics_ = false;
  text_changed_ = true;
  text_page_.clear(top, left, bottom, right);
}

void TerminalScreen::text_write(int row, int col, std::string_view characters) {
  graphics_ = false;
  text_changed_ = true;
  text_page_.write(row, col, characters);
}

// The cells the 90-column class wants: its 89 character positions across, and the rows that
// give each of its text lines a row of its own.
constexpr int kNinetyColumnColumns = 89;
constexpr int kNinetyColumnRows = 44;

bool TerminalScreen::ninety_columns_fit() const {
  return terminal_columns() >= kNinetyColumnColumns && terminal_rows() >= kNinetyColumnRows;
}

void TerminalScreen::open() {
  end_console_line();
  picture_.open();
  graphics_ = true;
  blank_terminal();
  canvas_.resize(terminal_columns(), terminal_rows());
  if (image_) image_->resize(terminal_columns(), terminal_rows(), picture_.metrics());
}

void TerminalScreen::close() {
  show();
  picture_.close();
}

void TerminalScreen::clear() {
  picture_.clear();
  canvas_.clear();
  if (image_) image_->mark_all();
}

void TerminalScreen::polyline(std::span<const NormalisedPoint> points) {
  if (points.empty()) return;
  picture_.polyline(points);
  draw_last_item();
}

void TerminalScreen::text(NormalisedPoint at, std::string_view characters) {
  if (characters.empty()) return;
  picture_.text(at, characters);
  draw_last_item();
}

void TerminalScreen::fill(std::span<const NormalisedPoint> corners, int interior) {
  if (picture_.fill(corners, interior)) draw_last_item();
}

// The call just added is the picture's last item: pruning only drops items before it.
void TerminalScreen::draw_last_item() {
  const PictureItem& item = picture_.picture().last();
  canvas_.draw(item, picture_.metrics());
  if (image_) image_->mark(item, picture_.metrics());
}

void TerminalScreen::resized() {
  // Curses repaints after a resize at its next refresh: that refresh comes now, before the
  // canvas is written, and not at the next key read, after it.
  blank_terminal();
  cursor_sequences_.clear();
  canvas_.resize(terminal_columns(), terminal_rows());
  canvas_.draw_picture(picture_.picture(), picture_.metrics());
  text_changed_ = true;
  if (image_) {
    // A terminal that says its size in pixels tells its cell anew: a resize may change the font.
    if (std::optional<CellPixels> cell = window_cell_pixels(out_fd_)) image_->set_cell(*cell);
    image_->resize(terminal_columns(), terminal_rows(), picture_.metrics());
  }
}

void TerminalScreen::show() {
  if (graphics_) {
    show_canvas();
  } else {
    show_text_page();
  }
}

// The cells that show something else now, as one write: each run of them after the cursor
// addressing of its first. The last cell of the last row is left alone, where writing could
// scroll the terminal.
void TerminalScreen::show_canvas() {
  // Cells outside the window (it shrank since the canvas was sized) are not written.
  const int rows = std::min(canvas_.rows(), terminal_rows());
  const int columns = std::min(canvas_.columns(), terminal_columns());
  frame_.clear();
  // The image's rows show the image, not the cells.
  const int image_rows = image_ ? std::min(image_->last_row() + 1, rows) : 0;
  if (image_) show_image(image_rows);
  int next_row = -1;
  int next_column = -1;
  for (int r = 0; r < rows; ++r) {
    if (!canvas_.row_changed(r)) continue;
    canvas_.mark_row_shown(r);
    for (int c = 0; c < columns; ++c) {
      const CanvasCell& cell = canvas_.cell(c, r);
      if (!cell.changed) continue;
      const bool same = cell_look(cell) == cell.shown || r < image_rows;
      canvas_.mark_shown(c, r);
      if (same || cursor_addressing_.empty() || (r == rows - 1 && c == columns - 1)) continue;
      if (r != next_row || c != next_column) frame_ += cursor_to(r, c);
      append_cell_text(frame_, cell, utf8_);
      next_row = r;
      next_column = c + 1;
    }
  }
  if (!frame_.empty()) write_all(out_fd_, frame_);
}

// The cells of the marked rows of the image that changed, each tile's placed at its first cell.
// Rows past the window (it shrank since the image was laid out) wait for the resize that
// follows.
void TerminalScreen::show_image(int rows) {
  std::optional<CellRows> marked = image_->take_marked();
  if (!marked || cursor_addressing_.empty()) return;
  marked->last = std::min(marked->last, rows - 1);
  if (marked->first > marked->last) return;
  const CellPixels cell = image_->cell();
  for (const ImageTile& tile : image_->tiles(*marked)) {
    const SixelPatch patch = image_->image(picture_.picture(), picture_.glyph_metrics(), tile);
    if (patch.bytes.empty()) continue;
    frame_ += cursor_to(patch.top_px / cell.height, patch.left_px / cell.width);
    frame_ += patch.bytes;
    image_shown_ = true;
  }
}

// The terminal type's addressing of a cell, kept for the size: working it out is most of the
// cost of writing a frame.
const std::string& TerminalScreen::cursor_to(int row, int column) {
  const std::size_t columns = static_cast<std::size_t>(canvas_.columns());
  const std::size_t size = static_cast<std::size_t>(canvas_.rows()) * columns;
  if (cursor_sequences_.size() != size) cursor_sequences_.assign(size, {});
  std::string& sequence =
      cursor_sequences_[static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column)];
  if (sequence.empty()) {
    const char* cup = calls().tiparm(cursor_addressing_.c_str(), row, column);
    if (cup != nullptr) sequence = cup;
  }
  return sequence;
}

void TerminalScreen::show_text_page() {
  if (!text_changed_) return;
  text_changed_ = false;
  // The graphics screen may be on the terminal, written past curses: all is painted again.
  calls().clearok(*calls().current_screen, TRUE);
  calls().werase(window());
  const int first = TextPage::first_shown_row(terminal_rows());
  int columns = std::min(TextPage::kColumns, terminal_columns());
  for (int r = first; r < TextPage::kRows; ++r) {
    for (int c = 0; c < columns; ++c) {
      char ch = text_page_.row(r)[static_cast<std::size_t>(c)];
      put_character(r - first, c, shown_character(ch));
    }
  }
  calls().wrefresh(window());
}

}  // namespace platform
