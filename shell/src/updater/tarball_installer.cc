#include "updater/tarball_installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <vector>

#include "core/unique_fd.h"
#include "log/log.h"
#include "updater/tar_reader.h"

namespace orvia::updater {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kTarBlock = 512;

Error refused(std::string_view why, std::string_view path) {
  return Error{"update package " + std::string(why) + ": " + std::string(path)};
}

std::string errno_text() { return std::strerror(errno); }

std::vector<std::string> components(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const auto part = path.substr(0, slash);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// The name as the log and the page may show it: control characters as \xNN.
std::string printable(std::string_view name) {
  std::string out;
  for (const unsigned char c : name) {
    if (c >= 0x20 && c != 0x7f) {
      out += static_cast<char>(c);
      continue;
    }
    constexpr std::string_view kHex = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// A NUL would end the name where the system calls read it, so no rule could see what they do.
bool has_control_character(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// The entry's path as components, or the rule it breaks.
Result<std::vector<std::string>> entry_path(const TarEntry& entry) {
  const std::string_view path = entry.path;
  if (has_control_character(path) || has_control_character(entry.link))
    return refused("holds a name with a control character", printable(path));
  if (path.starts_with('/')) return refused("holds an absolute path", path);
  auto parts = components(path);
  for (const auto& part : parts)
    if (part == "..") return refused("holds a path with \"..\"", path);
  return parts;
}

// The installed mode of an entry: only whether the package marks a file executable counts.
std::uint32_t normal_mode(const TarEntry& entry) {
  if (entry.kind == TarEntry::Kind::Directory) return 0755;
  return entry.mode & 0111 ? 0755 : 0644;
}

// Counts what is unpacked against the cap.
class UnpackBudget {
 public:
  explicit UnpackBudget(std::uint64_t max_bytes) : left_(max_bytes), max_(max_bytes) {}
  Status take(std::uint64_t bytes) {
    if (bytes > left_)
      return Error{"update package unpacks to more than " + std::to_string(max_) + " bytes"};
    left_ -= bytes;
    return {};
  }

 private:
  std::uint64_t left_, max_;
};

// Follows the link at `link` on the unpacked tree, through the package's other links as the
// system would: false once it would leave the top, and for links that never resolve (loops).
// Checked once everything is unpacked, since a link may lead through one that comes later.
bool resolves_inside(int root, const std::vector<std::string>& link, std::string_view target) {
  constexpr int kMaxHops = 40;                                // the system's own limit
  std::vector<std::string> at(link.begin(), link.end() - 1);  // the link's folder
  std::vector<std::string> rest;                              // still to walk, last first
  const auto walk_next = [&rest](std::string_view path) {
    if (path.empty() || path.starts_with('/')) return false;
    const auto parts = components(path);
    rest.insert(rest.end(), parts.rbegin(), parts.rend());
    return true;
  };
  if (!walk_next(target)) return false;
  for (int hops = 0; !rest.empty();) {
    const std::string part = std::move(rest.back());
    rest.pop_back();
    if (part == "..") {
      if (at.empty()) return false;
      at.pop_back();
      continue;
    }
    std::string path;
    for (const auto& folder : at) path += folder + "/";
    path += part;
    char next[PATH_MAX];
    const ssize_t length = ::readlinkat(root, path.c_str(), next, sizeof next);
    if (length < 0) {
      at.push_back(part);  // a folder, a file or nothing: one step down
      continue;
    }
    if (++hops > kMaxHops || static_cast<std::size_t>(length) == sizeof next ||
        !walk_next({next, static_cast<std::size_t>(length)}))
      return false;
  }
  return true;
}

// Creates the folder `name` in `at` (0755 whatever the umask), or finds the one there.
Status make_folder(int at, const std::string& name) {
  if (::mkdirat(at, name.c_str(), 0700) != 0)
    return errno == EEXIST ? Status() : Error{"update package cannot be unpacked: " + errno_text()};
  UniqueFd made(::openat(at, name.c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (made.get() < 0 || ::fchmod(made.get(), 0755) != 0)
    return Error{"update package cannot be unpacked: " + errno_text()};
  return {};
}

// Opens (creating when missing) the folder of `parts` below `root`, never through a symlink,
// so that no entry can be written outside by way of an earlier one.
Result<UniqueFd> open_folder(int root, const std::vector<std::string>& parts, std::size_t count,
                             std::string_view path) {
  UniqueFd current(::dup(root));
  for (std::size_t i = 0; i < count; ++i) {
    if (Status made = make_folder(current.get(), parts[i]); !made) return Error{made.error()};
    UniqueFd next(::openat(current.get(), parts[i].c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) return refused("writes through a link or file", path);
    current = std::move(next);
  }
  return current;
}

// Writes all of `data`; false on a failure, which errno names.
bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

Status write_file(int folder, const std::string& name, const TarEntry& entry, const EntryData& data,
                  UnpackBudget& budget) {
  UniqueFd file(
      ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) {
    if (errno == EEXIST) return refused("holds an entry twice", entry.path);
    return Error{"update package cannot be unpacked: " + errno_text()};
  }
  Status written = data([&file, &budget](std::string_view block) -> Status {
    if (Status fits = budget.take(block.size()); !fits) return fits;
    if (!write_all(file.get(), block))
      return Error{"update package cannot be unpacked: " + errno_text()};
    return {};
  });
  if (!written) return written;
  if (::fchmod(file.get(), normal_mode(entry)) != 0 || ::fsync(file.get()) != 0)
    return Error{"update package cannot be unpacked: " + errno_text()};
  return {};
}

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

Error unreadable(const fs::path& path, const std::string& why) {
  return Error{"install location cannot be read: " + path.string() + ": " + why};
}

EntryKind kind_of(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular:
      return EntryKind::File;
    case fs::file_type::directory:
      return EntryKind::Folder;
    case fs::file_type::symlink:
      return EntryKind::Link;
    default:
      return EntryKind::Other;
  }
}

// How the record lists `entry` of `kind`. Only files, folders and links are installed: any
// other kind has a line no record holds.
std::string record_line(const std::string& entry, EntryKind kind) {
  switch (kind) {
    case EntryKind::File:
    case EntryKind::Folder:
      return entry;
    case EntryKind::Link:
      return std::string(kLinkLine) + entry;
    case EntryKind::Other:
      break;
  }
  return "/other " + entry;
}

// Everything below `folder`: the record itself left out, and binaries/ when `skip_user_folder`.
// Links are listed, not followed.
Result<Listing> entries_of(const fs::path& folder, bool skip_user_folder) {
  Listing out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(folder);
    if (it.depth() == 0 &&
        (relative == kInstallRecord || (skip_user_folder && relative == kUserFolder))) {
      it.disable_recursion_pending();
      continue;
    }
    const EntryKind kind = kind_of(it->symlink_status(ec).type());
    out.emplace(relative.string() + (kind == EntryKind::Folder ? "/" : ""), kind);
  }
  if (ec) return unreadable(folder, ec.message());
  return out;
}

// The entries the record in `folder` lists, or none when it has no record.
Result<std::optional<std::set<std::string>>> read_record(const fs::path& folder) {
  const fs::path path = folder / kInstallRecord;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return std::optional<std::set<std::string>>();
  std::ifstream record(path);
  if (!record) return unreadable(path, errno_text());
  std::set<std::string> listed;
  for (std::string line; std::getline(record, line);)
    if (!line.empty()) listed.insert(line);
  return std::optional(std::move(listed));
}

// Fails, naming the first one, when `folder` holds anything its record does not list. A
// folder without a record is judged by what the package brings (`brought`): a copy unpacked by
// hand holds nothing else, and each entry is of the kind the package brings there. Before the
// package is unpacked (`brought` null) such a folder passes, to be judged once it is.
// `adopted_by`: for the previous copy, the record of the copy that replaced it, which lists what
// an older version adopted without writing the old copy a record of its own.
Status check_owned(const fs::path& folder, bool skip_user_folder, const Listing* brought,
                   const std::set<std::string>* adopted_by = nullptr) {
  const auto foreign = [](const fs::path& path) {
    return Error{"install location holds something no update installed: " + path.string()};
  };
  std::error_code ec;
  if (fs::symlink_status(folder, ec).type() != fs::file_type::directory) return foreign(folder);
  auto record = read_record(folder);
  if (!record) return Error{record.error()};
  const auto& listed = record.value();
  if (!listed && !brought) return {};
  auto entries = entries_of(folder, skip_user_folder);
  if (!entries) return Error{entries.error()};
  const bool kinds = listed && listed->contains(std::string(kRecordWithKinds));
  for (const auto& [entry, kind] : entries.value()) {
    const std::string line = record_line(entry, kind);
    // A record without kinds lists a link as a file: either kind of that path is the record's.
    const bool recorded =
        listed && (listed->contains(line) ||
                   (!kinds && kind != EntryKind::Folder && listed->contains(entry)));
    const bool owned =
        listed ? recorded
               : (brought->contains(entry) && brought->at(entry) == kind) ||
                     (adopted_by && (adopted_by->contains(entry) || adopted_by->contains(line)));
    if (owned) continue;
    return foreign(folder / (entry.ends_with('/') ? entry.substr(0, entry.size() - 1) : entry));
  }
  return {};
}

// Writes the record of `entries` into `folder`, in place of one there.
Status write_record(const fs::path& folder, const Listing& entries) {
  std::string text = std::string(kRecordWithKinds) + "\n";
  for (const auto& [entry, kind] : entries) text += record_line(entry, kind) + "\n";
  const fs::path path = folder / kInstallRecord;
  ::unlink(path.c_str());
  UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (file.get() < 0 || !write_all(file.get(), text) || ::fchmod(file.get(), 0644) != 0 ||
      ::fsync(file.get()) != 0)
    return Error{"update install failed: cannot write the install record: " + errno_text()};
  return {};
}

}  // namespace

int SystemRenames::exchange(const fs::path& a, const fs::path& b) {
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

int SystemRenames::rename(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

Status unpack_package(const fs::path& package, const fs::path& into, std::uint64_t max_bytes) {
  UniqueFd root(::open(into.c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (root.get() < 0) return Error{"update package cannot be unpacked: " + errno_text()};
  UnpackBudget budget(max_bytes);
  std::vector<std::pair<std::vector<std::string>, TarEntry>> links;  // checked at the end
  Status read = read_tar_gz(package, [&](const TarEntry& entry, const EntryData& data) -> Status {
    if (Status fits = budget.take(kTarBlock); !fits) return fits;
    auto parts = entry_path(entry);
    if (!parts) return Error{parts.error()};
    if (entry.mode & 06000) return refused("holds an entry with set-id bits", entry.path);
    const auto& p = parts.value();
    if (p.empty()) {
      if (entry.kind == TarEntry::Kind::Directory) return {};  // "./" itself
      return refused("holds an entry without a name", entry.path);
    }
    if (p.size() == 1 && p.front() == kInstallRecord) return {};
    // What the package brings there is laid beside the user's entries.
    if (p.size() == 1 && p.front() == kUserFolder && entry.kind != TarEntry::Kind::Directory)
      return refused("holds binaries/ as something other than a folder", entry.path);
    auto folder = open_folder(root.get(), p, p.size() - 1, entry.path);
    if (!folder) return Error{folder.error()};
    const int at = folder.value().get();
    switch (entry.kind) {
      case TarEntry::Kind::File:
        return write_file(at, p.back(), entry, data, budget);
      case TarEntry::Kind::Directory: {
        if (Status made = make_folder(at, p.back()); !made) return made;
        struct stat info {};
        if (::fstatat(at, p.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(info.st_mode))
          return refused("holds an entry twice", entry.path);
        return {};
      }
      case TarEntry::Kind::Symlink:
        if (entry.link.empty() || entry.link.starts_with('/'))
          return refused("holds a link leading outside", entry.path);
        if (::symlinkat(entry.link.c_str(), at, p.back().c_str()) != 0)
          return errno == EEXIST ? refused("holds an entry twice", entry.path)
                                 : Error{"update package cannot be unpacked: " + errno_text()};
        links.emplace_back(p, entry);
        return {};
      case TarEntry::Kind::Other:
        break;
    }
    return refused("holds an entry that is not a file, folder or link", entry.path);
  });
  if (!read) return read;
  for (const auto& [parts, link] : links)
    if (!resolves_inside(root.get(), parts, link.link))
      return refused("holds a link leading outside", link.path);

  struct stat program {};
  if (::fstatat(root.get(), "orvia", &program, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(program.st_mode) || !(program.st_mode & S_IXUSR))
    return Error{"update package has no executable orvia at its top"};
  // Not the staging folder's private mode: the new copy must open for whoever ran the old one.
  if (::fchmod(root.get(), 0755) != 0)
    return Error{"update package cannot be unpacked: " + errno_text()};
  return {};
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
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return Error{"install location is not writable: " + root_.string()};
  ::close(fd);
  return fs::path(pattern);
}

Status TarballInstaller::install(const fs::path& package) {
  // Checked again: the download took a while, and the user may have placed something since.
  if (Status installable = check_installable(); !installable) return installable;
  auto staging = make_sibling_folder(root_, "staging");
  if (!staging) return Error{staging.error()};
  if (Status staged = stage(package, staging.value()); !staged) {
    remove_tree(staging.value());
    return staged;
  }
  Status swapped = swap_in(staging.value());
  // After a switch the staging name holds nothing; after a failure, the unused new copy.
  remove_tree(staging.value());
  return swapped;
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

Status TarballInstaller::swap_in(const fs::path& staging) {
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
  // The user's binaries/ goes into the new copy before the switch: all of it, or, where the
  // package brings a binaries/ of its own, each entry the package does not bring (what it
  // brings replaces the user's entry of that name, which stays with the old copy). On a
  // failure they are in the unused new copy, and come back from there.
  auto carry = user_entries_to_carry(staging);
  if (!carry) {
    put_back();
    return Error{carry.error()};
  }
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
    if (const int kept = renames_.rename(staging, previous)) {
      renames_.exchange(staging, root_);
      return undo(kept);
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
  record_previous(previous);
  return {};
}

Result<std::vector<std::pair<fs::path, fs::path>>> TarballInstaller::user_entries_to_carry(
    const fs::path& staging) const {
  const fs::path user_folder = root_ / kUserFolder, staged = staging / kUserFolder;
  std::vector<std::pair<fs::path, fs::path>> moves;
  std::error_code ec;
  const auto kind = fs::symlink_status(user_folder, ec).type();
  if (!fs::exists(fs::symlink_status(user_folder, ec))) return moves;
  if (!fs::exists(fs::symlink_status(staged, ec))) {
    moves.emplace_back(user_folder, staged);
    return moves;
  }
  if (kind != fs::file_type::directory) return moves;  // the package's folder replaces it
  for (fs::directory_iterator it(user_folder, ec), end; !ec && it != end; it.increment(ec))
    if (!fs::exists(fs::symlink_status(staged / it->path().filename(), ec)))
      moves.emplace_back(it->path(), staged / it->path().filename());
  if (ec) return unreadable(user_folder, ec.message());
  return moves;
}

// The old copy was judged the program's own (by its record, or as a copy unpacked by hand
// that the package brought all of): its record now lists what it holds, so that the update
// that later removes it finds it the program's own whatever that update brings.
void TarballInstaller::record_previous(const fs::path& previous) {
  auto held = entries_of(previous, false);
  Status recorded = held ? write_record(previous, held.value()) : Status(Error{held.error()});
  if (!recorded)
    log::warn(
        "update installed, but the previous copy has no record; a later update may refuse "
        "it component=updater op=install path=" +
        previous.string() + " err=" + recorded.error());
}

}  // namespace orvia::updater
