#include "interp/tokenizer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "interp/errors.h"
#include "interp/keyword_table.h"

namespace vexa {
namespace {

bool is_upper(char ch) {
  return ch >= 'A' && ch <= 'Z';
}
bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}
bool is_blank(char ch) {
  return ch == ' ' || (ch >= '\t' && ch <= '\r');
}
bool is_punctuation(char ch) {
  return ch >= 33 && ch <= 126 && !is_upper(ch) && !is_digit(ch) && !(ch >= 'a' && ch <= 'z');
}
bool is_single_operator(char ch) {
  return std::strchr("+-/=()", ch) != nullptr;
}

// Appends to a word; the line editor's 40-character limit keeps words far below the buffer.
void append(char (&word)[kTextBufferSize], int& length, char ch) {
  if (length < kTextBufferSize - 1) word[length++] = ch;
  word[length] = 0;
}

// The value of a number word: its longest prefix of digits, optionally a point and digits.
double literal_value(const char* word) {
  std::size_t length = 0;
  while (is_digit(word[length])) ++length;
  if (word[length] == '.') {
    ++length;
    while (is_digit(word[length])) ++length;
  }
  double value = 0.0;
#ifdef __EMSCRIPTEN__
  // The browser edition's C++ library has no from_chars for double. strtod reads the same
  // digits, the numeric locale being "C"; it stops at the copy's end, and a lone point gives 0.0.
  char digits[kTextBufferSize];
  std::memcpy(digits, word, length);
  digits[length] = 0;
  value = std::strtod(digits, nullptr);
#else
  std::from_chars(word, word + length, value);  // a lone point converts nothing: 0.0
#endif
  return value;
}

TokenCode take_literal_slot(const char* word) {
  ConstantTable& table = workspace.constant_table;
  for (int j = 0; j < kSlots; ++j) {
    if (table.in_use[j] == 0) {
      table.in_use[j] = kInUse;
      table.value[j] = literal_value(word);
      return literal_code(j);
    }
  }
  fail_statement("EXPRESSION TOO COMPLEX");
}

// The keyword table indexed by a hash of the text, so that a word is compared with one row or
// two rather than with each in turn; the texts are distinct, so the row found is the one a scan
// of the table would find.
constexpr std::size_t kIndexSlots = 512;  // a power of two, several times the rows
static_assert(kIndexSlots >= 2 * kKeywordTable.size());

constexpr std::uint32_t kHashStart = 2166136261u;  // FNV-1a
constexpr std::uint32_t kHashFactor = 16777619u;

constexpr std::uint32_t text_hash(std::string_view text) {
  std::uint32_t hash = kHashStart;
  for (char ch : text) hash = (hash ^ static_cast<unsigned char>(ch)) * kHashFactor;
  return hash;
}

/// Rows of the keyword table by slot; -1 marks an empty slot.
using KeywordIndex = std::array<std::int16_t, kIndexSlots>;

constexpr KeywordIndex make_keyword_index() {
  KeywordIndex index{};
  index.fill(-1);
  for (std::size_t row = 0; row < kKeywordTable.size(); ++row) {
    std::size_t slot = text_hash(kKeywordTable[row].text) % kIndexSlots;
    while (index[slot] != -1) slot = (slot + 1) % kIndexSlots;
    index[slot] = static_cast<std::int16_t>(row);
  }
  return index;
}

constexpr KeywordIndex kKeywordIndex = make_keyword_index();

/// The row of the keyword table whose text is word, or nullptr.
const Keyword* find_keyword(const char* word) {
  // The hash and the length in one pass over the word.
  std::uint32_t hash = kHashStart;
  std::size_t length = 0;
  for (; word[length] != 0; ++length) {
    hash = (hash ^ static_cast<unsigned char>(word[length])) * kHashFactor;
  }
  const std::string_view text(word, length);
  for (std::size_t slot = hash % kIndexSlots; kKeywordIndex[slot] != -1;
       slot = (slot + 1) % kIndexSlots) {
    const Keyword& row = kKeywordTable[static_cast<std::size_t>(kKeywordIndex[slot])];
    if (row.text == text) return &row;
  }
  return nullptr;
}

}  // namespace

WordKind scan_word(char (&word)[kTextBufferSize], const char* text) {
  auto& pos = workspace.text_pos;
  WordKind kind = WordKind::none;
  int length = 0;
  word[0] = 0;
  for (;;) {
    const char ch = text[pos++];
    if (ch == 0) {
      --pos;
      return kind;
    }
    if (is_upper(ch)) {
      if (kind == WordKind::number || kind == WordKind::blanks) break;
      append(word, length, ch);
      kind = WordKind::name;
    } else if (is_digit(ch)) {
      if (kind == WordKind::blanks) break;
      append(word, length, ch);
      if (kind == WordKind::none) kind = WordKind::number;
    } else if (ch == '.') {
      if (kind == WordKind::blanks) fail_statement("ILLEGAL PUNCTUATION");
      append(word, length, ch);
      if (kind == WordKind::none) kind = WordKind::number;
    } else if (is_punctuation(ch)) {
      if (kind != WordKind::none) break;
      if (ch == '*') {
        append(word, length, ch);
        if (text[pos] == '*') append(word, length, text[pos++]);
        return WordKind::punctuation;
      }
      if (!is_single_operator(ch)) fail_statement("ILLEGAL PUNCTUATION");
      append(word, length, ch);
      return WordKind::punctuation;
    } else if (is_blank(ch)) {
      if (kind == WordKind::name || kind == WordKind::number) break;
      append(word, length, ch);
      kind = WordKind::blanks;
    } else {
      fail_statement("ILLEGAL CHAR");
    }
  }
  --pos;  // the character starts the next word
  return kind;
}

TokenCode lookup_keyword(const char* word, WordKind kind) {
  if (const Keyword* row = find_keyword(word)) return row->code;
  if (kind != WordKind::number) return -1;
  return take_literal_slot(word);
}

void tokenize_line(const char* text, TokenList& list) {
  workspace.text_pos = 0;
  auto& pos = workspace.token_pos;
  pos = 1;
  while (text[workspace.text_pos] != 0) {
    const WordKind kind = scan_word(workspace.word_buffer, text);
    if (kind == WordKind::blanks) continue;
    const TokenCode c = lookup_keyword(workspace.word_buffer, kind);
    if (c == -1) fail_statement("FUNCTION NOT FOUND");
    // A 40-character line gives at most 43 entries; the guard keeps longer text in bounds.
    if (pos >= kTokenListSize - 2) fail_statement("EXPRESSION TOO COMPLEX");
    list[pos++] = c;
  }
  list[pos++] = code::kMarker;
  list[pos++] = code::kEnd;
  if (list[1] == code::kMarker) notice_statement("EMPTY string");
}

}  // namespace vexa
