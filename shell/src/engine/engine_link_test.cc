#include "engine/engine_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

namespace orvia {
namespace {

// A loopback listener on an ephemeral port that records what one client sends.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::listen(fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { close(); }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  std::uint16_t port() const { return port_; }
  // Accepts one client and reads until it stops sending, then answers and closes. A client that
  // never comes (it could not connect) gives nothing after a while, so the test fails, not hangs.
  std::string receive_one() {
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) != 1) return {};
    const int client = ::accept(fd_, nullptr, nullptr);
    std::string got;
    char buf[256];
    timeval tv{0, 300000};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    for (ssize_t n; (n = ::recv(client, buf, sizeof buf, 0)) > 0;) got.append(buf, n);
    ::send(client, "HTTP/1.0 200 OK\r\n\r\n", 19, MSG_NOSIGNAL);
    ::close(client);
    return got;
  }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

TEST(ShutdownRequest, SendsExactlyTheEightySixBytes) {
  EXPECT_EQ(kShutdownRequest.size(), 86u);
  Listener listener;
  std::string received;
  std::thread server([&] { received = listener.receive_one(); });
  send_shutdown_request(listener.port());
  server.join();
  EXPECT_EQ(received, kShutdownRequest);
}

TEST(PortProbes, TellAListenerFromAClosedPort) {
  Listener listener;
  const auto port = listener.port();
  EXPECT_TRUE(loopback_port_accepts(port, std::chrono::milliseconds(300)));
  listener.close();
  EXPECT_FALSE(loopback_port_accepts(port, std::chrono::milliseconds(300)));
  // Nothing listens: both return at once, without raising anything.
  wait_loopback_port_free(port, std::chrono::seconds(2), [] { return true; });
  send_shutdown_request(port);
}

TEST(PortProbes, TheWaitProbesOnlyWhileItMay) {
  Listener listener;
  int asked = 0;
  // A listener that keeps accepting: the wait ends at the first "no" instead of its limit.
  wait_loopback_port_free(listener.port(), std::chrono::seconds(60), [&] { return ++asked < 3; });
  EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace orvia
