// Carrying what the user placed under binaries/ into a new copy of the program. The package may
// bring a binaries/ of its own: the two trees are merged down to every entry the package does not
// bring, which moves over as it is. Where the package brings a file or a link, it replaces the
// user's file or link of that name (the user's stays with the old copy). Where one of the two
// brings a folder and the other does not, nothing can be merged without losing what the user
// placed, so the install is refused, naming the entry: a user's binaries/ that is a link to a
// folder elsewhere among them.
#pragma once

#include <filesystem>
#include <vector>

#include "core/result.h"

namespace orvia::updater {

struct Move {
  std::filesystem::path from, to;
};

// The moves, parents before what lies below them, that carry the user's `root`/binaries into
// `staging`/binaries, where the package is unpacked. Nothing is moved here.
Result<std::vector<Move>> user_entries_to_carry(const std::filesystem::path& root,
                                                const std::filesystem::path& staging);

}  // namespace orvia::updater
