/*
 * Builds small packages with write_package, unpacks them into an "out" folder and checks either
 * the resulting tree or the exact error text. The tests cover what gets written, the modes it
 * gets, the size cap and the entry rules. The rule and cap tests are tables whose cases each get
 * their own TempDir, because unpacking refuses a file that already exists and leftovers from one
 * case would fail the next. The fixture writes modes, names and types as given, so packages that
 * break the rules can be built too.
 */
#include "updater/package_unpack.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "updater/install_record.h"
#include "updater/package_fixture.h"
#include "updater/test_fakes.h"

namespace orvia::updater {
namespace {

namespace fs = std::filesystem;
using testing::Entry;
using testing::kProgram;
using testing::pax;
using testing::read_file;
using testing::TempDir;
using testing::write_package;

TEST(UnpackPackage, WritesFilesFoldersAndInsideLinks) {
  TempDir dir;
  const std::string deep(120, 'd');
  // The 125-byte docs path exceeds the 100-byte name field, so the fixture puts a long-name record
  // before it. The pax record renames the entry after it, so "docs/short" must not appear. No
  // entry lists docs/, so it has to be created on the way to its files. "current" leads through
  // "lib/current" and its ".." back to the top, which is still inside.
  write_package(dir.path() / "p.tar.gz", {{"./", '5', "", 0750},
                                          kProgram,
                                          {"lib/", '5', "", 0555},
                                          {"lib/helper", '0', "helper", 0755},
                                          {"lib/current", '2', "../orvia"},
                                          {"current", '2', "lib/current"},
                                          {"docs/" + deep, '0', "long name"},
                                          {"pax", 'x', pax("path", "docs/named by pax")},
                                          {"docs/short", '0', "pax name"},
                                          {std::string(kInstallRecord), '0', "orvia\nanything\n"}});
  fs::create_directory(dir.path() / "out");
  const Status unpacked = unpack_package(dir.path() / "p.tar.gz", dir.path() / "out");
  ASSERT_TRUE(unpacked) << unpacked.error();
  const fs::path out = dir.path() / "out";
  EXPECT_EQ(read_file(out / "orvia"), kProgram.data);
  EXPECT_EQ(read_file(out / "lib" / "helper"), "helper");
  EXPECT_EQ(fs::read_symlink(out / "lib/current"), "../orvia");
  EXPECT_EQ(fs::read_symlink(out / "current"), "lib/current");
  EXPECT_EQ(read_file(out / "docs" / deep), "long name");
  EXPECT_EQ(read_file(out / "docs" / "named by pax"), "pax name");
  EXPECT_FALSE(fs::exists(out / "docs" / "short"));
  EXPECT_FALSE(fs::exists(out / kInstallRecord));  // the installer writes its own
}

TEST(UnpackPackage, ModesAreNormalised) {
  struct Case {
    char type;
    std::uint32_t packaged, installed;
  };
  // One execute bit of the three is enough for a file to get 0755, so 0001 does and 0400 gives
  // 0644. Folders get 0755 whatever they carry; 01777 is accepted because only the set-id bits,
  // 06000, are refused.
  const std::vector<Case> cases = {
      {'0', 0644, 0644}, {'0', 0600, 0644}, {'0', 0666, 0644},  {'0', 0000, 0644},
      {'0', 0400, 0644}, {'0', 0755, 0755}, {'0', 0700, 0755},  {'0', 0777, 0755},
      {'0', 0100, 0755}, {'0', 0001, 0755}, {'5', 0755, 0755},  {'5', 0000, 0755},
      {'5', 0500, 0755}, {'5', 0777, 0755}, {'5', 01777, 0755}, {'5', 0700, 0755},
  };
  // The umask belongs to the whole process, so it is put back right after unpacking, before the
  // ASSERT that could return early and leave it to later tests.
  const mode_t umask_was = ::umask(077);  // the folders' modes do not depend on it
  TempDir dir;
  // "./" has no components left once "." is skipped, so its 0700 is never applied.
  std::vector<Entry> entries = {{"./", '5', "", 0700}, kProgram};
  for (std::size_t i = 0; i < cases.size(); ++i)
    entries.push_back({"e" + std::to_string(i) + (cases[i].type == '5' ? "/" : ""), cases[i].type,
                       "", cases[i].packaged});
  // A folder named only by the entries inside it gets the usual mode too.
  entries.push_back({"implied/file", '0', "x", 0644});
  write_package(dir.path() / "p.tar.gz", entries);
  fs::create_directory(dir.path() / "out");
  const Status unpacked = unpack_package(dir.path() / "p.tar.gz", dir.path() / "out");
  ::umask(umask_was);
  ASSERT_TRUE(unpacked) << unpacked.error();
  // The 07777 mask drops the file type but keeps the sticky bit, so a 01777 folder that kept it
  // would fail the comparison.
  const auto mode_of = [](const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
  };
  const fs::path out = dir.path() / "out";
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(mode_of(out / ("e" + std::to_string(i))), cases[i].installed)
        << cases[i].type << " " << std::oct << cases[i].packaged;
  // Under this umask "out" was created without group or other access; unpack_package opens it up
  // to 0755 as its last step.
  EXPECT_EQ(mode_of(out), 0755u);
  EXPECT_EQ(mode_of(out / "implied"), 0755u);
}

TEST(UnpackPackage, TheUnpackedTotalIsCapped) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::uint64_t cap;
    bool fits;
  };
  const std::string data(3000, 'x');
  std::vector<Entry> many_empty = {kProgram};
  for (int i = 0; i < 40; ++i) many_empty.push_back({"f" + std::to_string(i), '0', "", 0644});
  // Each entry costs 512 bytes plus its unpadded data, and kProgram holds 19 bytes. The first case
  // takes 531 + 3512 = 4043 of 4096, and the same package is over 3500. Two data files need 7555,
  // over 6000. The 40 empty files need 531 + 40 * 512 = 21011, over 16384, so entries without data
  // cannot escape the cap.
  const std::vector<Case> cases = {
      {"fits", {kProgram, {"data", '0', data}}, 4096, true},
      {"one file over", {kProgram, {"data", '0', data}}, 3500, false},
      {"many small files over", {kProgram, {"a", '0', data}, {"b", '0', data}}, 6000, false},
      {"many empty files over", many_empty, 16 * 1024, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_package(dir.path() / "p.tar.gz", c.entries);
    fs::create_directory(dir.path() / "out");
    const Status unpacked = unpack_package(dir.path() / "p.tar.gz", dir.path() / "out", c.cap);
    EXPECT_EQ(unpacked.ok(), c.fits) << c.name;
    if (!c.fits) {
      EXPECT_EQ(unpacked.error(),
                "update package unpacks to more than " + std::to_string(c.cap) + " bytes")
          << c.name;
    }
  }
}

TEST(UnpackPackage, EntryRules) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::string error;
  };
  // "here/.." looks like the top when read as text, but "here" is the top itself, so ".." leaves
  // it. "up" through "lib/back" can only be judged once the later link exists. The loop ends at
  // the 41st hop. "here/x" is refused although its link stays inside, since folders are opened
  // without following links. The strings with a NUL need an explicit length, or they would end at
  // it; for a bad link target the error names the entry, not the target.
  const std::vector<Case> cases = {
      {"absolute path",
       {kProgram, {"/etc/passwd", '0', "x"}},
       "update package holds an absolute path: /etc/passwd"},
      {"parent step",
       {kProgram, {"lib/../../x", '0', "x"}},
       "update package holds a path with \"..\": lib/../../x"},
      {"link leading outside",
       {kProgram, {"up", '2', "../outside"}},
       "update package holds a link leading outside: up"},
      {"absolute link",
       {kProgram, {"etc", '2', "/etc"}},
       "update package holds a link leading outside: etc"},
      {"link leading outside through another link",
       {kProgram, {"here", '2', "."}, {"up", '2', "here/.."}},
       "update package holds a link leading outside: up"},
      {"link leading outside through a later link",
       {kProgram, {"up", '2', "lib/back/.."}, {"lib/back", '2', ".."}},
       "update package holds a link leading outside: up"},
      {"links in a loop",
       {kProgram, {"a", '2', "b"}, {"b", '2', "a"}},
       "update package holds a link leading outside: a"},
      {"write through a link",
       {kProgram, {"here", '2', "."}, {"here/x", '0', "x"}},
       "update package writes through a link or file: here/x"},
      {"hard link",
       {kProgram, {"copy", '1', "orvia"}},
       "update package holds an entry that is not a file, folder or link: copy"},
      {"device",
       {kProgram, {"null", '3', ""}},
       "update package holds an entry that is not a file, folder or link: null"},
      {"set-id bit",
       {{"orvia", '0', "x", 04755}},
       "update package holds an entry with set-id bits: orvia"},
      {"entry twice", {kProgram, kProgram}, "update package holds an entry twice: orvia"},
      {"NUL in a pax name",
       {kProgram, {"pax", 'x', pax("path", std::string("..\0/escaped", 11))}, {"x", '0', "x"}},
       "update package holds a name with a control character: ..\\x00/escaped"},
      {"NUL in a pax link target",
       {kProgram, {"pax", 'x', pax("linkpath", std::string("..\0x", 4))}, {"l", '2', "ok"}},
       "update package holds a name with a control character: l"},
      {"line break in a name",
       {kProgram, {"a\nb", '0', "x"}},
       "update package holds a name with a control character: a\\x0ab"},
      {"delete character in a name",
       {kProgram, {"a\x7f", '0', "x"}},
       "update package holds a name with a control character: a\\x7f"},
      {"binaries as a file",
       {kProgram, {"binaries", '0', "engine", 0755}},
       "update package holds binaries/ as something other than a folder: binaries"},
      {"binaries as a link",
       {kProgram, {"lib", '5', ""}, {"binaries", '2', "lib"}},
       "update package holds binaries/ as something other than a folder: binaries"},
      {"no program", {{"readme", '0', "x"}}, "update package has no executable orvia at its top"},
      {"program not executable",
       {{"orvia", '0', "x", 0644}},
       "update package has no executable orvia at its top"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_package(dir.path() / "p.tar.gz", c.entries);
    fs::create_directory(dir.path() / "out");
    const Status unpacked = unpack_package(dir.path() / "p.tar.gz", dir.path() / "out");
    ASSERT_FALSE(unpacked) << c.name;
    EXPECT_EQ(unpacked.error(), c.error) << c.name;
  }
  // The temporary stream closes at the end of its statement, so the text is on disk before it is
  // read. The target is an existing folder, because failing to open it would give a different
  // error.
  TempDir dir;
  std::ofstream(dir.path() / "p.tar.gz") << "not gzip at all";
  EXPECT_EQ(unpack_package(dir.path() / "p.tar.gz", dir.path()).error(),
            "update package is not a valid gzip'd tar archive");
}

}  // namespace
}  // namespace orvia::updater
