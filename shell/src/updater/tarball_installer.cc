#include "updater/tarball_installer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "updater/tar_reader.h"
#include "core/unique_fd.h"

namespace orvia::updater {
namespace {

namespace fs = std::filesystem;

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

// The entry's path as components, or the rule it breaks.
Result<std::vector<std::string>> entry_path(std::string_view path) {
  if (path.starts_with('/')) return refused("holds an absolute path", path);
  auto parts = components(path);
  for (const auto& part : parts)
    if (part == "..") return refused("holds a path with \"..\"", path);
  return parts;
}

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

// Opens (creating when missing) the folder of `parts` below `root`, never through a symlink,
// so that no entry can be written outside by way of an earlier one.
Result<UniqueFd> open_folder(int root, const std::vector<std::string>& parts, std::size_t count,
                             std::string_view path) {
  UniqueFd current(::dup(root));
  for (std::size_t i = 0; i < count; ++i) {
    // A folder named only by its entries gets the usual mode; a folder entry sets its own later.
    if (::mkdirat(current.get(), parts[i].c_str(), 0755) != 0 && errno != EEXIST)
      return Error{"update package cannot be unpacked: " + errno_text()};
    UniqueFd next(::openat(current.get(), parts[i].c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) return refused("writes through a link or file", path);
    current = std::move(next);
  }
  return current;
}

Status write_file(int folder, const std::string& name, const TarEntry& entry,
                  const EntryData& data) {
  UniqueFd file(
      ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) {
    if (errno == EEXIST) return refused("holds an entry twice", entry.path);
    return Error{"update package cannot be unpacked: " + errno_text()};
  }
  Status written = data([&file](std::string_view block) -> Status {
    while (!block.empty()) {
      const ssize_t n = ::write(file.get(), block.data(), block.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Error{"update package cannot be unpacked: " + errno_text()};
      block.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
  });
  if (!written) return written;
  if (::fchmod(file.get(), entry.mode & 0777) != 0 || ::fsync(file.get()) != 0)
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

}  // namespace

int SystemRenames::exchange(const fs::path& a, const fs::path& b) {
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

int SystemRenames::rename(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

Status unpack_package(const fs::path& package, const fs::path& into) {
  UniqueFd root(::open(into.c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (root.get() < 0) return Error{"update package cannot be unpacked: " + errno_text()};
  // Folder modes are set at the end: a read-only folder must still take its entries.
  std::map<std::string, std::uint32_t> folder_modes;
  // Not the staging folder's private mode: the new copy must open for whoever ran the old one.
  std::uint32_t top_mode = 0755;
  std::vector<std::pair<std::vector<std::string>, TarEntry>> links;  // checked at the end
  Status read = read_tar_gz(package, [&](const TarEntry& entry, const EntryData& data) -> Status {
    auto parts = entry_path(entry.path);
    if (!parts) return Error{parts.error()};
    if (entry.mode & 06000) return refused("holds an entry with set-id bits", entry.path);
    if (parts.value().empty()) {
      if (entry.kind == TarEntry::Kind::Directory) {  // "./" itself
        top_mode = entry.mode & 0777;
        return {};
      }
      return refused("holds an entry without a name", entry.path);
    }
    const auto& p = parts.value();
    auto folder = open_folder(root.get(), p, p.size() - 1, entry.path);
    if (!folder) return Error{folder.error()};
    const int at = folder.value().get();
    switch (entry.kind) {
      case TarEntry::Kind::File:
        return write_file(at, p.back(), entry, data);
      case TarEntry::Kind::Directory: {
        if (::mkdirat(at, p.back().c_str(), 0700) != 0) {
          struct stat info {};
          if (errno != EEXIST || ::fstatat(at, p.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
              !S_ISDIR(info.st_mode))
            return refused("holds an entry twice", entry.path);
        }
        std::string key;
        for (const auto& part : p) key += "/" + part;
        folder_modes[key] = entry.mode & 0777;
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
  // Deepest first, so that a read-only folder does not keep its children from their modes.
  for (auto it = folder_modes.rbegin(); it != folder_modes.rend(); ++it)
    if (::fchmodat(root.get(), it->first.substr(1).c_str(), it->second, 0) != 0)
      return Error{"update package cannot be unpacked: " + errno_text()};
  if (::fchmod(root.get(), top_mode) != 0)
    return Error{"update package cannot be unpacked: " + errno_text()};
  return {};
}

Status TarballInstaller::check_writable() {
  const fs::path parent = root_.parent_path();
  if (::faccessat(AT_FDCWD, parent.c_str(), W_OK | X_OK, AT_EACCESS) != 0 ||
      ::faccessat(AT_FDCWD, root_.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return Error{"install location is not writable: " + root_.string()};
  return {};
}

Result<fs::path> TarballInstaller::create_download_file() {
  std::string pattern = sibling_pattern(root_, "download").string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return Error{"install location is not writable: " + root_.string()};
  ::close(fd);
  return fs::path(pattern);
}

Status TarballInstaller::install(const fs::path& package) {
  auto staging = make_sibling_folder(root_, "staging");
  if (!staging) return Error{staging.error()};
  if (Status unpacked = unpack_package(package, staging.value()); !unpacked) {
    remove_tree(staging.value());
    return unpacked;
  }
  Status swapped = swap_in(staging.value());
  // After a switch the staging name holds nothing; after a failure, the unused new copy.
  remove_tree(staging.value());
  return swapped;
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

  if (const int failed = renames_.exchange(staging, root_); failed == 0) {
    // The root is the new copy now; the staging name holds the old one.
    if (const int kept = renames_.rename(staging, previous)) {
      renames_.exchange(staging, root_);
      put_back();
      return switch_failed(kept);
    }
  } else if (failed == EINVAL || failed == ENOSYS || failed == ENOTSUP) {
    if (const int moved = renames_.rename(root_, previous)) {
      put_back();
      return switch_failed(moved);
    }
    if (const int placed = renames_.rename(staging, root_)) {
      renames_.rename(previous, root_);
      put_back();
      return switch_failed(placed);
    }
  } else {
    put_back();
    return switch_failed(failed);
  }
  if (set_aside) remove_tree(*set_aside);
  return {};
}

}  // namespace orvia::updater
