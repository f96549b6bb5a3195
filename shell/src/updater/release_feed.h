// The release channel as the updater reaches it: the manifest document and the package
// download. The platform serves it over HTTPS (libcurl); tests use a fake.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/result.h"

namespace orvia::updater {

// Request headers, sent exactly as given (names are not case-folded).
using Headers = std::map<std::string, std::string>;

// What a download reports while it runs, on the thread that runs it.
class DownloadObserver {
 public:
  virtual ~DownloadObserver() = default;
  // Once, when the package's answer begins; the announced length when the server gave one.
  virtual void started(std::optional<std::uint64_t> content_length) = 0;
  // Bytes received since the last report.
  virtual void progress(std::uint64_t chunk_length) = 0;
};

// Blocking calls, safe from any thread; failures name the cause and never carry a header
// value. Only https:// addresses are followed, redirects included.
class ReleaseFeed {
 public:
  virtual ~ReleaseFeed() = default;
  // The document at `url`, within `timeout` counted from the call.
  virtual Result<std::string> fetch(const std::string& url, const Headers& headers,
                                    std::chrono::milliseconds timeout) = 0;
  // Writes the package at `url` into the file `into`, which exists and is empty.
  virtual Status download(const std::string& url, const Headers& headers,
                          const std::filesystem::path& into, DownloadObserver& observer) = 0;
};

}  // namespace orvia::updater
