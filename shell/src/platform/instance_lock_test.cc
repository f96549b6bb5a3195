#include "platform/instance_lock.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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

// Sets (or, given null, unsets) an environment variable for the test's life.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The lock lives in the user's login runtime folder when it is the user's own and closed, else in
// a folder of the user's under the shared temporary folder, or in the user's home when another
// user made that one first; one folder per network. A second lock of the same user finds it
// taken whatever its environment says, and so does one started with another runtime, data or
// home folder.
TEST(UserInstanceLock, TakesTheLockInTheUsersOwnFolderWhateverTheEnvironment) {
  const std::string user = std::to_string(::getuid());
  const std::string identifier = "dev.orvia";
  struct Case {
    const char* name;
    std::function<void(const fs::path& root)> arrange;
    std::function<fs::path(const fs::path& root)> folder;
    bool needs_root = false;
  };
  const auto runtime_folder = [user](mode_t mode) {
    return [user, mode](const fs::path& root) {
      fs::create_directories(root / "run" / user);
      ::chmod((root / "run" / user).c_str(), mode);
    };
  };
  const std::vector<Case> cases = {
      {"login runtime folder", runtime_folder(0700),
       [&](const fs::path& root) { return root / "run" / user / identifier / "net-77"; }},
      {"login runtime folder open to others", runtime_folder(0755),
       [&](const fs::path& root) { return root / "tmp" / (identifier + "-" + user) / "net-77"; }},
      {"no login runtime folder", [](const fs::path&) {},
       [&](const fs::path& root) { return root / "tmp" / (identifier + "-" + user) / "net-77"; }},
      {"the shared folder's name taken by another user",
       [&](const fs::path& root) {
         const fs::path taken = root / "tmp" / (identifier + "-" + user);
         fs::create_directories(taken);
         EXPECT_EQ(::chown(taken.c_str(), kNobody, kNobody), 0);
       },
       [&](const fs::path& root) { return root / "home" / ".cache" / identifier / "net-77"; },
       true},
      {"the shared folder's name taken by a link",
       [&](const fs::path& root) {
         fs::create_directories(root / "tmp");
         fs::create_directory_symlink(root / "elsewhere", root / "tmp" / (identifier + "-" + user));
       },
       [&](const fs::path& root) { return root / "home" / ".cache" / identifier / "net-77"; }},
  };
  // What a start may be given that names other folders: none of it moves the lock.
  const std::vector<std::pair<const char*, const char*>> environments = {
      {"XDG_RUNTIME_DIR", nullptr},
      {"XDG_RUNTIME_DIR", "/tmp"},
      {"XDG_DATA_HOME", "/tmp/other-data"},
      {"HOME", "/tmp/other-home"},
  };
  for (const auto& c : cases) {
    if (c.needs_root && ::getuid() != 0) continue;  // only root can give a folder away
    TempDir dir;
    const fs::path& root = dir.path();
    fs::create_directories(root / "tmp");
    fs::create_directories(root / "home");
    c.arrange(root);
    const LockPlaces places{root / "run", root / "tmp", user, "77", root / "home"};
    const fs::path folder = c.folder(root);
    UserInstanceLock lock(identifier, places);
    const auto claimed = lock.claim();
    ASSERT_TRUE(claimed) << c.name << ": " << claimed.error();
    EXPECT_EQ(claimed.value(), InstanceLock::Claim::Held) << c.name;
    EXPECT_TRUE(fs::is_regular_file(folder / "orvia.lock")) << c.name;
    EXPECT_TRUE(fs::is_socket(folder / "orvia.sock")) << c.name;
    EXPECT_EQ(mode_of(folder), 0700) << c.name;
    EXPECT_EQ(mode_of(folder.parent_path()), 0700) << c.name;
    for (const auto& [variable, value] : environments) {
      const ScopedVariable set(variable, value);
      UserInstanceLock second(identifier, places);
      const auto again = second.claim();
      ASSERT_TRUE(again) << c.name << ", " << variable << ": " << again.error();
      EXPECT_EQ(again.value(), InstanceLock::Claim::Taken) << c.name << ", " << variable;
    }
    UserInstanceLock other_network(
        identifier, LockPlaces{root / "run", root / "tmp", user, "78", root / "home"});
    const auto apart = other_network.claim();
    ASSERT_TRUE(apart) << c.name << ": " << apart.error();
    EXPECT_EQ(apart.value(), InstanceLock::Claim::Held) << c.name << ": another network's port";
  }
}

