#include "platform/instance_lock.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <chrono>
#include <cstring>
#include <thread>

#include "log/log.h"

namespace orvia::platform {
namespace {

constexpr std::string_view kRequest = "show\n";
constexpr std::string_view kAnswer = "shown\n";
// The holder binds its socket right after it takes the lock; a start that finds the lock
// taken in between waits a little for it.
constexpr auto kConnectWait = std::chrono::seconds(5);
// The holder's loop may be busy (a quit waits for the engine up to about 4.6 s).
constexpr int kAnswerWaitMs = 20'000;

std::string system_error(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Unique to the lock file and the user: two data folders never share a socket.
std::string socket_name_of(int lock_fd) {
  struct stat info {};
  if (::fstat(lock_fd, &info) != 0) return {};
  return std::string(1, '\0') + "dev.orvia/instance/" + std::to_string(::getuid()) + "/" +
         std::to_string(info.st_dev) + "/" + std::to_string(info.st_ino);
}

sockaddr_un address_of(const std::string& name, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t size = std::min(name.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, name.data(), size);
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + size);
  return address;
}

bool peer_is_this_user(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// One hand-over request on its way in.
struct Request {
  UniqueFd fd;
  std::string received;
  const std::function<void()>* show;
};

gboolean on_request_readable(gint fd, GIOCondition, gpointer data) {
  auto* request = static_cast<Request*>(data);
  char buffer[16];
  const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return G_SOURCE_CONTINUE;
  if (got > 0) request->received.append(buffer, static_cast<std::size_t>(got));
  if (got > 0 && request->received.size() < kRequest.size()) return G_SOURCE_CONTINUE;
  if (request->received == kRequest) {
    log::info("another start of orvia handed over; showing window main");
    (*request->show)();
    (void)::send(fd, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
  }
  delete request;
  return G_SOURCE_REMOVE;
}

gboolean on_incoming(gint listener, GIOCondition, gpointer data) {
  const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return G_SOURCE_CONTINUE;
  if (!peer_is_this_user(fd)) {
    ::close(fd);
    return G_SOURCE_CONTINUE;
  }
  auto* request = new Request{UniqueFd(fd), {}, static_cast<const std::function<void()>*>(data)};
  g_unix_fd_add(fd, G_IO_IN, on_request_readable, request);
  return G_SOURCE_CONTINUE;
}

}  // namespace

InstanceLock::Claim DataFolderInstanceLock::claim() {
  if (lock_.get() >= 0) return Claim::Held;
  // Without a lock file the program runs unguarded, as it runs without its log file.
  if (!data_dir_) return Claim::Held;
  std::error_code ignored;
  std::filesystem::create_directories(*data_dir_, ignored);
  UniqueFd file(::open((*data_dir_ / "orvia.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (file.get() < 0) return Claim::Held;
  socket_name_ = socket_name_of(file.get());
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
    return errno == EWOULDBLOCK ? Claim::Taken : Claim::Held;
  lock_ = std::move(file);
  if (socket_name_.empty()) return Claim::Held;
  UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  socklen_t length = 0;
  const sockaddr_un address = address_of(socket_name_, length);
  if (listener.get() >= 0 &&
      ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
      ::listen(listener.get(), 8) == 0)
    listener_ = std::move(listener);
  return Claim::Held;
}

Status DataFolderInstanceLock::hand_over() {
  if (socket_name_.empty()) return Error{"the lock file cannot be read"};
  socklen_t length = 0;
  const sockaddr_un address = address_of(socket_name_, length);
  const auto deadline = std::chrono::steady_clock::now() + kConnectWait;
  UniqueFd fd;
  while (true) {
    fd = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return Error{system_error("socket")};
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0) break;
    if (errno != ECONNREFUSED || std::chrono::steady_clock::now() >= deadline)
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

void DataFolderInstanceLock::serve(std::function<void()> show) {
  if (listener_.get() < 0 || show_) return;
  show_ = std::move(show);
  g_unix_fd_add(listener_.get(), G_IO_IN, on_incoming, &show_);
}

}  // namespace orvia::platform
