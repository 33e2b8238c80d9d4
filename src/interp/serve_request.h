#pragma once
// The request lines of the machine interface (--serve): a line that starts with '{' (no
// statement does) is a JSON object asking for something, today only the screen's picture:
// {"picture":"png"} or {"picture":"svg"}. A line that is no such object is answered with why.

#include <string>
#include <string_view>

namespace vexa {

/// Whether line is a request line: its first byte other than a space is '{'.
bool is_request_line(std::string_view line);

/// A request as read: the picture format asked for ("png" or "svg"), or why it was refused.
struct ServeRequest {
  std::string picture;  ///< "" when refused
  std::string error;    ///< "" when read
};

/// Reads a request line.
ServeRequest read_request(std::string_view line);

}  // namespace vexa
