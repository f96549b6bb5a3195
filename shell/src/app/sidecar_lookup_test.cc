/*
 * Runs the lookup against real files in a temporary tree that has a resource folder and a program
 * folder, each with its "binaries". The tests cover the order of the candidates, the choice among
 * several existing files, and the wording of the error when there is none.
 */
#include "app/sidecar_lookup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/application.h"

namespace orvia {
namespace {

// Creates the four searched folders empty, so a test finds only what it places itself through
// file().
class SidecarLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("orvia-lookup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    paths_.resource_dir = root_ / "res";
    paths_.executable_dir = root_ / "bin";
    for (const auto& d : {root_ / "res" / "binaries", root_ / "bin" / "binaries"})
      std::filesystem::create_directories(d);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // The file gets no execute permission; the lookup asks only for a regular file, so this is
  // enough.
  std::filesystem::path file(const std::filesystem::path& folder, std::string_view tool) {
    auto path = folder / sidecar_file_name(tool);
    std::ofstream(path) << "#!/bin/sh\n";
    return path;
  }
  std::filesystem::path root_;
  AppPaths paths_;
};

TEST_F(SidecarLookup, CandidatesComeInTheirFixedOrder) {
  EXPECT_EQ(sidecar_file_name("tov"), "tov-x86_64-unknown-linux-gnu");
  EXPECT_EQ(
      sidecar_candidates(paths_, "ollama"),
      (std::vector<std::filesystem::path>{root_ / "res/ollama-x86_64-unknown-linux-gnu",
                                          root_ / "res/binaries/ollama-x86_64-unknown-linux-gnu",
                                          root_ / "bin/ollama-x86_64-unknown-linux-gnu",
                                          root_ / "bin/binaries/ollama-x86_64-unknown-linux-gnu"}));
  // Each unknown folder takes its two candidates away: four become two, then none.
  paths_.resource_dir.reset();
  EXPECT_EQ(sidecar_candidates(paths_, "tov").size(), 2u);
  paths_.executable_dir.reset();
  EXPECT_TRUE(sidecar_candidates(paths_, "tov").empty());
}

TEST_F(SidecarLookup, TheFirstExistingRegularFileWins) {
  EXPECT_EQ(find_sidecar_exe(paths_, "tov"), std::nullopt);
  // Files are added from the last place towards the first, so a later find must switch to the
  // earlier candidate although the old file still exists.
  const auto last = file(root_ / "bin" / "binaries", "tov");
  EXPECT_EQ(find_sidecar_exe(paths_, "tov"), last);
  file(root_ / "res" / "binaries", "tov");
  const auto first = file(root_ / "res", "tov");
  EXPECT_EQ(find_sidecar_exe(paths_, "tov"), first);
}

TEST_F(SidecarLookup, AFolderNamedLikeTheExecutableIsSkipped) {
  // The folder sits at the very first candidate, so a check for mere existence would return it and
  // the test would fail.
  std::filesystem::create_directories(root_ / "res" / sidecar_file_name("ollama"));
  const auto next = file(root_ / "res" / "binaries", "ollama");
  EXPECT_EQ(find_sidecar_exe(paths_, "ollama"), next);
}

TEST_F(SidecarLookup, AMissingExecutableIsNamedWithTheFoldersLookedIn) {
  EXPECT_EQ(locate_sidecar(paths_, "orvia").error(),
            "executable orvia-x86_64-unknown-linux-gnu not found beside the program; looked in " +
                (root_ / "res").string() + ", " + (root_ / "res/binaries").string() + ", " +
                (root_ / "bin").string() + " and " + (root_ / "bin/binaries").string());
  const auto placed = file(root_ / "bin" / "binaries", "orvia");
  EXPECT_EQ(locate_sidecar(paths_, "orvia").value(), placed);
  // With no folder known there is nothing to list, and the message ends before "; looked in", even
  // though the file placed above still exists.
  paths_.resource_dir.reset();
  paths_.executable_dir.reset();
  EXPECT_EQ(locate_sidecar(paths_, "orvia").error(),
            "executable orvia-x86_64-unknown-linux-gnu not found beside the program");
}

}  // namespace
}  // namespace orvia
