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

// One tar entry as a test writes it: type '0' file, '5' folder, '2' symlink, or any other.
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
    const bool has_data = e.type == '0';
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
  write_package(dir.path() / "p.tar.gz",
                {{"./", '5', "", 0750},
                 kProgram,
                 {"binaries/", '5', "", 0555},
                 {"binaries/orvia-x86_64-unknown-linux-gnu", '0', "engine", 0755},
                 {"binaries/current", '2', "../orvia"},
                 {"current", '2', "binaries/current"},
                 {"docs/" + deep, '0', "long name"}});
  fs::create_directory(dir.path() / "out");
  const Status unpacked = unpack_package(dir.path() / "p.tar.gz", dir.path() / "out");
  ASSERT_TRUE(unpacked) << unpacked.error();
  const fs::path out = dir.path() / "out";
  EXPECT_EQ(read_file(out / "orvia"), kProgram.data);
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, fs::perms(0750));
  EXPECT_EQ(fs::status(out / "orvia").permissions() & fs::perms::all, fs::perms(0755));
  EXPECT_EQ(fs::status(out / "binaries").permissions() & fs::perms::all, fs::perms(0555));
  EXPECT_EQ(fs::read_symlink(out / "binaries/current"), "../orvia");
  EXPECT_EQ(fs::read_symlink(out / "current"), "binaries/current");
  EXPECT_EQ(read_file(out / "docs" / deep), "long name");
  fs::permissions(out / "binaries", fs::perms::owner_all, fs::perm_options::add);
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
       {kProgram, {"binaries/../../x", '0', "x"}},
       "update package holds a path with \"..\": binaries/../../x"},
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
       {kProgram, {"up", '2', "binaries/back/.."}, {"binaries/back", '2', ".."}},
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

struct Installation {
  Installation() {
    fs::create_directories(root / "binaries");
    std::ofstream(root / "orvia") << "old program";
    std::ofstream(root / "binaries" / "engine") << "old engine";
    write_package(package, {kProgram, {"binaries/engine", '0', "new engine", 0755}});
  }
  TempDir dir;
  fs::path root = dir.path() / "app";
  fs::path package = dir.path() / "package.tar.gz";
};

TEST(TarballInstaller, SwitchesTheRootAndKeepsThePreviousCopy) {
  for (const int exchange_error : {0, EINVAL}) {  // an exchange, or two renames
    Installation i;
    fs::create_directory(i.root.string() + ".previous");  // from an earlier update
    const auto old = snapshot(i.root);
    FlakyRenames renames;
    renames.exchange_error = exchange_error;
    TarballInstaller installer(i.root, renames);
    ASSERT_TRUE(installer.check_writable());
    const Status installed = installer.install(i.package);
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(read_file(i.root / "orvia"), kProgram.data);
    EXPECT_EQ(read_file(i.root / "binaries" / "engine"), "new engine");
    // The package names no mode for its top folder: the usual one, not the staging folder's.
    EXPECT_EQ(fs::status(i.root).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_EQ(snapshot(i.root.string() + ".previous"), old);
    EXPECT_EQ(names_in(i.dir.path()),
              (std::vector<std::string>{"app", "app.previous", "package.tar.gz"}));
  }
}

TEST(TarballInstaller, AfterAFailureTheRootIsAsItWasAndNothingIsLeftBeside) {
  struct Case {
    const char* name;
    int exchange_error;
    int failing_rename;
    bool earlier_previous;
    bool bad_package;
  };
  const std::vector<Case> cases = {
      {"bad package", 0, 0, true, true},
      {"exchange refused", EPERM, 0, false, false},
      {"keeping the old copy fails", 0, 1, false, false},
      {"setting the earlier copy aside fails", 0, 1, true, false},
      {"moving the root away fails", EINVAL, 1, false, false},
      {"placing the new copy fails", EINVAL, 2, false, false},
      {"placing the new copy fails, earlier copy", EINVAL, 3, true, false},
  };
  for (const auto& c : cases) {
    Installation i;
    const fs::path previous = i.root.string() + ".previous";
    if (c.earlier_previous) {
      fs::create_directory(previous);
      std::ofstream(previous / "orvia") << "older program";
    }
    if (c.bad_package) write_package(i.package, {{"/abs", '0', "x"}});
    const auto before = snapshot(i.dir.path());
    FlakyRenames renames;
    renames.exchange_error = c.exchange_error;
    renames.failing_rename = c.failing_rename;
    TarballInstaller installer(i.root, renames);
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
  EXPECT_EQ(missing.check_writable().error(),
            "install location is not writable: " + (i.dir.path() / "gone").string());
}

}  // namespace
}  // namespace orvia::updater
