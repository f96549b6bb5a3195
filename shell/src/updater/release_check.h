// The update check: fetch the channel's manifest and decide whether it offers a newer release.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "updater/manifest.h"
#include "updater/release_feed.h"

namespace orvia::updater {

// Anything but an https:// address is refused before a request is made.
bool is_https(std::string_view url);

Result<std::optional<Release>> check_for_update(ReleaseFeed& feed, const std::string& endpoint,
                                                std::string_view current_version,
                                                const Headers& headers,
                                                std::chrono::milliseconds timeout);

}  // namespace orvia::updater
