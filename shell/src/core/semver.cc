/*
 * Parses version text and orders versions. The parser takes the optional parts off the right end,
 * build first and pre-release next, so that exactly three numbers must remain; small predicates
 * check each piece. The comparison splits the stored pre-release at its dots again and relies on
 * what the parser has checked, above all that numbers have no leading zeros.
 */
#include "core/semver.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace orvia {
namespace {

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Needs a non-empty view, as the first character is read unless the size is 1. "0" passes, "01"
// does not.
bool no_leading_zero(std::string_view digits) { return digits.size() == 1 || digits[0] != '0'; }

bool parse_core_number(std::string_view part, std::uint64_t& out) {
  if (!all_digits(part) || !no_leading_zero(part)) return false;
  // A number too large for 64 bits makes from_chars report an error, so the part is refused and
  // does not wrap.
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  return ec == std::errc() && end == part.data() + part.size();
}

// Empty parts are kept: "a..b" gives "a", "" and "b", and an empty text gives one empty part. The
// identifier check can thus refuse "1.2.3-".
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto dot = text.find('.', start);
    parts.push_back(
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

bool identifier(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

bool valid_build(std::string_view text) {
  const auto ids = split_dots(text);
  return std::all_of(ids.begin(), ids.end(), identifier);
}

bool valid_pre_release(std::string_view text) {
  const auto ids = split_dots(text);
  return std::all_of(ids.begin(), ids.end(), [](std::string_view id) {
    return identifier(id) && (!all_digits(id) || no_leading_zero(id));
  });
}

// Numeric identifiers compare as numbers and sort before alphanumeric ones.
int compare_identifiers(std::string_view a, std::string_view b) {
  const bool an = all_digits(a), bn = all_digits(b);
  if (an != bn) return an ? -1 : 1;
  // Without leading zeros the longer number is the larger, so numbers of any length compare
  // without conversion: "2" and "10" differ by size, "10" and "12" by text.
  if (an && a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

int compare_numbers(std::uint64_t a, std::uint64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

Result<SemVer> parse_semver(std::string_view text) {
  const auto fail = [&] { return Error{"invalid semantic version \"" + std::string(text) + "\""}; };
  SemVer version;
  std::string_view rest = text;
  // The build part goes first because it may hold dashes, which must not be taken for the start of
  // a pre-release.
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    version.build = rest.substr(plus + 1);
    if (!valid_build(version.build)) return fail();
    rest = rest.substr(0, plus);
  }
  if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
    version.pre_release = rest.substr(dash + 1);
    if (!valid_pre_release(version.pre_release)) return fail();
    rest = rest.substr(0, dash);
  }
  const auto core = split_dots(rest);
  if (core.size() != 3 || !parse_core_number(core[0], version.major) ||
      !parse_core_number(core[1], version.minor) || !parse_core_number(core[2], version.patch))
    return fail();
  return version;
}

int compare_semver(const SemVer& a, const SemVer& b) {
  for (const auto& [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}})
    if (const int c = compare_numbers(x, y)) return c;
  // A release ranks above its pre-releases.
  if (a.pre_release.empty() != b.pre_release.empty()) return a.pre_release.empty() ? 1 : -1;
  // Two releases each split into one empty part and so come out equal.
  const auto as = split_dots(a.pre_release), bs = split_dots(b.pre_release);
  for (std::size_t i = 0; i < as.size() && i < bs.size(); ++i)
    if (const int c = compare_identifiers(as[i], bs[i])) return c;
  // With all shared identifiers equal, the longer list ranks higher: "alpha" is below "alpha.1".
  return compare_numbers(as.size(), bs.size());
}

}  // namespace orvia