// The descriptors this process holds, found without opening one.
std::vector<int> open_fds() {
  std::vector<int> fds;
  for (int fd = 0; fd < 4096; ++fd)
    if (::fcntl(fd, F_GETFD) != -1) fds.push_back(fd);
  return fds;
}

UniqueFd connect_to(const fs::path& socket_path) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  return fd;
}

// Serves the main context for a while: what is waiting, and what comes in the next 100 ms.
void serve_a_while() {
  for (int i = 0; i < 10; ++i) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    ::poll(nullptr, 0, 10);
  }
}

// Serves the main context until the holder has closed its end of `client`; what it sent first.
std::optional<std::string> serve_until_closed(int client) {
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    pollfd wait{client, POLLIN, 0};
    if (::poll(&wait, 1, 10) <= 0) continue;
    char buffer[64];
    const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return received;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  return std::nullopt;
}

// Every way a hand-over connection ends closes the holder's end of it and leaves the holder no
// descriptor or source of its own: answered, refused, dropped by the start, left idle (3 s),
// and still on its way when the lock goes.
TEST(UserInstanceLock, EveryHandOverConnectionIsClosedWhicheverWayItEnds) {
  enum class Then { Wait, StartCloses, LockGoes };
  struct Case {
    const char* name;
    std::vector<std::string> pieces;  // sent one by one, the holder served between them
    Then then;
    const char* answer;  // what the start receives before the holder closes
    int shows;
  };
  const std::vector<Case> cases = {
      {"the request", {"show\n"}, Then::Wait, "shown\n", 1},
      {"the request in pieces", {"sh", "ow\n"}, Then::Wait, "shown\n", 1},
      {"another request", {"hide\n"}, Then::Wait, "", 0},
      {"a start that sends nothing", {}, Then::Wait, "", 0},
      {"a start that goes before its request", {"sh"}, Then::StartCloses, "", 0},
      {"a request on its way when the lock goes", {"sh"}, Then::LockGoes, "", 0},
  };
  (void)g_main_context_default();  // its wake-up descriptor is the context's, for good
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string user = std::to_string(::getuid());
    const LockPlaces places{dir.path() / "run", dir.path(), user, "", dir.path() / "home"};
    const fs::path socket_path = dir.path() / ("dev.orvia-" + user) / "orvia.sock";
    const auto before = open_fds();
    int shows = 0;
    auto lock = std::make_unique<UserInstanceLock>("dev.orvia", places);
    ASSERT_TRUE(lock->claim());
    lock->serve([&shows] { ++shows; });
    const auto holding = open_fds();
    UniqueFd client = connect_to(socket_path);
    for (const auto& piece : c.pieces) {
      serve_a_while();
      ASSERT_EQ(::send(client.get(), piece.data(), piece.size(), MSG_NOSIGNAL),
                static_cast<ssize_t>(piece.size()));
    }
    serve_a_while();
    if (c.then == Then::StartCloses) {
      client = UniqueFd();
      serve_a_while();
    } else {
      if (c.then == Then::LockGoes) lock.reset();
      const auto received = serve_until_closed(client.get());
      ASSERT_TRUE(received) << "the holder kept the connection open";
      EXPECT_EQ(*received, c.answer);
      client = UniqueFd();
    }
    EXPECT_EQ(shows, c.shows);
    if (lock) {
      EXPECT_EQ(open_fds(), holding) << "the holder's end of the connection is open";
      lock.reset();
    }
    EXPECT_EQ(open_fds(), before);
    EXPECT_FALSE(g_main_context_pending(nullptr)) << "a source of the lock outlived it";
  }
}

// The process's own places: its user's id, its network namespace and its home, none of them
// from the environment.
TEST(LockPlaces, AreThoseOfTheProcessNotOfItsEnvironment) {
  const ScopedVariable home("HOME", "/tmp/other-home");
  const ScopedVariable runtime("XDG_RUNTIME_DIR", "/tmp");
  const LockPlaces places = LockPlaces::of_this_process();
  EXPECT_EQ(places.runtime_root, fs::path("/run/user"));
  EXPECT_EQ(places.shared_root, fs::path("/tmp"));
  EXPECT_EQ(places.user, std::to_string(::getuid()));
  EXPECT_EQ("net:[" + places.network + "]", fs::read_symlink("/proc/self/ns/net").string());
  EXPECT_NE(places.home, fs::path("/tmp/other-home"));
  EXPECT_FALSE(places.home.empty());
}

}  // namespace
}  // namespace orvia::platform
