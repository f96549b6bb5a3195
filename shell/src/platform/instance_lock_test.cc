#include "platform/instance_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "updater/test_fakes.h"

namespace orvia::platform {
namespace {

namespace fs = std::filesystem;
using updater::testing::TempDir;

constexpr uid_t kNobody = 65534;

mode_t mode_of(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(PrivateFolder, IsTheUsersOwnAndClosedToEveryoneElse) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> arrange;
    std::optional<std::string> refusal;  // after the path; none: the folder is used, 0700
    bool needs_root = false;
  };
  const std::vector<Case> cases = {
      {"missing", [](const fs::path&) {}, std::nullopt},
      {"the user's, 0700", [](const fs::path& p) { fs::create_directory(p); }, std::nullopt},
      {"the user's, open to others",
       [](const fs::path& p) {
         fs::create_directory(p);
         ::chmod(p.c_str(), 0777);
       },
       std::nullopt},
      {"a file", [](const fs::path& p) { std::ofstream(p) << "x"; },
       " is not a folder: Not a directory"},
      {"a link to a folder of the user's",
       [](const fs::path& p) {
         fs::create_directory(p.string() + "-target");
         fs::create_directory_symlink(p.string() + "-target", p);
       },
       " is not a folder: Not a directory"},
      {"another user's",
       [](const fs::path& p) {
         fs::create_directory(p);
         ::chmod(p.c_str(), 0700);
         EXPECT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
       },
       " belongs to another user", true},
  };
  for (const auto& c : cases) {
    if (c.needs_root && ::getuid() != 0) continue;  // only root can give a folder away
    TempDir dir;
    const fs::path folder = dir.path() / "dev.orvia";
    c.arrange(folder);
    const auto made = private_folder(folder);
    if (c.refusal) {
      ASSERT_FALSE(made) << c.name;
      EXPECT_EQ(made.error(), folder.string() + *c.refusal) << c.name;
      continue;
    }
    ASSERT_TRUE(made) << c.name << ": " << made.error();
    EXPECT_EQ(made.value(), folder) << c.name;
    EXPECT_EQ(mode_of(folder), 0700) << c.name;
  }
}

// Sets XDG_RUNTIME_DIR for the test's life.
class RuntimeFolder {
 public:
  explicit RuntimeFolder(const char* value) {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
    if (value)
      ::setenv("XDG_RUNTIME_DIR", value, 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }
  ~RuntimeFolder() {
    if (old_)
      ::setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;

 private:
  std::optional<std::string> old_;
};

// The lock lives in the runtime folder when it is the user's own and closed, else in a folder of
// the user's under /tmp; a second lock of the same user finds it taken.
TEST(UserInstanceLock, TakesTheLockInTheUsersOwnFolder) {
  TempDir dir;
  const std::string identifier = "dev.orvia.test-" + dir.path().filename().string();
  const fs::path runtime = dir.path() / "runtime";
  const fs::path fallback = fs::path("/tmp") / (identifier + "-" + std::to_string(::getuid()));
  const struct {
    const char* name;
    std::optional<std::string> value;
    mode_t mode;
    fs::path folder;
  } cases[] = {
      {"runtime folder", runtime.string(), 0700, runtime / identifier},
      {"runtime folder open to others", runtime.string(), 0755, fallback},
      {"relative runtime folder", "runtime", 0700, fallback},
      {"no runtime folder", std::nullopt, 0700, fallback},
  };
  for (const auto& c : cases) {
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), c.mode);
    RuntimeFolder set(c.value ? c.value->c_str() : nullptr);
    {
      UserInstanceLock lock(identifier);
      const auto claimed = lock.claim();
      ASSERT_TRUE(claimed) << c.name << ": " << claimed.error();
      EXPECT_EQ(claimed.value(), InstanceLock::Claim::Held) << c.name;
      EXPECT_TRUE(fs::is_regular_file(c.folder / "orvia.lock")) << c.name;
      EXPECT_TRUE(fs::is_socket(c.folder / "orvia.sock")) << c.name;
      EXPECT_EQ(mode_of(c.folder), 0700) << c.name;

      UserInstanceLock second(identifier);
      const auto again = second.claim();
      ASSERT_TRUE(again) << c.name << ": " << again.error();
      EXPECT_EQ(again.value(), InstanceLock::Claim::Taken) << c.name;
    }
    fs::remove_all(c.folder);
  }
}

}  // namespace
}  // namespace orvia::platform
