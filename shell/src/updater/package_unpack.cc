#include "updater/package_unpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fd_write.h"
#include "core/unique_fd.h"
#include "updater/install_record.h"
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

}  // namespace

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

}  // namespace orvia::updater
