/*
 * Walks the user's folder and the package's staged one side by side and lists the moves that keep
 * what the package lacks. merge() descends only where both sides hold a folder and appends to one
 * shared vector; the first refusal or read error ends the walk and drops the moves listed so far.
 */
#include "updater/user_folder_merge.h"

#include <string>

#include "updater/install_record.h"

namespace orvia::updater {
namespace {

namespace fs = std::filesystem;

std::string named(EntryKind kind) {
  switch (kind) {
    case EntryKind::File:
      return "a file";
    case EntryKind::Folder:
      return "a folder";
    case EntryKind::Link:
      return "a link";
    case EntryKind::Other:
      break;
  }
  return "an entry that is not a file, folder or link";
}

// Adds the moves of the user's entry `user` beside the package's `staged` of the same name.
Status merge(const fs::path& user, const fs::path& staged, std::vector<Move>& moves) {
  std::error_code ec;
  // Looks at a link itself, not its target, so a link to a folder counts as a link and is not
  // walked into.
  const auto user_status = fs::symlink_status(user, ec);
  if (!fs::exists(user_status)) return {};  // gone since it was listed
  const auto staged_status = fs::symlink_status(staged, ec);
  if (!fs::exists(staged_status)) {
    // One move takes a whole subtree; nothing below it is listed.
    moves.push_back({user, staged});
    return {};
  }
  const EntryKind mine = kind_of(user_status.type()), brought = kind_of(staged_status.type());
  if ((mine == EntryKind::Folder) != (brought == EntryKind::Folder))
    return Error{"install location holds " + named(mine) + " where the update brings " +
                 named(brought) + ": " + user.string()};
  if (mine != EntryKind::Folder) return {};  // the package's replaces it
  for (fs::directory_iterator it(user, ec), end; !ec && it != end; it.increment(ec))
    if (Status merged = merge(it->path(), staged / it->path().filename(), moves); !merged)
      return merged;
  // A failed open or increment also ends the loop, so only `ec` tells an unreadable folder from a
  // finished one.
  if (ec) return unreadable(user, ec.message());
  return {};
}

}  // namespace

Result<std::vector<Move>> user_entries_to_carry(const fs::path& root, const fs::path& staging) {
  std::vector<Move> moves;
  if (Status merged = merge(root / kUserFolder, staging / kUserFolder, moves); !merged)
    return Error{merged.error()};
  return moves;
}

}  // namespace orvia::updater
