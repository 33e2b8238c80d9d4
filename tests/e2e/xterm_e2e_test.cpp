// VEXA in Debian's xterm with its VT340 emulation (`xterm -ti vt340`, which answers the device
// attributes request with 4: it shows sixel images), under Xvfb: keys typed with xdotool, the
// window read with xwd. The plot area is an image; its lit pixels are checked against the
// trace's polylines, scaled to the terminal's size in pixels here, by the test's own formula.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/vexa_session.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

using namespace std::chrono_literals;

constexpr int kColumns = 89;
constexpr int kRows = 44;

bool installed(const char* path) {
  return access(path, X_OK) == 0;
}

// A program run in the background in a process group of its own, ended with the group.
class Background {
 public:
  Background(std::vector<std::string> argv, const std::string& directory,
             const std::vector<std::string>& env) {
    pid_ = fork();
    if (pid_ != 0) return;
    setpgid(0, 0);
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    unsetenv("TMUX");
    unsetenv("STY");
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // Asked to end first, so that Xvfb takes its socket and lock file away with it.
  ~Background() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    for (auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(10ms)) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    }
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

 private:
  pid_t pid_ = -1;
};

// An X server of its own: Xvfb picks a free display and writes its number to a pipe.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    server_ = std::make_unique<Background>(
        std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                 "0", "1600x1200x24", "-nolisten", "tcp"},
        "", std::vector<std::string>{});
    close(fds[1]);
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  const std::string& display() const { return display_; }

 private:
  std::unique_ptr<Background> server_;
  std::string display_;
};

// A screenshot: the window's pixels as grey levels, row by row.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> grey;
  bool lit(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           grey[static_cast<std::size_t>(y * width + x)] > 128;
  }
};

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Reads an XWD file of a 24-bit true-colour window (32 bits a pixel).
Screenshot read_xwd(const std::string& bytes) {
  Screenshot shot;
  if (bytes.size() < 100) return shot;
  const std::uint32_t header = big_endian(bytes, 0);
  const std::uint32_t width = big_endian(bytes, 16);
  const std::uint32_t height = big_endian(bytes, 20);
  const std::uint32_t byte_order = big_endian(bytes, 28);
  const std::uint32_t bits_per_pixel = big_endian(bytes, 44);
  const std::uint32_t bytes_per_line = big_endian(bytes, 48);
  const std::uint32_t colours = big_endian(bytes, 76);
  const std::size_t pixels = header + colours * 12;
  if (bits_per_pixel != 32 || pixels + std::size_t{bytes_per_line} * height > bytes.size()) {
    return shot;
  }
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = pixels + std::size_t{y} * bytes_per_line + std::size_t{x} * 4;
      // The green channel stands for the grey: the screen is black and white.
      shot.grey.push_back(static_cast<std::uint8_t>(bytes[at + (byte_order == 0 ? 1 : 2)]));
    }
  }
  return shot;
}

// The drawing calls of the trace since the screen was last cleared.
struct TracedPicture {
  std::vector<std::vector<std::pair<int, int>>> lines;  // each polyline's points
  std::vector<std::size_t> line_order;                  // its place among all the calls
  std::vector<std::array<int, 4>> fills;                // left, bottom, right, top
  std::vector<std::size_t> fill_order;
  std::vector<std::array<int, 3>> texts;  // x, y, characters
};

std::vector<std::pair<int, int>> points_of(const std::string& text) {
  std::vector<std::pair<int, int>> points;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    const std::size_t comma = word.find(',');
    if (comma != std::string::npos) {
      points.emplace_back(std::stoi(word.substr(0, comma)), std::stoi(word.substr(comma + 1)));
    }
  }
  return points;
}

TracedPicture traced_picture(const std::string& trace) {
  TracedPicture picture;
  std::istringstream in(trace);
  std::size_t order = 0;
  for (std::string line; std::getline(in, line); ++order) {
    if (line == "clear" || line.starts_with("open ")) picture = {};
    if (line.starts_with("pline ")) {
      picture.lines.push_back(points_of(line.substr(6)));
      picture.line_order.push_back(order);
    } else if (line.starts_with("fill ")) {
      auto corners = points_of(line.substr(5));
      std::array<int, 4> box{1 << 30, 1 << 30, -1, -1};
      for (auto [x, y] : corners) {
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
      }
      picture.fills.push_back(box);
      picture.fill_order.push_back(order);
    } else if (line.starts_with("text ")) {
      const std::size_t quote = line.find('"');
      auto at = points_of(line.substr(5, quote - 5));
      if (!at.empty()) {
        picture.texts.push_back(
            {at[0].first, at[0].second, static_cast<int>(line.size() - quote - 2)});
      }
    }
  }
  return picture;
}

