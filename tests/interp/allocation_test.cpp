// A statement that succeeds allocates nothing between the line read and the plot: every array,
// buffer and table is fixed storage, and the headless screen's picture reuses its slots.
// Counted with a replaced global operator new.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

#include "display/gsx_binding.h"
#include "display/screen_layout.h"
#include "interp/main_loop.h"
#include "interp_fixture.h"
#include "platform/gsx/gsx.h"
#include "platform/pc/keyboard.h"
#include "platform/screen_backend.h"
#include "platform/trace.h"
#include "support/scoped_settings.h"
#include "support/temp_dir.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace vexa::test {
namespace {

// A screen that draws nothing: what is counted is the statement path of the program and the
// graphics layer, not what a back end keeps for its own drawing.

class AllocationTest : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    directory_.emplace("vexa-alloc");
    write_file(directory_->file("ASSIGN.SYS"), "01 IBMHERP3.SYS\r\n:EOA");
    directory_->enter();
    settings_.emplace([](platform::Settings& s) {
      s.trace = {};
      s.screen = {"headless", "GSX_SCREEN"};
    });
    platform::reset_trace();
    platform::reset_screen_backend();
    start_graphics();
  }
  void TearDown() override {
    close_workstation();
    platform::gsx_unload();
    platform::reset_screen_backend();
    settings_.reset();
    directory_.reset();
    InterpTest::TearDown();
  }

 private:
  std::optional<TempDir> directory_;
  std::optional<ScopedSettings> settings_;
};

TEST_F(AllocationTest, SucceedingStatementsAllocateNothing) {
  const char* statements[] = {"A=SINX",      "C=FT(A*SINX)",         "IC",
                              "COMPLEX OFF", "B=A CONV GAUSS",       "C=AMP(B)",
                              "COMPLEX OFF", "B=SMOOTH DERIV A+2.5", "A=B**2-1/(C+3)",
                              "IB=INTEG X"};
  ASSERT_FALSE(platform::trace_enabled());
  // The first pass lets the reused buffers of the graphics layer and the slots of the screen's
  // picture come into being; the second is counted.
  constexpr int kPasses = 2;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (const char* line : statements) {
      SCOPED_TRACE(line);
      std::snprintf(workspace.statement_buffer, sizeof workspace.statement_buffer, "%s", line);
      workspace.constant_table.in_use.fill(0);
      workspace.array_stack.in_use.fill(0);
      const long before = allocations.load();
      try {
        tokenize_line(workspace.statement_buffer, workspace.token_list);
        run_statement(workspace.token_list);
        plot_statement_result();
      } catch (const StatementAbort& abort) {
        // COMPLEX OFF is a command: it ends the statement; the others complete.
        EXPECT_EQ(abort.message, nullptr) << abort.message;
      }
      if (pass == kPasses - 1) {
        EXPECT_EQ(allocations.load() - before, 0);
      }
    }
  }
}

}  // namespace
}  // namespace vexa::test
