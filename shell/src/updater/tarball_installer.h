// The Linux package form: a gzip'd tar of the program's folder (entries relative to it, an
// executable "orvia" at the top). It is unpacked into a staging folder beside the install
// root and exchanged with the root in one step (renameat2 RENAME_EXCHANGE), or, where the
// file system cannot exchange, by two renames that are undone when the second fails. The
// old copy stays as "<root>.previous". No file of the running copy is ever written.
//
// The root must be a folder of the program's own: each install writes the record
// ".orvia-install" into it, listing what it brought, and any other entry makes the install
// refuse before anything changes. A root without a record (a copy unpacked by hand) counts as
// the program's own when the new package brings everything it holds, by the same path and
// kind (regular file, folder or link). Once switched, the old copy's record lists what it
// holds, so that it stays the program's own for the update that removes it (one left without a
// record by an older version counts as its own where the root's record lists it). Only "binaries",
// where the user puts the engine and its tools, may hold anything: what the package brings
// there replaces the entry of that name, and the rest moves into the new copy as it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "updater/package_installer.h"

namespace orvia::updater {

inline constexpr std::string_view kInstallRecord = ".orvia-install";
// The record's first line when it tells links apart: no entry's relative path begins with "/".
// Its lines are then "path" for a file, "path/" for a folder and "/link path" for a link; an
// older record without it lists links as files.
inline constexpr std::string_view kRecordWithKinds = "/kinds";
inline constexpr std::string_view kLinkLine = "/link ";
inline constexpr std::string_view kUserFolder = "binaries";
// What a package may unpack to at most, and what it leaves free on the file system.
inline constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{2} << 30;
inline constexpr std::uint64_t kFreeSpaceMargin = std::uint64_t{64} << 20;

// An entry's kind, which a copy unpacked by hand must share with what the package brings.
enum class EntryKind { File, Folder, Link, Other };
// Entries by path as an install record lists them (folders with a trailing slash).
using Listing = std::map<std::string, EntryKind>;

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
  // The moves (from, to) that carry the user's binaries/ into `staging`.
  Result<std::vector<std::pair<std::filesystem::path, std::filesystem::path>>>
  user_entries_to_carry(const std::filesystem::path& staging) const;
  static void record_previous(const std::filesystem::path& previous);
  // Unpacks `package` into `staging` and writes its record there, once the folders it
  // replaces have been judged by what it brings.
  Status stage(const std::filesystem::path& package, const std::filesystem::path& staging);
  Status swap_in(const std::filesystem::path& staging);

  std::filesystem::path root_;
  DirectoryRenames& renames_;
  std::uint64_t max_unpacked_;
};

// Unpacks `package` into the empty folder `into` by the package's entry rules: regular files,
// folders and relative symlinks that stay inside; no absolute paths, "..", control characters,
// devices, hard links, set-id bits, or a "binaries" that is not a folder; an executable "orvia" at
// the top; at most `max_bytes` in all (each entry counts one block besides its data). Files get
// 0755 when the package marks them executable, else 0644; folders 0755. A packaged install record
// is not unpacked: the installer writes its own.
Status unpack_package(const std::filesystem::path& package, const std::filesystem::path& into,
                      std::uint64_t max_bytes = kMaxUnpackedBytes);

}  // namespace orvia::updater
