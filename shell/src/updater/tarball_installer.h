// Installing the Linux package form (see package_unpack.h) over the program's folder. It is
// unpacked into a staging folder beside the install root and exchanged with the root in one step
// (renameat2 RENAME_EXCHANGE), or, where the file system cannot exchange, by two renames that are
// undone when the second fails. The old copy stays as "<root>.previous". No file of the running
// copy is ever written.
//
// The root must be a folder of the program's own, as its install record tells (install_record.h);
// any other entry makes the install refuse before anything changes. Once switched, the old copy's
// record lists what it held, so that it stays the program's own for the update that removes it.
// Only "binaries", where the user puts the engine and its tools, may hold anything: it is carried
// into the new copy (user_folder_merge.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "updater/install_record.h"
#include "updater/package_installer.h"
#include "updater/package_unpack.h"
#include "updater/user_folder_merge.h"

namespace orvia::updater {

// What a package leaves free on the file system.
inline constexpr std::uint64_t kFreeSpaceMargin = std::uint64_t{64} << 20;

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
  // `root`: the folder of the running program, resolved at start. `max_unpacked`: the cap on
  // what a package unpacks to, lowered further to the free space less kFreeSpaceMargin.
  TarballInstaller(std::filesystem::path root, DirectoryRenames& renames,
                   std::uint64_t max_unpacked = kMaxUnpackedBytes)
      : root_(std::move(root)), renames_(renames), max_unpacked_(max_unpacked) {}

  Status check_installable() override;
  Result<std::filesystem::path> create_download_file() override;
  Status install(const std::filesystem::path& package) override;

 private:
  // The root and its previous copy hold only what an install brought; those without a
  // record, only what `brought` lists (unchecked while it is null).
  Status check_replaceable(const Listing* brought);
  // Unpacks `package` into `staging` and writes its record there, once the folders it
  // replaces have been judged by what it brings.
  Status stage(const std::filesystem::path& package, const std::filesystem::path& staging);
  // What the root holds but the `carried` entries and what lies below them.
  Result<Listing> kept_by_old_copy(const std::vector<Move>& carried) const;
  Status swap_in(const std::filesystem::path& staging);
  static void record_previous(const std::filesystem::path& previous, const Listing& kept);

  std::filesystem::path root_;
  DirectoryRenames& renames_;
  std::uint64_t max_unpacked_;
};

}  // namespace orvia::updater
