/*
 * Runs the two blocking operations of the updater over a feed, a signature check and an installer
 * supplied from outside. A check fetches the manifest and hands back a release or none. An install
 * goes through a fixed order: writable location, download file, download, signature, installation,
 * and the first failure ends it. The service keeps no state between calls, so the caller has to
 * prevent overlapping installs.
 */
#include "updater/update_service.h"

#include "log/log.h"
#include "updater/redirects.h"
#include "updater/release_check.h"

namespace orvia::updater {
namespace {

// Removes the download file on every way out.
class DownloadFile {
 public:
  explicit DownloadFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~DownloadFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  // A copy would delete the file while the other holder still needs it.
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

// Describes the first Authorization header found, with a leading space so that it can be appended
// to a record. "Bearer t0k3n" gives token_len=5, 12 characters less the 7 of the prefix. The
// prefix match is case-sensitive, so "bearer t0k3n" is reported as auth=other len=12.
std::string auth_fields(const Headers& headers) {
  for (const auto& [name, value] : headers) {
    if (!is_authorization(name)) continue;
    constexpr std::string_view kBearer = "Bearer ";
    const std::string_view v(value);
    return v.starts_with(kBearer)
               ? " auth=bearer token_len=" + std::to_string(v.size() - kBearer.size())
               : " auth=other len=" + std::to_string(v.size());
  }
  return " auth=none";
}

Result<std::optional<Release>> UpdateService::check(const Headers& headers,
                                                    std::chrono::milliseconds timeout) {
  if (endpoint_.empty()) {
    log::info("update check skipped component=updater op=check result=not_configured");
    return Error{std::string(kNotConfigured)};
  }
  auto found = check_for_update(feed_, endpoint_, current_version_, headers, timeout);
  if (!found) {
    log::error("update check failed component=updater op=check err=" +
               log::one_line(found.error()) + auth_fields(headers));
    return found;
  }
  log::info("update manifest fetched component=updater op=check current=" + current_version_ +
            (found.value() ? " version=" + found.value()->version + " result=newer"
                           : std::string(" result=none")) +
            auth_fields(headers));
  return found;
}

Status UpdateService::install(const Release& release, const Headers& page_headers,
                              DownloadObserver& observer) {
  // The page's headers were meant for the manifest's endpoint, and the release URL comes from the
  // manifest and may name another host.
  const Headers headers = for_release_host(page_headers, release.url, endpoint_);
  const auto failed = [&release](std::string_view op, const std::string& error) {
    log::error("update " + std::string(op) + " failed component=updater op=" + std::string(op) +
               " version=" + release.version + " err=" + log::one_line(error));
    return Status(Error{error});
  };
  // Asked first, so that an install location that cannot be written to costs no download.
  if (Status installable = installer_.check_installable(); !installable)
    return failed("install", installable.error());
  auto created = installer_.create_download_file();
  if (!created) return failed("download", created.error());
  // Held from the moment the file exists, so every return below removes it.
  const DownloadFile file(std::move(created.value()));

  log::info("update download begin component=updater op=download version=" + release.version +
            auth_fields(headers));
  if (Status got = feed_.download(release.url, headers, file.path(), observer); !got)
    return failed("download", got.error());

  // Must stay between download and installation: the installer is given the same path that was
  // verified here.
  if (Status verified = signatures_.verify(file.path(), release.signature, release.version);
      !verified) {
    log::error("update signature verification failed component=updater op=verify version=" +
               release.version + " err=" + log::one_line(verified.error()));
    // The caller gets a fixed text; the detailed reason goes only to the log.
    return Error{std::string(kSignatureFailed)};
  }
  log::info("update signature verified component=updater op=verify version=" + release.version);

  if (Status installed = installer_.install(file.path()); !installed)
    return failed("install", installed.error());
  log::info("update installed component=updater op=install version=" + release.version +
            " previous=" + current_version_);
  return {};
}

}  // namespace orvia::updater
