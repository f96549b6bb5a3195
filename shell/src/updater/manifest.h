// The release manifest and the version order that decides whether it is an update.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace orvia::updater {

inline constexpr std::size_t kManifestMaxBytes = 1024 * 1024;
inline constexpr std::string_view kPlatformKey = "linux-x86_64";

struct Version {
  unsigned long long major = 0, minor = 0, patch = 0;
  std::vector<std::string> prerelease;  // empty for a release
};

// "1.2.3", "v1.2.3", "1.2.3-rc.1+build.5"; build metadata does not count.
std::optional<Version> parse_version(std::string_view text);

// Semantic-version order: negative, zero or positive.
int compare_versions(const Version& a, const Version& b);

struct Release {
  std::string version;  // as the manifest gives it, without a leading "v"
  std::string body;     // the manifest's notes
  std::string date;     // the manifest's pub_date
  std::string url;
  std::string signature;
};

// The manifest of our release channel; a failure names the cause.
Result<Release> parse_manifest(std::string_view document);

// The release when it is strictly newer than the running version, else none; a pre-release
// only when the running version is one too.
Result<std::optional<Release>> newer_release(std::string_view document,
                                             std::string_view current_version);

}  // namespace orvia::updater
