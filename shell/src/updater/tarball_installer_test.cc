#include "updater/tarball_installer.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "updater/package_fixture.h"
#include "updater/test_fakes.h"

namespace orvia::updater {
namespace {

namespace fs = std::filesystem;
using testing::Entry;
using testing::kProgram;
using testing::names_in;
using testing::pax;
using testing::read_file;
using testing::snapshot;
using testing::TempDir;
using testing::write_package;

// Makes chosen renames fail; the rest go to the file system.
class FlakyRenames final : public DirectoryRenames {
 public:
  int exchange(const fs::path& a, const fs::path& b) override {
    if (on_exchange) std::exchange(on_exchange, nullptr)();
    return exchange_error ? exchange_error : real.exchange(a, b);
  }
  int rename(const fs::path& from, const fs::path& to) override {
    ++renames;
    return renames == failing_rename ? EIO : real.rename(from, to);
  }
  SystemRenames real;
  int exchange_error = 0;
  int failing_rename = 0;  // the n-th rename fails (1-based); 0 for none
  int renames = 0;
  std::function<void()> on_exchange;  // runs once, before the first exchange
};

// The record of an install that brought `entries`.
void write_record(const fs::path& folder, const std::string& entries) {
  std::ofstream(folder / kInstallRecord) << entries;
}

// A root an earlier install made (the program and its record) with the user's binaries/.
struct Installation {
  Installation() {
    fs::create_directories(root / "binaries");
    std::ofstream(root / "orvia") << "old program";
    write_record(root, "orvia\n");
    std::ofstream(root / "binaries" / "engine") << "the user's engine";
    write_package(package, {kProgram, {"lib/helper", '0', "new helper", 0755}});
  }
  TempDir dir;
  fs::path root = dir.path() / "app";
  fs::path previous = dir.path() / "app.previous";
  fs::path package = dir.path() / "package.tar.gz";
};

TEST(TarballInstaller, SwitchesTheRootCarriesBinariesOverAndKeepsThePreviousCopy) {
  for (const int exchange_error : {0, EINVAL}) {  // an exchange, or two renames
    Installation i;
    fs::create_directory(i.previous);  // from an earlier update
    std::ofstream(i.previous / "orvia") << "older program";
    write_record(i.previous, "orvia\n");
    auto old = snapshot(i.root);
    FlakyRenames renames;
    renames.exchange_error = exchange_error;
    TarballInstaller installer(i.root, renames);
    ASSERT_TRUE(installer.check_installable());
    const Status installed = installer.install(i.package);
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(read_file(i.root / "orvia"), kProgram.data);
    EXPECT_EQ(read_file(i.root / "lib" / "helper"), "new helper");
    EXPECT_EQ(read_file(i.root / "binaries" / "engine"), "the user's engine");
    EXPECT_EQ(read_file(i.root / kInstallRecord), "/kinds\nlib/\nlib/helper\norvia\n");
    // The package names no mode for its top folder: the usual one, not the staging folder's.
    EXPECT_EQ(fs::status(i.root).permissions() & fs::perms::all, fs::perms(0755));
    old.erase("binaries");
    old.erase("binaries/engine");
    // Its record written anew, telling the kinds of what it holds.
    old[std::string(kInstallRecord)] = std::to_string(S_IFREG | 0644) + " /kinds\norvia\n";
    EXPECT_EQ(snapshot(i.previous), old);
    EXPECT_EQ(names_in(i.dir.path()),
              (std::vector<std::string>{"app", "app.previous", "package.tar.gz"}));

    // The new copy is the program's own, so the next update may replace it.
    TarballInstaller next(i.root, renames);
    EXPECT_TRUE(next.check_installable());
  }
}

// A copy with a record holds each entry as the record lists it: a file, a folder or a link the
// user put in place of an installed entry of another kind is not the program's. A record written
// before records told links apart lists a link as a file.
TEST(TarballInstaller, ARecordedEntryIsTheProgramsOnlyAsTheKindTheRecordLists) {
  enum Kind { File, Folder, Link };
  const char* const names[] = {"a file", "a folder", "a link"};
  const auto make = [](const fs::path& path, Kind kind) {
    if (kind == File) std::ofstream(path) << "x";
    if (kind == Folder) fs::create_directory(path);
    if (kind == Link) fs::create_symlink("../orvia", path);
  };
  const auto line = [](Kind kind) {
    return kind == File ? "lib/x\n" : kind == Folder ? "lib/x/\n" : "/link lib/x\n";
  };
  for (const Kind recorded : {File, Folder, Link}) {
    for (const Kind placed : {File, Folder, Link}) {
      const std::string name =
          std::string("recorded ") + names[recorded] + ", holding " + names[placed];
      Installation i;
      fs::create_directory(i.root / "lib");
      make(i.root / "lib" / "x", placed);
      write_record(i.root, std::string("/kinds\nlib/\n") + line(recorded) + "orvia\n");
      SystemRenames renames;
      const Status installable = TarballInstaller(i.root, renames).check_installable();
      if (recorded == placed) {
        EXPECT_TRUE(installable) << name << ": " << installable.error();
      } else {
        ASSERT_FALSE(installable) << name;
        EXPECT_EQ(installable.error(), "install location holds something no update installed: " +
                                           (i.root / "lib" / "x").string())
            << name;
      }
    }
  }
  // An older record: "lib/x" was a file or a link.
  for (const Kind placed : {File, Link}) {
    Installation i;
    fs::create_directory(i.root / "lib");
    make(i.root / "lib" / "x", placed);
    write_record(i.root, "lib/\nlib/x\norvia\n");
    SystemRenames renames;
    const Status installable = TarballInstaller(i.root, renames).check_installable();
    EXPECT_TRUE(installable) << names[placed] << ": " << installable.error();
  }
}

// A copy unpacked by hand has no record: it is replaced when the package brings everything it
// holds (binaries/ aside), and then has the record like any installed copy.
TEST(TarballInstaller, ACopyWithoutARecordIsReplacedWhenThePackageBringsAllItHolds) {
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
      {"the program alone", [](const fs::path&) {}},
      {"the program and a folder the package brings",
       [](const fs::path& root) { fs::create_directory(root / "lib"); }},
      {"the program and a file the package brings",
       [](const fs::path& root) {
         fs::create_directory(root / "lib");
         std::ofstream(root / "lib" / "helper") << "old helper";
       }},
  };
  for (const auto& [name, arrange] : cases) {
    Installation i;
    fs::remove(i.root / kInstallRecord);
    arrange(i.root);
    auto old = snapshot(i.root);
    SystemRenames renames;
    TarballInstaller installer(i.root, renames);
    ASSERT_TRUE(installer.check_installable()) << name;
    const Status installed = installer.install(i.package);
    ASSERT_TRUE(installed) << name << ": " << installed.error();
    EXPECT_EQ(read_file(i.root / "lib" / "helper"), "new helper") << name;
    EXPECT_EQ(read_file(i.root / "binaries" / "engine"), "the user's engine") << name;
    EXPECT_EQ(read_file(i.root / kInstallRecord), "/kinds\nlib/\nlib/helper\norvia\n") << name;
    old.erase("binaries");
    old.erase("binaries/engine");
    // The old copy now has the record of what it holds.
    std::string held = "/kinds\n";
    for (const auto& [path, what] : old)
      held += path + (what.starts_with(std::to_string(S_IFDIR | 0755)) ? "/\n" : "\n");
    old[std::string(kInstallRecord)] = std::to_string(S_IFREG | 0644) + " " + held;
    EXPECT_EQ(snapshot(i.previous), old) << name;
  }
}

// The next update removes the old copy of one that adopted a copy unpacked by hand, whatever
// that update no longer brings (here a file and a folder).
TEST(TarballInstaller, AnAdoptedCopyStaysTheProgramsOwnForTheNextUpdate) {
  Installation i;
  fs::remove(i.root / kInstallRecord);
  fs::create_directories(i.root / "lib");
  std::ofstream(i.root / "lib" / "helper") << "old helper";
  fs::create_directories(i.root / "share" / "icons");
  SystemRenames renames;
  write_package(i.package, {kProgram, {"lib/helper", '0', "new helper"}, {"share/icons", '5', ""}});
  ASSERT_TRUE(TarballInstaller(i.root, renames).install(i.package));

  write_package(i.package, {kProgram});
  TarballInstaller next(i.root, renames);
  ASSERT_TRUE(next.check_installable());
  const Status installed = next.install(i.package);
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(names_in(i.root), (std::vector<std::string>{".orvia-install", "binaries", "orvia"}));
  EXPECT_EQ(read_file(i.previous / "lib" / "helper"), "new helper");
  EXPECT_TRUE(fs::is_directory(i.previous / "share" / "icons"));
  EXPECT_EQ(read_file(i.root / "binaries" / "engine"), "the user's engine");
}

// An older version adopted a copy unpacked by hand without writing the old copy a record: that
// copy holds what the root's record lists, and is the program's own whatever the package brings.
TEST(TarballInstaller, AnOldCopyLeftWithoutARecordIsJudgedByTheRecordOfTheCopyThatReplacedIt) {
  Installation i;
  fs::create_directories(i.root / "lib");
  std::ofstream(i.root / "lib" / "old") << "brought by the first update";
  write_record(i.root, "lib/\nlib/old\norvia\n");
  fs::create_directories(i.previous / "lib");
  std::ofstream(i.previous / "orvia") << "the copy unpacked by hand";
  std::ofstream(i.previous / "lib" / "old") << "the copy unpacked by hand";
  SystemRenames renames;
  const Status installed = TarballInstaller(i.root, renames).install(i.package);
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(read_file(i.previous / "lib" / "old"), "brought by the first update");
}

// A copy unpacked by hand counts as the program's own only where each entry is of the kind the
// package brings by that path: regular file, folder and link are told apart.
TEST(TarballInstaller, ACopyWithoutARecordHoldsEachEntryAsThePackageBringsIt) {
  const std::vector<std::pair<const char*, char>> kinds = {
      {"file", '0'}, {"folder", '5'}, {"link", '2'}};
  for (const auto& [user_kind, user_type] : kinds) {
    for (const auto& [package_kind, package_type] : kinds) {
      const std::string name =
          std::string("the user's ") + user_kind + ", the package's " + package_kind;
      Installation i;
      fs::remove(i.root / kInstallRecord);
      fs::create_directories(i.root / "lib");
      std::ofstream(i.root / "lib" / "target") << "what links lead to";
      const fs::path entry = i.root / "lib" / "x";
      if (user_type == '0') std::ofstream(entry) << "the user's";
      if (user_type == '5') fs::create_directory(entry);
      if (user_type == '2') fs::create_symlink("target", entry);
      write_package(i.package, {kProgram,
                                {"lib/target", '0', "new"},
                                {"lib/x", package_type, package_type == '2' ? "target" : ""}});
      const auto before = snapshot(i.dir.path());
      SystemRenames renames;
      const Status installed = TarballInstaller(i.root, renames).install(i.package);
      if (user_type == package_type) {
        EXPECT_TRUE(installed) << name << ": " << installed.error();
        continue;
      }
      EXPECT_EQ(installed.error(),
                "install location holds something no update installed: " + entry.string())
          << name;
      EXPECT_EQ(snapshot(i.dir.path()), before) << name;
    }
  }
}

// What the package brings under binaries/ replaces the user's entry of that name, which stays
// with the old copy until the next update removes it; what the user placed there besides stays.
TEST(TarballInstaller, APackageBringingBinariesReplacesThoseAndKeepsTheUsersOthers) {
  Installation i;
  std::ofstream(i.root / "binaries" / "tool") << "the user's tool";
  write_package(i.package, {kProgram, {"binaries/engine", '0', "the release's engine", 0755}});
  SystemRenames renames;
  const Status installed = TarballInstaller(i.root, renames).install(i.package);
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(read_file(i.root / "binaries" / "engine"), "the release's engine");
  EXPECT_EQ(read_file(i.root / "binaries" / "tool"), "the user's tool");
  EXPECT_EQ(read_file(i.previous / "binaries" / "engine"), "the user's engine");
  EXPECT_EQ(read_file(i.previous / kInstallRecord), "/kinds\nbinaries/\nbinaries/engine\norvia\n");

  write_package(i.package, {kProgram});
  const Status next = TarballInstaller(i.root, renames).install(i.package);
  ASSERT_TRUE(next) << next.error();
  EXPECT_EQ(names_in(i.root / "binaries"), (std::vector<std::string>{"engine", "tool"}));
  EXPECT_EQ(read_file(i.root / "binaries" / "engine"), "the release's engine");
  EXPECT_FALSE(fs::exists(i.previous / "binaries"));
}

// The user's binaries/ is merged with the package's at every depth: what the user placed inside a
// folder the package also brings moves into the new copy, and the old copy keeps only what the
// package replaced.
TEST(TarballInstaller, TheUsersBinariesAreMergedAtEveryDepth) {
  struct Case {
    const char* name;
    std::vector<std::string> user_files;  // below binaries/
    std::vector<Entry> package;
    std::vector<std::string> kept_by_old_copy;  // below binaries/
  };
  const std::vector<Case> cases = {
      {"a model beside the package's models",
       {"models/my-model.bin"},
       {kProgram, {"binaries/models/", '5', ""}, {"binaries/models/release.bin", '0', "r"}},
       {}},
      {"three folders down",
       {"models/a/b/mine.bin", "models/a/other.txt"},
       {kProgram, {"binaries/models/a/b/release.bin", '0', "r"}},
       {}},
      {"a folder the package does not bring moves whole",
       {"models/mine/one.bin", "models/mine/two.bin"},
       {kProgram, {"binaries/models/release.bin", '0', "r"}},
       {}},
      {"a file the package brings replaces the user's",
       {"models/release.bin", "models/mine.bin"},
       {kProgram, {"binaries/models/release.bin", '0', "r"}},
       {"models/release.bin"}},
  };
  for (const auto& c : cases) {
    Installation i;
    for (const auto& file : c.user_files) {
      fs::create_directories((i.root / "binaries" / file).parent_path());
      std::ofstream(i.root / "binaries" / file) << "the user's " << file;
    }
    write_package(i.package, c.package);
    SystemRenames renames;
    const Status installed = TarballInstaller(i.root, renames).install(i.package);
    ASSERT_TRUE(installed) << c.name << ": " << installed.error();
    EXPECT_EQ(read_file(i.root / "binaries" / "engine"), "the user's engine") << c.name;
    for (const auto& file : c.user_files) {
      const bool replaced = std::find(c.kept_by_old_copy.begin(), c.kept_by_old_copy.end(), file) !=
                            c.kept_by_old_copy.end();
      EXPECT_EQ(read_file((replaced ? i.previous : i.root) / "binaries" / file),
                "the user's " + file)
          << c.name << ": " << file;
      EXPECT_EQ(fs::exists(i.previous / "binaries" / file), replaced) << c.name << ": " << file;
    }
    for (const auto& entry : c.package)
      if (entry.type == '0') {
        EXPECT_EQ(read_file(i.root / entry.path), entry.data) << c.name;
      }

    // The next update finds the old copy the program's own and keeps every file of the user's.
    write_package(i.package, {kProgram});
    const Status next = TarballInstaller(i.root, renames).install(i.package);
    ASSERT_TRUE(next) << c.name << ": " << next.error();
    for (const auto& file : c.user_files)
      if (std::find(c.kept_by_old_copy.begin(), c.kept_by_old_copy.end(), file) ==
          c.kept_by_old_copy.end()) {
        EXPECT_EQ(read_file(i.root / "binaries" / file), "the user's " + file) << c.name;
      }
  }
}

// Where the package brings a folder and the user placed something else by that name (a link to a
// folder elsewhere, a file), or the other way round, nothing is merged: the install is refused,
// naming the entry, with everything as it was.
TEST(TarballInstaller, AUsersEntryOfAnotherKindThanThePackagesFolderIsRefusedByName) {
  struct Case {
    const char* name;
    std::function<void(Installation&, const fs::path& outside)> arrange;
    std::vector<Entry> package;
    std::string error;  // the entry below the test's folder
  };
  const std::vector<Case> cases = {
      {"binaries/ a link to a folder elsewhere",
       [](Installation& i, const fs::path& outside) {
         fs::remove_all(i.root / "binaries");
         fs::create_directory_symlink(outside, i.root / "binaries");
       },
       {kProgram, {"binaries/engine", '0', "the release's"}},
       "install location holds a link where the update brings a folder: app/binaries"},
      {"binaries/models a link to a folder elsewhere",
       [](Installation& i, const fs::path& outside) {
         fs::create_directory_symlink(outside, i.root / "binaries" / "models");
       },
       {kProgram, {"binaries/models/release.bin", '0', "r"}},
       "install location holds a link where the update brings a folder: app/binaries/models"},
      {"binaries/models a file",
       [](Installation& i, const fs::path&) {
         std::ofstream(i.root / "binaries" / "models") << "the user's";
       },
       {kProgram, {"binaries/models/", '5', ""}},
       "install location holds a file where the update brings a folder: app/binaries/models"},
      {"binaries/models a folder where the package brings a file",
       [](Installation& i, const fs::path&) {
         fs::create_directories(i.root / "binaries" / "models");
         std::ofstream(i.root / "binaries" / "models" / "mine.bin") << "the user's";
       },
       {kProgram, {"binaries/models", '0', "r"}},
       "install location holds a folder where the update brings a file: app/binaries/models"},
  };
  for (const auto& c : cases) {
    Installation i;
    const fs::path outside = i.dir.path() / "elsewhere";
    fs::create_directory(outside);
    std::ofstream(outside / "model.bin") << "the user's model";
    c.arrange(i, outside);
    write_package(i.package, c.package);
    const auto before = snapshot(i.dir.path());
    SystemRenames renames;
    const Status installed = TarballInstaller(i.root, renames).install(i.package);
    ASSERT_FALSE(installed) << c.name;
    const auto colon = c.error.rfind(": ");
    EXPECT_EQ(installed.error(),
              c.error.substr(0, colon + 2) + (i.dir.path() / c.error.substr(colon + 2)).string())
        << c.name;
    EXPECT_EQ(snapshot(i.dir.path()), before) << c.name;
  }
}

// What the user places in the old copy while the copies are switched is not the program's: the
// old copy's record leaves it out, so that the next update refuses rather than removes it.
TEST(TarballInstaller, AFilePlacedWhileTheCopiesAreSwitchedIsNotRecordedAsTheProgramsOwn) {
  Installation i;
  fs::create_directories(i.root / "binaries" / "models");
  std::ofstream(i.root / "binaries" / "models" / "mine.bin") << "the user's";
  write_package(i.package, {kProgram, {"binaries/models/release.bin", '0', "r"}});
  FlakyRenames renames;
  renames.on_exchange = [&i] {
    std::ofstream(i.root / "binaries" / "models" / "late.bin") << "placed during the switch";
  };
  const Status installed = TarballInstaller(i.root, renames).install(i.package);
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(read_file(i.root / "binaries" / "models" / "mine.bin"), "the user's");
  EXPECT_EQ(read_file(i.previous / kInstallRecord), "/kinds\nbinaries/\nbinaries/models/\norvia\n");

  write_package(i.package, {kProgram});
  const Status next = TarballInstaller(i.root, renames).install(i.package);
  EXPECT_EQ(next.error(), "install location holds something no update installed: " +
                              (i.previous / "binaries" / "models" / "late.bin").string());
  EXPECT_EQ(read_file(i.previous / "binaries" / "models" / "late.bin"), "placed during the switch");
}

TEST(TarballInstaller, ARootHoldingWhatNoInstallBroughtIsRefusedUntouched) {
  struct Case {
    const char* name;
    std::function<void(Installation&)> arrange;
    std::string first_foreign;  // below the test's folder
    // A folder without a record is judged by the package: only once it is unpacked.
    bool judged_by_package = false;
  };
  const std::vector<Case> cases = {
      {"a file the user placed beside the program",
       [](Installation& i) { std::ofstream(i.root / "notes.txt") << "mine"; }, "app/notes.txt"},
      {"a copy without a record and a file the user placed beside it",
       [](Installation& i) {
         fs::remove(i.root / kInstallRecord);
         std::ofstream(i.root / "notes.txt") << "mine";
       },
       "app/notes.txt", true},
      {"a build folder: no record",
       [](Installation& i) {
         fs::remove(i.root / kInstallRecord);
         fs::create_directories(i.root / "CMakeFiles" / "orvia.dir");
         std::ofstream(i.root / "build.ninja") << "rules";
       },
       "app/CMakeFiles", true},
      {"a copy without a record holding a folder where the package brings a file",
       [](Installation& i) {
         fs::remove(i.root / kInstallRecord);
         fs::create_directories(i.root / "lib" / "helper");
       },
       "app/lib/helper", true},
      {"a previous copy without a record holding what the package does not bring",
       [](Installation& i) {
         fs::create_directory(i.previous);
         std::ofstream(i.previous / "orvia") << "older program";
         std::ofstream(i.previous / "old-only") << "dropped since";
       },
       "app.previous/old-only", true},
      {"something placed inside a folder an install brought",
       [](Installation& i) {
         fs::create_directory(i.root / "lib");
         std::ofstream(i.root / "lib" / "helper") << "old helper";
         std::ofstream(i.root / "lib" / "mine") << "mine";
         write_record(i.root, "lib/\nlib/helper\norvia\n");
       },
       "app/lib/mine"},
      {"a file where the record lists a folder",
       [](Installation& i) {
         std::ofstream(i.root / "lib") << "a file";
         write_record(i.root, "lib/\norvia\n");
       },
       "app/lib"},
      {"the previous copy holds the user's file",
       [](Installation& i) {
         fs::create_directories(i.previous / "binaries");
         std::ofstream(i.previous / "orvia") << "older program";
         std::ofstream(i.previous / "binaries" / "engine") << "moved here by the user";
         write_record(i.previous, "orvia\n");
       },
       "app.previous/binaries"},
      {"the previous copy is the user's file",
       [](Installation& i) { std::ofstream(i.previous) << "mine"; }, "app.previous"},
  };
  for (const auto& c : cases) {
    Installation i;
    c.arrange(i);
    const auto before = snapshot(i.dir.path());
    SystemRenames renames;
    TarballInstaller installer(i.root, renames);
    const std::string error = "install location holds something no update installed: " +
                              (i.dir.path() / c.first_foreign).string();
    if (c.judged_by_package)
      EXPECT_TRUE(installer.check_installable()) << c.name;
    else
      EXPECT_EQ(installer.check_installable().error(), error) << c.name;
    EXPECT_EQ(installer.install(i.package).error(), error) << c.name;
    EXPECT_EQ(snapshot(i.dir.path()), before) << c.name;
  }
}

TEST(TarballInstaller, AfterAFailureTheRootIsAsItWasAndNothingIsLeftBeside) {
  struct Case {
    const char* name;
    int exchange_error;
    int failing_rename;
    bool earlier_previous;
    std::vector<Entry> package;
  };
  const std::vector<Case> cases = {
      {"bad package", 0, 0, true, {{"/abs", '0', "x"}}},
      {"NUL in a name",
       0,
       0,
       false,
       {kProgram, {"pax", 'x', pax("path", std::string("..\0/escaped", 11))}, {"x", '0', "x"}}},
      {"over the cap", 0, 0, false, {kProgram, {"big", '0', std::string(70'000, 'x')}}},
      {"exchange refused", EPERM, 0, false, {}},
      {"carrying binaries over fails", 0, 1, false, {}},
      {"keeping the old copy fails", 0, 2, false, {}},
      {"setting the earlier copy aside fails", 0, 1, true, {}},
      {"moving the root away fails", EINVAL, 2, false, {}},
      {"placing the new copy fails", EINVAL, 3, false, {}},
      {"placing the new copy fails, earlier copy", EINVAL, 4, true, {}},
      {"carrying the user's entry beside the package's binaries fails",
       0,
       1,
       false,
       {kProgram, {"binaries/other", '0', "the release's"}}},
      {"keeping the old copy fails after carrying the user's entry",
       0,
       2,
       false,
       {kProgram, {"binaries/other", '0', "the release's"}}},
  };
  for (const auto& c : cases) {
    Installation i;
    if (c.earlier_previous) {
      fs::create_directory(i.previous);
      std::ofstream(i.previous / "orvia") << "older program";
      write_record(i.previous, "orvia\n");
    }
    if (!c.package.empty()) write_package(i.package, c.package);
    const auto before = snapshot(i.dir.path());
    FlakyRenames renames;
    renames.exchange_error = c.exchange_error;
    renames.failing_rename = c.failing_rename;
    TarballInstaller installer(i.root, renames, 64 * 1024);
    EXPECT_FALSE(installer.install(i.package)) << c.name;
    EXPECT_EQ(snapshot(i.dir.path()), before) << c.name;
  }
}

TEST(TarballInstaller, DownloadFileAndWritableCheck) {
  Installation i;
  SystemRenames renames;
  TarballInstaller installer(i.root, renames);
  const auto file = installer.create_download_file();
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(file.value().parent_path(), i.dir.path());
  EXPECT_TRUE(file.value().filename().string().starts_with(".app.download-"));

  TarballInstaller missing(i.dir.path() / "gone", renames);
  EXPECT_EQ(missing.check_installable().error(),
            "install location is not writable: " + (i.dir.path() / "gone").string());
}

}  // namespace
}  // namespace orvia::updater
