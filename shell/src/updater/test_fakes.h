// Fakes of the updater's outside facilities for unit tests.
#pragma once

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "updater/package_installer.h"
#include "updater/release_feed.h"
#include "updater/signature_check.h"

namespace orvia::updater::testing {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so
// callers cannot tell a missing file from an empty one.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A fresh folder under the temporary folder, removed with the holder.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orvia-updater-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, which is why the pattern is a mutable
    // string, and it creates the folder before returning.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Answers the manifest with `manifest` and serves `package` in chunks of `chunk` bytes.
class FakeFeed final : public ReleaseFeed {
 public:
  explicit FakeFeed(Result<std::string> manifest) : manifest(std::move(manifest)) {}
  Result<std::string> fetch(const std::string& url, const Headers& headers,
                            std::chrono::milliseconds) override {
    ++fetches;
    last_url = url;
    last_headers = headers;
    return manifest;
  }
  Status download(const std::string& url, const Headers& headers, const std::filesystem::path& into,
                  DownloadObserver& observer) override {
    last_url = url;
    last_headers = headers;
    // Recorded before the error check, so a test can tell a download that failed from one that was
    // not attempted.
    download_file = into;
    if (!download_error.empty()) return Error{download_error};
    observer.started(package.size());
    std::ofstream out(into, std::ios::binary);
    // The last chunk is whatever remains: 13 bytes in chunks of 5 are reported as 5, 5 and 3. The
    // chunk size must be above zero for the loop to advance.
    for (std::size_t at = 0; at < package.size(); at += chunk) {
      const std::size_t n = std::min(chunk, package.size() - at);
      out.write(package.data() + at, static_cast<std::streamsize>(n));
      observer.progress(n);
    }
    return {};
  }

  Result<std::string> manifest;
  std::string package = "package bytes";
  std::size_t chunk = 5;
  std::string download_error;
  int fetches = 0;
  std::string last_url;
  Headers last_headers;
  std::filesystem::path download_file;
};

class FakeSignatures final : public SignatureCheck {
 public:
  Status verify(const std::filesystem::path& package, std::string_view signature,
                std::string_view version) override {
    // The contents are copied during the call, because the service removes the download file
    // before a test can look at it.
    checked.push_back({read_file(package), std::string(signature), std::string(version)});
    return answer;
  }
  struct Call {
    std::string package, signature, version;
  };
  std::vector<Call> checked;
  Status answer;
};

// Download files go into a temporary folder; `install` records what it was given.
class FakeInstaller final : public PackageInstaller {
 public:
  Status check_installable() override { return installable; }
  Result<std::filesystem::path> create_download_file() override {
    const auto path = folder.path() / ("download-" + std::to_string(++created));
    // Opening the stream creates the empty file, so the returned path exists as soon as the caller
    // gets it.
    std::ofstream(path, std::ios::binary).flush();
    return path;
  }
  Status install(const std::filesystem::path& package) override {
    // Recorded even when the answer is an error, so an entry means the call was made, not that it
    // succeeded.
    installed.push_back(read_file(package));
    return answer;
  }

  TempDir folder;
  Status installable;
  Status answer;
  int created = 0;
  std::vector<std::string> installed;
};

}  // namespace orvia::updater::testing
