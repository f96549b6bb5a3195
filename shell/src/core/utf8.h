// UTF-8 helpers for text that comes from outside (engine output, /proc files).
#pragma once

#include <string>
#include <string_view>

namespace orvia {

// Decodes `bytes` as UTF-8, replacing each invalid sequence (its longest valid-looking
// prefix, or one byte) with U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// True when the byte at `index` of valid UTF-8 text starts a character (or is the end).
inline bool is_char_boundary(std::string_view text, std::size_t index) {
  return index >= text.size() || (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80;
}

// The longest prefix of `text` of at most `limit` bytes that does not end inside a UTF-8
// character: `limit` moved back over at most three continuation bytes, and a limit at the
// text's end moved back to where an incomplete last character begins. Text that is not UTF-8
// there is cut at `limit`.
std::size_t utf8_cut(std::string_view text, std::size_t limit);

// `text` without white space (ASCII and Unicode spaces that engines print) at the end / both ends.
std::string_view trim_end(std::string_view text);
std::string_view trim(std::string_view text);

}  // namespace orvia
