#pragma once
// vexa --keywords: every keyword of the keyword table, one a line, each with the line of the help
// text that names it, for a program that offers VEXA's words (a notebook kernel's completion and
// inspection).

#include <string>

namespace vexa {

/// The listing: "KEYWORD<TAB>HELP LINE" a line, in the keyword table's order, the help line
/// being the first of the help text that holds the keyword as a word ("" for none). The help
/// text is read from the vexa.dat a run would use; when none can be read, "" with error set.
std::string keyword_listing(std::string& error);

}  // namespace vexa
