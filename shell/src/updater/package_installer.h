// Installing a verified release package: a gzip'd tar of the program's folder, unpacked into
// a staging folder beside the install root and switched with it atomically.
#pragma once

#include <filesystem>
#include <string>

#include "core/result.h"

namespace orvia::updater {

class PackageInstaller {
 public:
  virtual ~PackageInstaller() = default;
  // Whether an update may be put in place, checked before anything is downloaded: fails with
  // "install location is not writable: " + the root, or with "install location holds
  // something no update installed: " + the first such entry. A folder that no update
  // installed is judged by what the package brings, so only by install().
  virtual Status check_installable() = 0;
  // A new empty file beside the install root for the download.
  virtual Result<std::filesystem::path> create_download_file() = 0;
  // Unpacks `package` and puts it in place of the install root, whose old copy is kept as
  // "<root>.previous". On any failure the root is as it was and nothing is left beside it.
  virtual Status install(const std::filesystem::path& package) = 0;
};

}  // namespace orvia::updater
