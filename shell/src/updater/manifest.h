// The release manifest and whether it offers an update.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace orvia::updater {

inline constexpr std::size_t kManifestMaxBytes = 1024 * 1024;
inline constexpr std::string_view kPlatformKey = "linux-x86_64";

// The release channel may write a version with a leading "v" ("v1.2.3"): the version without it.
std::string_view without_leading_v(std::string_view version);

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
