#include "engine/engine_link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "core/unique_fd.h"

namespace orvia {
namespace {

// A connected socket closed when it goes out of scope; -1 when the connection failed.
class Connection {
 public:
  // The socket starts non-blocking because a blocking connect could outlast `timeout`. Connecting
  // may succeed at once, or report EINPROGRESS and be finished by wait_connected; any other error
  // resets fd_, which is what connected() tests.
  Connection(std::uint16_t port, std::chrono::milliseconds timeout) {
    fd_ = UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd_.valid()) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      make_blocking();
      return;
    }
    if (errno != EINPROGRESS || !wait_connected(timeout)) {
      fd_.reset();
      return;
    }
    make_blocking();
  }
  bool connected() const { return fd_.valid(); }
  int fd() const { return fd_.get(); }

 private:
  bool wait_connected(std::chrono::milliseconds timeout) {
    pollfd p{fd_.get(), POLLOUT, 0};
    int ready;
    do {
      ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    // POLLOUT also comes when the connection was refused, so SO_ERROR has to tell success from
    // failure.
    int error = 0;
    socklen_t len = sizeof error;
    return ::getsockopt(fd_.get(), SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
  }
  // The send and receive timeouts only bound blocking calls; left non-blocking, recv would return
  // before an answer could come.
  void make_blocking() {
    const int flags = ::fcntl(fd_.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK);
  }
  UniqueFd fd_;
};

void set_timeout(int fd, int option, std::chrono::milliseconds timeout) {
  timeval tv{};
  // 1500 ms becomes 1 s and 500000 µs, which keeps tv_usec below one million.
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);  // a failure only loses the bound
}

}  // namespace

bool loopback_port_accepts(std::uint16_t port, std::chrono::milliseconds timeout) {
  return Connection(port, timeout).connected();
}

void wait_loopback_port_free(std::uint16_t port, std::chrono::seconds limit,
                             const std::function<bool()>& may_probe) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    // The predicate is asked before each probe, so a "no" means no connection is made in that
    // round.
    if (!may_probe() || !loopback_port_accepts(port, std::chrono::milliseconds(100))) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void send_shutdown_request(std::uint16_t port) {
  Connection connection(port, std::chrono::milliseconds(500));
  if (!connection.connected()) return;
  const int fd = connection.fd();
  set_timeout(fd, SO_RCVTIMEO, std::chrono::milliseconds(1500));
  set_timeout(fd, SO_SNDTIMEO, std::chrono::milliseconds(500));
  std::string_view rest = kShutdownRequest;
  while (!rest.empty()) {
    const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
    // send may take part of the request or be interrupted before taking any; `rest` holds what is
    // still unsent.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  char scratch[64];
  [[maybe_unused]] const ssize_t ignored = ::recv(fd, scratch, sizeof scratch, 0);
}

}  // namespace orvia
