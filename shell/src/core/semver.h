// Semantic versions ("major.minor.patch[-pre][+build]"): the package's own version and the
// versions the release channel offers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.h"

namespace orvia {

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;  // dot-separated identifiers; empty for a release
  std::string build;        // metadata: no part of the order
  bool operator==(const SemVer&) const = default;
};

// Strict: numbers and numeric pre-release identifiers without leading zeros, identifiers of
// [0-9A-Za-z-]. Fails with "invalid semantic version \"<text>\"".
Result<SemVer> parse_semver(std::string_view text);

// Semantic-version precedence, build metadata ignored: negative, zero or positive.
int compare_semver(const SemVer& a, const SemVer& b);

}  // namespace orvia
