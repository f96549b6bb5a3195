#include "updater/tarball_installer.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "updater/test_fakes.h"

namespace orvia::updater {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;

// One tar entry as a test writes it: type '0' file, '5' folder, '2' symlink, 'x' pax records
// for the next entry, or any other.
struct Entry {
  std::string path;
  char type = '0';
  std::string data;  // a link's target for '2'
  std::uint32_t mode = 0644;
};

// Zero-padded octal digits filling the field but its last byte, which stays NUL.
void octal(char* at, std::size_t size, std::uint64_t value) {
  for (std::size_t i = size - 1; i-- > 0; value >>= 3) at[i] = static_cast<char>('0' + (value & 7));
}

std::string header(const std::string& name, char type, std::uint64_t size, std::uint32_t mode,
                   const std::string& link) {
  std::string h(512, '\0');
  std::memcpy(h.data(), name.data(), std::min<std::size_t>(name.size(), 100));
  octal(h.data() + 100, 8, mode);
  octal(h.data() + 108, 8, 0);
  octal(h.data() + 116, 8, 0);
  octal(h.data() + 124, 12, size);
  octal(h.data() + 136, 12, 0);
  h[156] = type;
  std::memcpy(h.data() + 157, link.data(), std::min<std::size_t>(link.size(), 100));
  std::memcpy(h.data() + 257, "ustar\00000", 8);
  std::memset(h.data() + 148, ' ', 8);
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  octal(h.data() + 148, 7, sum);
  return h;
}

std::string pad(std::string data) {
  data.resize((data.size() + 511) / 512 * 512, '\0');
  return data;
}

// A gzip'd tar of `entries`; names longer than 100 bytes get a GNU long-name record.
void write_package(const fs::path& path, const std::vector<Entry>& entries) {
  std::string tar;
  for (const auto& e : entries) {
    if (e.path.size() > 100)
      tar += header("././@LongLink", 'L', e.path.size() + 1, 0, "") + pad(e.path + '\0');
    const bool has_data = e.type == '0' || e.type == 'x';
    tar +=
        header(e.path, e.type, has_data ? e.data.size() : 0, e.mode, e.type == '2' ? e.data : "");
    if (has_data) tar += pad(e.data);
  }
  tar += std::string(1024, '\0');
  gzFile out = gzopen(path.c_str(), "wb");
  gzwrite(out, tar.data(), static_cast<unsigned>(tar.size()));
  gzclose(out);
}

const Entry kProgram{"orvia", '0', "#!/bin/sh\necho new\n", 0755};

// A pax record "<length> <key>=<value>\n" (the length counts the whole record).
std::string pax(const std::string& key, const std::string& value) {
  const std::string body = " " + key + "=" + value + "\n";
  std::string length = std::to_string(body.size());
  length = std::to_string(body.size() + length.size());
  return length + body;
}

// A snapshot of a tree: each path with its kind, mode and content (or link target).
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (fs::recursive_directory_iterator it(root), end; it != end; ++it) {
    struct stat info {};
    ::lstat(it->path().c_str(), &info);
    std::string what = std::to_string(info.st_mode);
    if (it->is_symlink())
      what += " -> " + fs::read_symlink(it->path()).string();
    else if (it->is_regular_file())
      what += " " + read_file(it->path());
    out[fs::relative(it->path(), root).string()] = what;
  }
  return out;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(UnpackPackage, WritesFilesFoldersAndInsideLinks) {
  TempDir dir;
  const std::string deep(120, 'd');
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
  const std::vector<Case> cases = {
      {'0', 0644, 0644}, {'0', 0600, 0644}, {'0', 0666, 0644},  {'0', 0000, 0644},
      {'0', 0400, 0644}, {'0', 0755, 0755}, {'0', 0700, 0755},  {'0', 0777, 0755},
      {'0', 0100, 0755}, {'0', 0001, 0755}, {'5', 0755, 0755},  {'5', 0000, 0755},
      {'5', 0500, 0755}, {'5', 0777, 0755}, {'5', 01777, 0755}, {'5', 0700, 0755},
  };
  const mode_t umask_was = ::umask(077);  // the folders' modes do not depend on it
  TempDir dir;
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
  const auto mode_of = [](const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
  };
  const fs::path out = dir.path() / "out";
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(mode_of(out / ("e" + std::to_string(i))), cases[i].installed)
        << cases[i].type << " " << std::oct << cases[i].packaged;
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
  TempDir dir;
  std::ofstream(dir.path() / "p.tar.gz") << "not gzip at all";
  EXPECT_EQ(unpack_package(dir.path() / "p.tar.gz", dir.path()).error(),
            "update package is not a valid gzip'd tar archive");
}

// Makes chosen renames fail; the rest go to the file system.
class FlakyRenames final : public DirectoryRenames {
 public:
  int exchange(const fs::path& a, const fs::path& b) override {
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
