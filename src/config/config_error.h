#pragma once
// The ways CONFIG ends early. Helpers only throw; main catches and ends the program.

#include <string>
#include <string_view>
#include <utility>

namespace vexa::config {

/// A failure: its message is shown with the bell, assign.sys is deleted, the status is 1.
class ConfigFailure {
 public:
  /// A failure with the given message.
  explicit ConfigFailure(std::string message) : message_(std::move(message)) {}
  /// The message shown to the user.
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

/// Standard input ended before a valid answer came.
struct InputEnded {};

/// What CONFIG shows when standard input ends before a valid answer.
inline constexpr std::string_view kInputEndedText =
    "CONFIG: input ended before an answer was given\n";

/// Ends CONFIG with the given failure message (throws ConfigFailure).
[[noreturn]] void config_error(std::string_view message);

/// Shows a failure ("\n\a" and its message), deletes assign.sys and returns the status 1.
int report_failure(const ConfigFailure& failure);

}  // namespace vexa::config
