/*
 * Decides whether a release feed offers something newer than the running version, without
 * downloading the package. The endpoint is checked first, then the manifest is fetched and passed
 * to newer_release, and last the package address is checked. An empty optional means no update, an
 * Error that the check failed.
 */
#include "updater/release_check.h"

namespace orvia::updater {

bool is_https(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  return url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme;
}

Result<std::optional<Release>> check_for_update(ReleaseFeed& feed, const std::string& endpoint,
                                                std::string_view current_version,
                                                const Headers& headers,
                                                std::chrono::milliseconds timeout) {
  if (!is_https(endpoint))
    return Error{"update check failed: the release endpoint is not an HTTPS address"};
  auto document = feed.fetch(endpoint, headers, timeout);
  if (!document) return Error{document.error()};
  auto release = newer_release(document.value(), current_version);
  // The package address is used later for the download; it must be HTTPS as well.
  if (release && release.value() && !is_https(release.value()->url))
    return Error{"update check failed: the package address is not an HTTPS address"};
  return release;
}

}  // namespace orvia::updater
