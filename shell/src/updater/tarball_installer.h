// The Linux package form: a gzip'd tar of the program's folder (entries relative to it, an
// executable "orvia" at the top). It is unpacked into a staging folder beside the install
// root and exchanged with the root in one step (renameat2 RENAME_EXCHANGE), or, where the
// file system cannot exchange, by two renames that are undone when the second fails. The
// old copy stays as "<root>.previous". No file of the running copy is ever written.
#pragma once

#include <filesystem>

#include "updater/package_installer.h"

namespace orvia::updater {

// The renames of the switch, so that tests can make one fail. 0 or an errno value.
class DirectoryRenames {
 public:
  virtual ~DirectoryRenames() = default;
  virtual int exchange(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
};

class SystemRenames final : public DirectoryRenames {
 public:
  int exchange(const std::filesystem::path& a, const std::filesystem::path& b) override;
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
};

class TarballInstaller final : public PackageInstaller {
 public:
  // `root`: the folder of the running program, resolved at start.
  TarballInstaller(std::filesystem::path root, DirectoryRenames& renames)
      : root_(std::move(root)), renames_(renames) {}

  Status check_writable() override;
  Result<std::filesystem::path> create_download_file() override;
  Status install(const std::filesystem::path& package) override;

 private:
  Status swap_in(const std::filesystem::path& staging);

  std::filesystem::path root_;
  DirectoryRenames& renames_;
};

// Unpacks `package` into the empty folder `into` by the package's entry rules: regular files,
// folders and relative symlinks that stay inside; no absolute paths, "..", devices, links
// or set-id bits; an executable "orvia" at the top.
Status unpack_package(const std::filesystem::path& package, const std::filesystem::path& into);

}  // namespace orvia::updater
