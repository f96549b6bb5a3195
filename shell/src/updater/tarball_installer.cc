#include "updater/tarball_installer.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/unique_fd.h"
#include "log/log.h"
#include "updater/install_record.h"
#include "updater/package_unpack.h"

namespace orvia::updater {
namespace {

namespace fs = std::filesystem;

// Makes every folder below `path` writable for its owner, so that the tree can be removed.
void remove_tree(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
  for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path, ec);
}

// A new unique name beside the root: ".<name>.<what>-XXXXXX".
fs::path sibling_pattern(const fs::path& root, std::string_view what) {
  return root.parent_path() /
         ("." + root.filename().string() + "." + std::string(what) + "-XXXXXX");
}

Result<fs::path> make_sibling_folder(const fs::path& root, std::string_view what) {
  std::string pattern = sibling_pattern(root, what).string();
  if (!::mkdtemp(pattern.data()))
    return Error{"install location is not writable: " + root.string()};
  return fs::path(pattern);
}

Error switch_failed(int error) {
  return Error{std::string("update install failed: cannot switch the installation: ") +
               std::strerror(error)};
}

// The cap on what a package unpacks to beside `staging`: `max`, and no more than fits.
std::uint64_t unpack_cap(const fs::path& staging, std::uint64_t max) {
  struct statvfs space {};
  if (::statvfs(staging.c_str(), &space) != 0) return max;
  const std::uint64_t free = std::uint64_t{space.f_bavail} * space.f_frsize;
  return std::min(max, free > kFreeSpaceMargin ? free - kFreeSpaceMargin : 0);
}

}  // namespace

int SystemRenames::exchange(const fs::path& a, const fs::path& b) {
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

int SystemRenames::rename(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

Status TarballInstaller::check_installable() {
  const fs::path parent = root_.parent_path();
  if (::faccessat(AT_FDCWD, parent.c_str(), W_OK | X_OK, AT_EACCESS) != 0 ||
      ::faccessat(AT_FDCWD, root_.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return Error{"install location is not writable: " + root_.string()};
  return check_replaceable(nullptr);
}

Status TarballInstaller::check_replaceable(const Listing* brought) {
  if (Status owned = check_owned(root_, true, brought); !owned) return owned;
  // The previous copy is removed by this install; it too must hold only what an install brought.
  const fs::path previous = root_.string() + ".previous";
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(previous, ec))) return {};
  auto root_record = read_record(root_);
  if (!root_record) return Error{root_record.error()};
  const auto& adopted_by = root_record.value();
  return check_owned(previous, false, brought, adopted_by ? &*adopted_by : nullptr);
}

Result<fs::path> TarballInstaller::create_download_file() {
  std::string pattern = sibling_pattern(root_, "download").string();
  // Only the name is wanted: the file stays, its descriptor goes at once.
  if (!UniqueFd(::mkostemp(pattern.data(), O_CLOEXEC)).valid())
    return Error{"install location is not writable: " + root_.string()};
  return fs::path(pattern);
}

Status TarballInstaller::install(const fs::path& package) {
  // Checked again: the download took a while, and the user may have placed something since.
  if (Status installable = check_installable(); !installable) return installable;
  auto staging = make_sibling_folder(root_, "staging");
  if (!staging) return Error{staging.error()};
  Status installed = stage(package, staging.value());
  if (installed) installed = swap_in(staging.value());
  // After a switch the staging name holds nothing; after a failure, the unused new copy.
  remove_tree(staging.value());
  return installed;
}

Status TarballInstaller::stage(const fs::path& package, const fs::path& staging) {
  if (Status unpacked = unpack_package(package, staging, unpack_cap(staging, max_unpacked_));
      !unpacked)
    return unpacked;
  auto brought = entries_of(staging, false);
  if (!brought) return Error{brought.error()};
  // Folders without a record are judged now that what the package brings is known.
  if (Status replaceable = check_replaceable(&brought.value()); !replaceable) return replaceable;
  return write_record(staging, brought.value());
}

Result<Listing> TarballInstaller::kept_by_old_copy(const std::vector<Move>& carried) const {
  auto held = entries_of(root_, false);
  if (!held) return Error{held.error()};
  Listing kept = std::move(held.value());
  for (const auto& move : carried) {
    const std::string entry = move.from.lexically_relative(root_).string();
    std::erase_if(kept, [&entry](const auto& listed) {
      const std::string& path = listed.first;
      return path == entry || (path.starts_with(entry) && path[entry.size()] == '/');
    });
  }
  return kept;
}

Status TarballInstaller::swap_in(const fs::path& staging) {
  // The user's binaries/ goes into the new copy before the switch: all of it, or, where the
  // package brings a binaries/ of its own, each entry the package does not bring. What the old
  // copy keeps is listed now, so that nothing placed while the copies are switched is taken for
  // the program's own.
  auto carry = user_entries_to_carry(root_, staging);
  if (!carry) return Error{carry.error()};
  auto kept = kept_by_old_copy(carry.value());
  if (!kept) return Error{kept.error()};

  const fs::path previous = root_.string() + ".previous";
  // An older previous copy is set aside, and put back if the switch fails.
  std::optional<fs::path> set_aside;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(previous, ec))) {
    auto aside = make_sibling_folder(root_, "old");
    if (!aside) return Error{aside.error()};
    if (const int failed = renames_.rename(previous, aside.value())) {
      remove_tree(aside.value());
      return switch_failed(failed);
    }
    set_aside = aside.value();
  }
  const auto put_back = [&] {
    if (set_aside) renames_.rename(*set_aside, previous);
  };
  // On a failure the carried entries are in the unused new copy, and come back from there.
  std::size_t carried = 0;
  const auto carry_back = [&] {
    while (carried > 0) {
      const auto& [from, to] = carry.value()[--carried];
      renames_.rename(to, from);
    }
  };
  for (const auto& [from, to] : carry.value()) {
    if (const int failed = renames_.rename(from, to)) {
      carry_back();
      put_back();
      return switch_failed(failed);
    }
    ++carried;
  }
  const auto undo = [&](int error) {
    carry_back();
    put_back();
    return switch_failed(error);
  };

  if (const int failed = renames_.exchange(staging, root_); failed == 0) {
    // The root is the new copy now; the staging name holds the old one.
    if (const int kept_aside = renames_.rename(staging, previous)) {
      renames_.exchange(staging, root_);
      return undo(kept_aside);
    }
  } else if (failed == EINVAL || failed == ENOSYS || failed == ENOTSUP) {
    if (const int moved = renames_.rename(root_, previous)) return undo(moved);
    if (const int placed = renames_.rename(staging, root_)) {
      renames_.rename(previous, root_);
      return undo(placed);
    }
  } else {
    return undo(failed);
  }
  if (set_aside) remove_tree(*set_aside);
  record_previous(previous, kept.value());
  return {};
}

// The old copy was judged the program's own (by its record, or as a copy unpacked by hand
// that the package brought all of): its record now lists what it held at the switch, so that
// the update that later removes it finds it the program's own whatever that update brings.
void TarballInstaller::record_previous(const fs::path& previous, const Listing& kept) {
  if (Status recorded = write_record(previous, kept); !recorded)
    log::warn(
        "update installed, but the previous copy has no record; a later update may refuse "
        "it component=updater op=install path=" +
        previous.string() + " err=" + recorded.error());
}

}  // namespace orvia::updater
