#pragma once
// The objects the machine interface (--serve) writes, one JSON object a line: the first, which
// names the interface's version; one for each statement (its StatementRecord); one for each
// request line. Strings are written byte for byte: a quote and a backslash escaped with a
// backslash, control bytes and bytes from 128 up as \u00XX escapes of the byte's value, so that
// every line is valid JSON (and ASCII) whatever the input held; numbers in their shortest
// form that reads back as the same double.

#include <string>
#include <string_view>

#include "interp/statement_record.h"

namespace vexa {

/// The version of the machine interface: raised when an object changes meaning.
inline constexpr int kServeVersion = 1;

/// The first object: {"version":1,"program":"vexa 1.2.3"}.
std::string version_object();

/// A statement's object, from its record.
std::string statement_object(const StatementRecord& record);

/// A request's answer: done with the picture's format and its bytes in base64.
std::string picture_object(int line, std::string_view text, std::string_view format,
                           std::string_view bytes);

/// A request's answer: an error, with why.
std::string request_error_object(int line, std::string_view text, std::string_view message);

/// text as a JSON string, quotes included.
std::string json_string(std::string_view text);

/// value as a JSON number (finite values only reach here).
std::string json_number(double value);

/// bytes in base64 (RFC 4648, with padding).
std::string base64(std::string_view bytes);

}  // namespace vexa
