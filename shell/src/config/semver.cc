/*
 * Parses a version by cutting optional parts off the end, build first and then pre-release, until
 * only the three dotted numbers remain. Any malformed part fails the whole parse with an error
 * quoting the full input.
 */
#include "config/semver.h"

#include <algorithm>
#include <charconv>

namespace orvia::config {
namespace {

bool parse_core_number(std::string_view part, std::uint64_t& out) {
  // A lone "0" passes, but "01" does not.
  if (part.empty() || (part.size() > 1 && part[0] == '0')) return false;
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  // Overflow of 64 bits sets the error code, and stopping early, as "1x" would, leaves the end
  // short.
  return ec == std::errc() && end == part.data() + part.size();
}

bool valid_identifiers(std::string_view text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    const auto id =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // An empty identifier catches leading, doubled and trailing dots: "a." leaves an empty piece
    // after its dot.
    if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) {
          return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                 c == '-';
        }))
      return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

Result<SemVer> parse_semver(std::string_view text) {
  const auto fail = [&] { return Error{"invalid semantic version \"" + std::string(text) + "\""}; };
  SemVer version;
  std::string_view rest = text;
  // The plus must be cut before looking for a dash, since build text may hold dashes: "1.0.0+a-b"
  // has no pre-release.
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    version.build = rest.substr(plus + 1);
    if (!valid_identifiers(version.build)) return fail();
    rest = rest.substr(0, plus);
  }
  // The first dash splits, so "1.0.0-a-b" keeps "a-b" as its pre-release.
  if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
    version.pre_release = rest.substr(dash + 1);
    if (!valid_identifiers(version.pre_release)) return fail();
    rest = rest.substr(0, dash);
  }
  std::uint64_t* parts[] = {&version.major, &version.minor, &version.patch};
  for (int i = 0; i < 3; ++i) {
    const auto dot = rest.find('.');
    const bool last = i == 2;
    if (last != (dot == std::string_view::npos)) return fail();
    if (!parse_core_number(rest.substr(0, dot), *parts[i])) return fail();
    rest = last ? std::string_view{} : rest.substr(dot + 1);
  }
  return version;
}

}  // namespace orvia::config
