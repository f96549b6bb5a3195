/*
 * Builds a small install and staging tree on disk for each case, asks user_entries_to_carry for
 * the moves and compares them with the expected ones. The first test varies a single entry, x,
 * inside two binaries/ folders that both exist; the second varies binaries/ itself. The function
 * only lists moves, so the checks look at the list or the refusal, not at the disk afterwards.
 */
#include "updater/user_folder_merge.h"

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "updater/test_fakes.h"

namespace orvia::updater {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

enum class Kind { None, File, Folder, Link };

// None creates nothing. A folder gets a file, so that there is something below it to carry. The
// link's target is not created beside it: a link has to be judged without being followed.
void make(const fs::path& path, Kind kind) {
  if (kind == Kind::File) std::ofstream(path) << "x";
  if (kind == Kind::Folder) {
    fs::create_directory(path);
    std::ofstream(path / "inside") << "x";
  }
  if (kind == Kind::Link) fs::create_symlink("elsewhere", path);
}

// By the kinds of the user's binaries/x and the package's: moved, left for the package's, or
// refused with the two kinds named.
TEST(UserEntriesToCarry, ByTheKindsOfTheUsersEntryAndThePackages) {
  struct Case {
    Kind user, package;
    std::vector<std::string> moved;  // below binaries/, from the root to the staging folder
    // Empty where the call is expected to succeed.
    std::string refusal;             // the words before ": <entry>"
  };
  // A folder against a file or link is refused, while files and links may replace each other. A
  // user's folder that the package lacks is the single move "x", without "x/inside", as the folder
  // takes its contents along.
  const std::vector<Case> cases = {
      {Kind::None, Kind::File, {}, ""},
      {Kind::File, Kind::None, {"x"}, ""},
      {Kind::Folder, Kind::None, {"x"}, ""},
      {Kind::Link, Kind::None, {"x"}, ""},
      {Kind::File, Kind::File, {}, ""},
      {Kind::Link, Kind::File, {}, ""},
      {Kind::File, Kind::Link, {}, ""},
      {Kind::Link, Kind::Link, {}, ""},
      {Kind::Folder, Kind::Folder, {"x/inside"}, ""},
      {Kind::Link,
       Kind::Folder,
       {},
       "install location holds a link where the update brings a folder"},
      {Kind::File,
       Kind::Folder,
       {},
       "install location holds a file where the update brings a folder"},
      {Kind::Folder,
       Kind::File,
       {},
       "install location holds a folder where the update brings a file"},
      {Kind::Folder,
       Kind::Link,
       {},
       "install location holds a folder where the update brings a link"},
  };
  for (const auto& c : cases) {
    const std::string name = "user " + std::to_string(static_cast<int>(c.user)) + ", package " +
                             std::to_string(static_cast<int>(c.package));
    TempDir dir;
    const fs::path root = dir.path() / "app", staging = dir.path() / "staging";
    fs::create_directories(root / "binaries");
    fs::create_directories(staging / "binaries");
    make(root / "binaries" / "x", c.user);
    // Left empty, unlike the folder make() builds: with `inside` on both sides the package's file
    // would replace the user's, and the case of two folders would expect a move that is not
    // listed.
    if (c.package == Kind::Folder)
      fs::create_directory(staging / "binaries" / "x");
    else
      make(staging / "binaries" / "x", c.package);
    const auto moves = user_entries_to_carry(root, staging);
    if (!c.refusal.empty()) {
      ASSERT_FALSE(moves) << name;
      // The entry named is the user's, under root, not the staged one.
      EXPECT_EQ(moves.error(), c.refusal + ": " + (root / "binaries" / "x").string()) << name;
      continue;
    }
    ASSERT_TRUE(moves) << name << ": " << moves.error();
    std::vector<Move> expected;
    for (const auto& entry : c.moved)
      expected.push_back({root / "binaries" / entry, staging / "binaries" / entry});
    // Asserted before the loop, which indexes the moves by the positions of `expected`.
    ASSERT_EQ(moves.value().size(), expected.size()) << name;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(moves.value()[k].from, expected[k].from) << name;
      EXPECT_EQ(moves.value()[k].to, expected[k].to) << name;
    }
  }
}

// Without a binaries/ of the package's the user's moves whole, whatever it is; without one of the
// user's nothing moves.
TEST(UserEntriesToCarry, TheWholeFolderWhenThePackageBringsNone) {
  for (const bool as_link : {false, true}) {
    TempDir dir;
    const fs::path root = dir.path() / "app", staging = dir.path() / "staging";
    fs::create_directories(root);
    fs::create_directories(staging);
    if (as_link) {
      fs::create_directory(dir.path() / "elsewhere");
      fs::create_directory_symlink(dir.path() / "elsewhere", root / "binaries");
    } else {
      // The subfolder would show up as a second move if the walk went below binaries/ although the
      // package has none.
      fs::create_directories(root / "binaries" / "models");
    }
    const auto moves = user_entries_to_carry(root, staging);
    ASSERT_TRUE(moves) << moves.error();
    ASSERT_EQ(moves.value().size(), 1u);
    EXPECT_EQ(moves.value()[0].from, root / "binaries");
    EXPECT_EQ(moves.value()[0].to, staging / "binaries");
  }
  // The user has no binaries/ here, so merge() returns at its first check and the list stays
  // empty.
  TempDir dir;
  fs::create_directories(dir.path() / "app");
  fs::create_directories(dir.path() / "staging" / "binaries");
  const auto none = user_entries_to_carry(dir.path() / "app", dir.path() / "staging");
  ASSERT_TRUE(none) << none.error();
  EXPECT_TRUE(none.value().empty());
}

}  // namespace
}  // namespace orvia::updater