// Whether a later fill covers the whole polyline (the display erased it).
bool erased(const TracedPicture& p, std::size_t line) {
  for (std::size_t f = 0; f < p.fills.size(); ++f) {
    if (p.fill_order[f] < p.line_order[line]) continue;
    bool inside = true;
    for (auto [x, y] : p.lines[line]) {
      inside = inside && x >= p.fills[f][0] && x <= p.fills[f][2] && y >= p.fills[f][1] &&
               y <= p.fills[f][3];
    }
    if (inside) return true;
  }
  return false;
}

double distance_to_segment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax;
  const double dy = by - ay;
  const double length = dx * dx + dy * dy;
  const double t =
      length > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0) : 0;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The terminal's cells as pixels: a screen of columns x rows cells of cell_width x cell_height,
// of which the drawing takes the first used columns.
struct PixelScale {
  int used_width;
  int height;
  double x(int nx) const { return nx * static_cast<double>(used_width) / 32768; }
  double y(int ny) const { return (32767 - ny) * static_cast<double>(height) / 32768; }
};

// The plot area's pixel rows: above the upper separator of the 90-column class (y 3900).
constexpr int kUpperSeparatorY = 3900;
// The 90-column class's character cell, for the boxes of texts.
constexpr int kCharWidth = 370;
constexpr int kLineHeight = 750;
constexpr double kNear = 2.0;

// What of the screenshot's plot area is not where the picture puts it: a lit pixel away from
// every line and text, or a point of a line shown (not erased) with no lit pixel near it. ""
// when nothing is.
std::string misplaced(const Screenshot& shot, const TracedPicture& p, PixelScale scale) {
  std::vector<std::array<double, 4>> segments;
  std::vector<std::pair<double, double>> points;
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const auto& line = p.lines[i];
    for (std::size_t k = 0; k < line.size(); ++k) {
      const std::size_t from = k > 0 ? k - 1 : 0;
      segments.push_back({scale.x(line[from].first), scale.y(line[from].second),
                          scale.x(line[k].first), scale.y(line[k].second)});
      if (!erased(p, i)) points.emplace_back(scale.x(line[k].first), scale.y(line[k].second));
    }
  }
  const auto in_text = [&](double x, double y) {
    for (const auto& t : p.texts) {
      if (x >= scale.x(t[0] - kCharWidth) && x <= scale.x(t[0] + (t[2] + 1) * kCharWidth) &&
          y <= scale.y(t[1] - kLineHeight / 4) && y >= scale.y(t[1] + kLineHeight * 5 / 4)) {
        return true;
      }
    }
    return false;
  };
  const int bottom = static_cast<int>(scale.y(kUpperSeparatorY)) - 3;
  std::ostringstream out;
  int stray = 0;
  for (int y = 0; y < bottom; ++y) {
    for (int x = 0; x < scale.used_width; ++x) {
      if (!shot.lit(x, y) || in_text(x, y)) continue;
      bool near = false;
      for (const auto& s : segments) {
        if (distance_to_segment(x, y, s[0], s[1], s[2], s[3]) <= kNear) {
          near = true;
          break;
        }
      }
      if (!near && stray++ < 5)
        out << "lit pixel away from every line at " << x << "," << y << "\n";
    }
  }
  int missing = 0;
  for (auto [x, y] : points) {
    if (y >= bottom) continue;
    bool found = false;
    for (int dy = -2; dy <= 2 && !found; ++dy) {
      for (int dx = -2; dx <= 2 && !found; ++dx) {
        found =
            shot.lit(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy);
      }
    }
    if (!found && missing++ < 5)
      out << "no lit pixel near the line's point " << x << "," << y << "\n";
  }
  if (stray > 0 || missing > 0) {
    out << stray << " stray pixels, " << missing << " points unlit of " << points.size();
  }
  return out.str();
}

class XtermTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool :
         {"/usr/bin/Xvfb", "/usr/bin/xterm", "/usr/bin/xwd", "/usr/bin/xdotool"}) {
      if (!installed(tool))
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh --test)";
    }
    ASSERT_FALSE(x_.display().empty());
    const std::string script =
        "stty -g > before.txt; \"$VEXA\"; echo $? > status.txt; stty -g > after.txt; "
        "exec sleep 600";
    xterm_ = std::make_unique<Background>(
        std::vector<std::string>{"/usr/bin/xterm", "-ti", "vt340", "-b", "0", "-fa",
                                 "DejaVu Sans Mono", "-fs", "10", "-geometry",
                                 std::to_string(kColumns) + "x" + std::to_string(kRows) + "+0+0",
                                 "-e", "/bin/sh", "-c", script},
        session_.directory(),
        std::vector<std::string>{"DISPLAY=" + x_.display(), "VEXA=" + build_path("vexa"),
                                 "GSX_TRACE=" + session_.path("trace.txt"),
                                 "XDG_CONFIG_HOME=" + session_.path("config"), "LANG=C.UTF-8"});
    window_ = tool("/usr/bin/xdotool", {"search", "--sync", "--onlyvisible", "--class", "xterm"});
    window_ = window_.substr(0, window_.find('\n'));
    ASSERT_FALSE(window_.empty());
    tool("/usr/bin/xdotool", {"windowfocus", "--sync", window_});
  }

  std::string tool(const std::string& path, std::vector<std::string> args) {
    RunOptions options;
    options.env = {{"DISPLAY", x_.display()}};
    options.args = std::move(args);
    options.timeout_seconds = 20;
    return run_program(path, options).out;
  }
  void type(const std::string& text) { tool("/usr/bin/xdotool", {"type", "--delay", "5", text}); }
  void enter() { tool("/usr/bin/xdotool", {"key", "Return"}); }
  Screenshot screenshot() {
    return read_xwd(tool("/usr/bin/xwd", {"-id", window_, "-nobdrs", "-silent"}));
  }
  std::string trace() const { return read_file(session_.path("trace.txt")); }
  // Waits until test holds, for up to 10 seconds.
  static bool wait_for(const std::function<bool()>& test) {
    for (auto end = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < end;) {
      if (test()) return true;
      std::this_thread::sleep_for(50ms);
    }
    return test();
  }
  // Types the statement, and waits for the prompt that follows it.
  void statement(const std::string& text) {
    const std::size_t enters = count_enters();
    type(text);
    enter();
    ASSERT_TRUE(wait_for([&] { return count_enters() > enters && trace().ends_with("\n"); }));
  }
  std::size_t count_enters() const {
    const std::string t = trace();
    std::size_t n = 0;
    for (std::size_t at = 0; (at = t.find("key 13\n", at)) != std::string::npos; ++at) ++n;
    return n;
  }
  // Waits until the screenshot of the plot area matches the trace at the cells' size; the last
  // difference found when it does not.
  std::string plot_area_mismatch(int columns, int rows) {
    std::string problem;
    wait_for([&] {
      const Screenshot shot = screenshot();
      if (shot.width == 0 || shot.width % columns != 0 || shot.height % rows != 0) {
        problem = "window of " + std::to_string(shot.width) + " x " + std::to_string(shot.height);
        return false;
      }
      const int cell_width = shot.width / columns;
      const int used = columns >= kColumns ? columns / kColumns * kColumns : columns;
      problem = misplaced(shot, traced_picture(trace()), {used * cell_width, shot.height});
      return problem.empty();
    });
    return problem;
  }

  VexaSession session_{kHerculesAssign};
  XServer x_;
  std::unique_ptr<Background> xterm_;
  std::string window_;
};

TEST_F(XtermTest, PlotAreaIsAnImageOfTheTraceRedrawnOnResizeAndGoneAtExit) {
  ASSERT_TRUE(wait_for([&] { return trace().find("vtext") != std::string::npos; }));
  for (int i = 0; i < 3; ++i) enter();
  ASSERT_TRUE(wait_for([&] { return trace().find("open 1") != std::string::npos; }));
  statement("A=SINX");
  statement("B=COSX");
  statement("C=A*B*2.5+0.125");
  EXPECT_EQ(plot_area_mismatch(kColumns, kRows), "");

  // A resize draws the image again at the new size. At 178 columns the drawing takes them all
  // (two cells a character), wider than the 1000 pixels xterm shows of one image: it goes in
  // tiles xterm shows.
  const Screenshot before = screenshot();
  const int cell_width = before.width / kColumns;
  const int cell_height = before.height / kRows;
  ASSERT_GT(178 * cell_width, 1000);
  tool("/usr/bin/xdotool",
       {"windowsize", window_, std::to_string(178 * cell_width), std::to_string(50 * cell_height)});
  EXPECT_EQ(plot_area_mismatch(178, 50), "");

  type("EXIT");
  enter();
  ASSERT_TRUE(wait_for([&] { return !read_file(session_.path("after.txt")).empty(); }));
  EXPECT_EQ(read_file(session_.path("status.txt")), "0\n");
  EXPECT_EQ(read_file(session_.path("after.txt")), read_file(session_.path("before.txt")));
  // xterm's own background is white: no dark image is left on it.
  std::string dark;
  EXPECT_TRUE(wait_for([&] {
    const Screenshot after = screenshot();
    std::size_t black = 0;
    for (std::uint8_t g : after.grey) black += g < 128;
    dark = std::to_string(black) + " dark pixels of " + std::to_string(after.grey.size());
    return !after.grey.empty() && black < after.grey.size() / 20;
  })) << dark;
}

}  // namespace
}  // namespace vexa::test
