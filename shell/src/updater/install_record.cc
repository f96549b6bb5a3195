/*
 * Lists a folder's entries, reads and writes its install record, and compares the two to find
 * anything foreign. write_record and check_owned both form their lines through record_line from
 * the same kind of listing, so what one writes the other recognises. check_owned reads the record
 * before it walks the folder and stops at the first entry that nothing accounts for.
 */
#include "updater/install_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/fd_write.h"
#include "core/unique_fd.h"

namespace orvia::updater {
namespace {

namespace fs = std::filesystem;

// Call it right after the failure, before another system call can change errno.
std::string errno_text() { return std::strerror(errno); }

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

}  // namespace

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

Result<Listing> entries_of(const fs::path& folder, bool skip_user_folder) {
  Listing out;
  std::error_code ec;
  // The iterator does not descend into linked folders. A failed step sets `ec`, which ends the
  // loop and turns the whole listing into an error instead of a short list.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(folder);
    // Only names directly in the folder are left out: "binaries" at the top is skipped with its
    // contents, "lib/binaries/" is listed.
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

Result<std::optional<std::set<std::string>>> read_record(const fs::path& folder) {
  const fs::path path = folder / kInstallRecord;
  std::error_code ec;
  // Looks at the link itself, so a record that is a dangling link counts as present and fails to
  // open, rather than passing for no record.
  if (!fs::exists(fs::symlink_status(path, ec))) return std::optional<std::set<std::string>>();
  std::ifstream record(path);
  if (!record) return unreadable(path, errno_text());
  std::set<std::string> listed;
  for (std::string line; std::getline(record, line);)
    if (!line.empty()) listed.insert(line);
  return std::optional(std::move(listed));
}

Status check_owned(const fs::path& folder, bool skip_user_folder, const Listing* brought,
                   const std::set<std::string>* adopted_by) {
  const auto foreign = [](const fs::path& path) {
    return Error{"install location holds something no update installed: " + path.string()};
  };
  std::error_code ec;
  // A link to a folder is refused as well, since its own type is what counts.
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
    // Once there is a record, it alone decides. Without one, path and kind must both match: where
    // the package brings the file "orvia", a link "orvia" is foreign unless `adopted_by` lists it.
    const bool owned =
        listed ? recorded
               : (brought->contains(entry) && brought->at(entry) == kind) ||
                     (adopted_by && (adopted_by->contains(entry) || adopted_by->contains(line)));
    if (owned) continue;
    return foreign(folder / (entry.ends_with('/') ? entry.substr(0, entry.size() - 1) : entry));
  }
  return {};
}

Status write_record(const fs::path& folder, const Listing& entries) {
  std::string text = std::string(kRecordWithKinds) + "\n";
  for (const auto& [entry, kind] : entries) text += record_line(entry, kind) + "\n";
  // Whatever has this name is removed first, because O_EXCL makes the open fail if anything is
  // there. The text thus goes into a new file, never through a link.
  const fs::path path = folder / kInstallRecord;
  ::unlink(path.c_str());
  UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  // The umask can narrow the mode given to open (077 leaves 0600), so fchmod sets it again. fsync
  // comes last, so success means the text was flushed to disk.
  if (file.get() < 0 || !write_all(file.get(), text) || ::fchmod(file.get(), 0644) != 0 ||
      ::fsync(file.get()) != 0)
    return Error{"update install failed: cannot write the install record: " + errno_text()};
  return {};
}

}  // namespace orvia::updater
