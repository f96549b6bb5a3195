// The release feed over libcurl: HTTPS only (redirects too), the system trust store unless a
// test build names a CA bundle, headers exactly as given. Each call uses its own handle, so
// calls may run on several threads at once.
#pragma once

#include <filesystem>
#include <optional>

#include "updater/release_feed.h"

namespace orvia::platform {

class CurlReleaseFeed final : public updater::ReleaseFeed {
 public:
  // `ca_file`: a PEM bundle used in place of the system store (test builds only). Construct
  // on the main thread before any other thread uses libcurl.
  explicit CurlReleaseFeed(std::optional<std::filesystem::path> ca_file = std::nullopt);

  // The whole call ends within `timeout`; at most 1 MiB is read.
  Result<std::string> fetch(const std::string& url, const updater::Headers& headers,
                            std::chrono::milliseconds timeout) override;
  // 30 s to connect and at most 30 s without a byte; no cap on the whole.
  Status download(const std::string& url, const updater::Headers& headers,
                  const std::filesystem::path& into, updater::DownloadObserver& observer) override;

 private:
  std::optional<std::filesystem::path> ca_file_;
};

}  // namespace orvia::platform
