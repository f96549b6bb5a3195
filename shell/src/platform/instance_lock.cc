#include "platform/instance_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <glib-unix.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <list>
#include <thread>
#include <vector>

#include "log/log.h"
#include "platform/source_id.h"

namespace orvia::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRequest = "show\n";
constexpr std::string_view kAnswer = "shown\n";
constexpr std::string_view kLockName = "orvia.lock";
constexpr std::string_view kSocketName = "orvia.sock";
// The holder binds its socket right after it takes the lock; a start that finds the lock
// taken in between waits a little for it.
constexpr auto kConnectWait = std::chrono::seconds(5);
// The holder's loop may be busy (a quit waits for the engine up to about 4.6 s).
constexpr int kAnswerWaitMs = 20'000;
// A connection that has not sent its request by then is closed: a start sends it at once.
constexpr guint kIdleSeconds = 3;

std::string system_error(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// A folder that is the user's own and closed to everyone else.
bool users_closed_folder(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 077) == 0;
}

bool fits_socket_address(const fs::path& folder) {
  return (folder / kSocketName).native().size() < sizeof(sockaddr_un{}.sun_path);
}

// Something that another user (or something other than a folder) holds at `path`: what a
// start of this user cannot take over, however often it tries.
bool held_by_someone_else(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid());
}

fs::path in_network(const fs::path& user_folder, const std::string& network) {
  return network.empty() ? user_folder : user_folder / ("net-" + network);
}

// The network's own folder inside the user's: the engine's port is one per network.
Result<fs::path> network_folder(const fs::path& user_folder, const std::string& network) {
  auto folder = private_folder(user_folder);
  if (!folder || network.empty()) return folder;
  return private_folder(in_network(user_folder, network));
}

}  // namespace

LockPlaces LockPlaces::of_this_process() {
  LockPlaces places;
  places.user = std::to_string(::getuid());
  char link[64] = {};
  const ssize_t size = ::readlink("/proc/self/ns/net", link, sizeof link - 1);
  const std::string_view text(link, size > 0 ? static_cast<std::size_t>(size) : 0);
  // "net:[4026531840]"
  if (text.starts_with("net:[") && text.ends_with("]"))
    places.network = std::string(text.substr(5, text.size() - 6));
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/')
    places.home = found->pw_dir;
  return places;
}

Result<fs::path> lock_folder(const std::string& identifier, const LockPlaces& places) {
  // The user's login runtime folder, found by the user's id and not by the environment.
  const fs::path runtime = places.runtime_root / places.user;
  if (users_closed_folder(runtime) &&
      fits_socket_address(in_network(runtime / identifier, places.network)))
    return network_folder(runtime / identifier, places.network);
  const fs::path shared = places.shared_root / (identifier + "-" + places.user);
  auto folder = network_folder(shared, places.network);
  // Another user made it first: the user's home, which no one else can take, serves instead.
  if (!folder && held_by_someone_else(shared) && !places.home.empty()) {
    (void)::mkdir((places.home / ".cache").c_str(), 0700);  // a folder there already is fine
    return network_folder(places.home / ".cache" / identifier, places.network);
  }
  return folder;
}

