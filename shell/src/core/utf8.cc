#include "core/utf8.h"

#include <algorithm>

namespace orvia {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid sequence starting at `i`, or 0 with `invalid_len` set to the number of
// bytes that one replacement character stands for.
std::size_t valid_sequence(std::string_view s, std::size_t i, std::size_t& invalid_len) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  invalid_len = 1;
  if (b0 < 0x80) return 1;
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < need; ++k) {
    if (i + k >= s.size()) {
      invalid_len = k;
      return 0;
    }
    const unsigned char b = byte(i + k);
    const bool fits = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
    if (!fits) {
      invalid_len = k;
      return 0;
    }
  }
  return need;
}

// The length of the character that `lead` begins (1 for a byte that begins none).
std::size_t lead_length(char lead) {
  const auto b = static_cast<unsigned char>(lead);
  if (b >= 0xF0 && b <= 0xF7) return 4;
  if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

bool is_space_at_end(std::string_view t, std::size_t& len) {
  if (t.empty()) return false;
  const auto last = static_cast<unsigned char>(t.back());
  if (last == ' ' || (last >= '\t' && last <= '\r')) {
    len = 1;
    return true;
  }
  // U+0085, U+00A0 and the common Unicode spaces U+2000..U+200A, U+2028/9, U+202F, U+205F, U+3000.
  if (t.size() >= 2 && static_cast<unsigned char>(t[t.size() - 2]) == 0xC2 &&
      (last == 0x85 || last == 0xA0)) {
    len = 2;
    return true;
  }
  if (t.size() >= 3) {
    const auto a = static_cast<unsigned char>(t[t.size() - 3]);
    const auto b = static_cast<unsigned char>(t[t.size() - 2]);
    if ((a == 0xE2 && b == 0x80 &&
         (last <= 0x8A || last == 0xA8 || last == 0xA9 || last == 0xAF)) ||
        (a == 0xE2 && b == 0x81 && last == 0x9F) || (a == 0xE3 && b == 0x80 && last == 0x80) ||
        (a == 0xE1 && b == 0x9A && last == 0x80)) {
      len = 3;
      return true;
    }
  }
  return false;
}

bool is_space_at_start(std::string_view t, std::size_t& len) {
  if (t.empty()) return false;
  const auto first = static_cast<unsigned char>(t.front());
  if (first == ' ' || (first >= '\t' && first <= '\r')) {
    len = 1;
    return true;
  }
  for (std::size_t n = 2; n <= 3 && n <= t.size(); ++n) {
    std::size_t l;
    if (is_space_at_end(t.substr(0, n), l) && l == n) {
      len = n;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t invalid_len;
    const std::size_t n = valid_sequence(bytes, i, invalid_len);
    if (n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      out.append(kReplacement);
      i += invalid_len;
    }
  }
  return out;
}

std::string_view trim_end(std::string_view text) {
  std::size_t len;
  while (is_space_at_end(text, len)) text.remove_suffix(len);
  return text;
}

std::string_view trim(std::string_view text) {
  std::size_t len;
  while (is_space_at_start(text, len)) text.remove_prefix(len);
  return trim_end(text);
}

std::size_t utf8_cut(std::string_view text, std::size_t limit) {
  limit = std::min(limit, text.size());
  if (limit < text.size() && is_char_boundary(text, limit)) return limit;
  // The character before the limit, found by its lead byte: it either ends at the limit
  // (also at the text's end) or runs past it and is left out whole.
  for (std::size_t back = 1; back <= 4 && back <= limit; ++back) {
    const std::size_t start = limit - back;
    if (is_char_boundary(text, start)) return lead_length(text[start]) <= back ? limit : start;
  }
  return limit;
}

}  // namespace orvia
