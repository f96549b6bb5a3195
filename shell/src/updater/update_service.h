// The shell's updater: the check against the release channel, and download, signature
// check and installation of a newer release. Every step writes a component=updater record;
// a token appears in them only as its length. Blocking calls, made off the main thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/result.h"
#include "updater/manifest.h"
#include "updater/package_installer.h"
#include "updater/release_feed.h"
#include "updater/signature_check.h"

namespace orvia::updater {

// The answer of a build without a release channel (no endpoint).
inline constexpr std::string_view kNotConfigured = "updates are not configured in this build";

class UpdateService {
 public:
  // The facilities must outlive the service.
  UpdateService(std::string endpoint, std::string current_version, ReleaseFeed& feed,
                SignatureCheck& signatures, PackageInstaller& installer)
      : endpoint_(std::move(endpoint)),
        current_version_(std::move(current_version)),
        feed_(feed),
        signatures_(signatures),
        installer_(installer) {}

  const std::string& current_version() const { return current_version_; }

  // The channel's release when it is strictly newer than the running version, else none;
  // kNotConfigured without an endpoint.
  Result<std::optional<Release>> check(const Headers& headers, std::chrono::milliseconds timeout);

  // Downloads `release` into a file beside the install root, verifies it and installs it.
  // Success only once the new copy is in place.
  Status install(const Release& release, const Headers& headers, DownloadObserver& observer);

 private:
  std::string endpoint_;
  std::string current_version_;
  ReleaseFeed& feed_;
  SignatureCheck& signatures_;
  PackageInstaller& installer_;
};

// " auth=none", or " auth=bearer token_len=N" when `headers` carry a bearer Authorization.
std::string auth_fields(const Headers& headers);

}  // namespace orvia::updater