namespace {

bool to_address(const fs::path& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  return true;
}

bool peer_is_this_user(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

// The hand-over requests on their way in. Each owns its connection and its two sources (the
// connection's watch and the idle limit); it ends with its answer, or when it stays idle, and
// takes all three with it; whatever is still on its way goes with the lock.
class HandOverRequests {
 public:
  HandOverRequests(int listener, std::function<void()> show)
      : show_(std::move(show)), incoming_(g_unix_fd_add(listener, G_IO_IN, on_incoming, this)) {}

 private:
  struct Request {
    HandOverRequests* owner;
    UniqueFd connection;
    std::string received;
    SourceId watch;
    SourceId idle_limit;
  };

  static gboolean on_incoming(gint listener, GIOCondition, gpointer data) {
    auto* self = static_cast<HandOverRequests*>(data);
    UniqueFd connection(::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!connection.valid() || !peer_is_this_user(connection.get())) return G_SOURCE_CONTINUE;
    Request& request =
        self->requests_.emplace_back(Request{self, std::move(connection), {}, {}, {}});
    request.watch =
        SourceId(g_unix_fd_add(request.connection.get(), G_IO_IN, on_readable, &request));
    request.idle_limit = SourceId(g_timeout_add_seconds(kIdleSeconds, on_idle, &request));
    return G_SOURCE_CONTINUE;
  }

  static gboolean on_readable(gint fd, GIOCondition, gpointer data) {
    auto* request = static_cast<Request*>(data);
    char buffer[16];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return G_SOURCE_CONTINUE;
    if (got > 0) request->received.append(buffer, static_cast<std::size_t>(got));
    if (got > 0 && request->received.size() < kRequest.size()) return G_SOURCE_CONTINUE;
    if (request->received == kRequest) {
      log::info("another start of orvia handed over; showing window main");
      request->owner->show_();
      (void)::send(fd, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
    }
    request->watch.ended();
    request->owner->drop(request);
    return G_SOURCE_REMOVE;
  }

  static gboolean on_idle(gpointer data) {
    auto* request = static_cast<Request*>(data);
    request->idle_limit.ended();
    request->owner->drop(request);
    return G_SOURCE_REMOVE;
  }

  void drop(const Request* request) {
    requests_.remove_if([request](const Request& held) { return &held == request; });
  }

  const std::function<void()> show_;
  const SourceId incoming_;
  std::list<Request> requests_;  // a list: the sources hold their request's address
};

namespace {

// A listening socket at `path`; a socket left there by a program that ended is replaced.
Result<UniqueFd> listen_at(const fs::path& path) {
  sockaddr_un address{};
  if (!to_address(path, address)) return Error{"the path is too long"};
  struct stat left {};
  if (::lstat(path.c_str(), &left) == 0 && S_ISSOCK(left.st_mode)) ::unlink(path.c_str());
  UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (listener.get() < 0) return Error{system_error("socket")};
  if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return Error{system_error("bind")};
  if (::listen(listener.get(), 8) != 0) return Error{system_error("listen")};
  return listener;
}

}  // namespace

Result<fs::path> private_folder(const fs::path& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return Error{path.string() + " cannot be made: " + std::strerror(errno)};
  UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.get() < 0) return Error{path.string() + " is not a folder: " + std::strerror(errno)};
  struct stat info {};
  if (::fstat(folder.get(), &info) != 0) return Error{system_error(path.string())};
  if (info.st_uid != ::getuid()) return Error{path.string() + " belongs to another user"};
  if ((info.st_mode & 077) != 0 && ::fchmod(folder.get(), 0700) != 0)
    return Error{path.string() + " cannot be closed to other users: " + std::strerror(errno)};
  return path;
}

Result<InstanceLock::Claim> UserInstanceLock::claim() {
  if (lock_.get() >= 0) return Claim::Held;
  auto folder = lock_folder(identifier_, places_);
  if (!folder) return Error{folder.error()};
  socket_path_ = folder.value() / kSocketName;
  const fs::path lock_path = folder.value() / kLockName;
  UniqueFd file(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) return Error{system_error(lock_path.string())};
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return Claim::Taken;
    return Error{system_error(lock_path.string())};
  }
  lock_ = std::move(file);
  // Held without a socket the program still runs; later starts then cannot reach it.
  auto listener = listen_at(socket_path_);
  if (listener)
    listener_ = std::move(listener.value());
  else
    bind_failure_ = listener.error();
  return Claim::Held;
}

Status UserInstanceLock::hand_over() {
  if (socket_path_.empty()) return Error{"no folder of this user to reach it through"};
  sockaddr_un address{};
  if (!to_address(socket_path_, address)) return Error{"the path is too long"};
  const auto deadline = std::chrono::steady_clock::now() + kConnectWait;
  UniqueFd fd;
  while (true) {
    fd = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return Error{system_error("socket")};
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
      break;
    // Missing or refused: the holder may be about to bind it.
    if ((errno != ECONNREFUSED && errno != ENOENT) || std::chrono::steady_clock::now() >= deadline)
      return Error{system_error("connect")};
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!peer_is_this_user(fd.get())) return Error{"the socket belongs to another user"};
  if (::send(fd.get(), kRequest.data(), kRequest.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(kRequest.size()))
    return Error{system_error("send")};
  std::string answer;
  pollfd wait{fd.get(), POLLIN, 0};
  while (answer.size() < kAnswer.size()) {
    const int ready = ::poll(&wait, 1, kAnswerWaitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return Error{"no answer"};
    char buffer[16];
    const ssize_t got = ::recv(fd.get(), buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return Error{"it ended without an answer"};
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  if (answer != kAnswer) return Error{"an unexpected answer"};
  return {};
}

void UserInstanceLock::serve(std::function<void()> show) {
  if (!bind_failure_.empty()) {
    log::error(
        "the hand-over socket could not be bound; a later start cannot reach this "
        "program path=" +
        socket_path_.string() + " error=" + bind_failure_);
    bind_failure_.clear();
  }
  if (listener_.get() < 0 || requests_) return;
  requests_ = std::make_unique<HandOverRequests>(listener_.get(), std::move(show));
}

UserInstanceLock::UserInstanceLock(std::string identifier, LockPlaces places)
    : identifier_(std::move(identifier)), places_(std::move(places)) {}

UserInstanceLock::~UserInstanceLock() = default;

}  // namespace orvia::platform
