/*
 * Runs take_listener and HeldListener against real sockets and processes, mostly with this process
 * as the source of the descriptor. A Listener supplies the descriptor number and inode that go
 * with the own pid, and a test then looks at whether `held` is filled while `refused` stays empty.
 * The drain is called on the duplicate, so it works on the very backlog that clients of the
 * original socket wait in. The system must let the process duplicate its own descriptors through a
 * pidfd, or the assertions on `held` fail.
 */
#include "engine/held_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace orvia {
namespace {

// A listening socket of this process on a free loopback port.
struct Listener {
  Listener() : fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd.get(), 8), 0);
    // bind was given port 0, so the kernel chose the number; getsockname writes it over `address`.
    socklen_t size = sizeof address;
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    struct stat info {};
    ::fstat(fd.get(), &info);
    inode = info.st_ino;
  }
  // The kernel finishes the handshake into the backlog without an accept, so a test can connect
  // and then drain from a single thread.
  UniqueFd connect() const {
    UniqueFd client(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    EXPECT_EQ(::connect(client.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return client;
  }
  UniqueFd fd;
  std::uint16_t port = 0;
  std::uint64_t inode = 0;
};

const auto self = static_cast<std::uint32_t>(::getpid());

TEST(HeldListener, TakesTheSocketTheDescriptorStillIs) {
  const Listener listener;
  TakenListener taken = take_listener({self, listener.fd.get(), listener.inode});
  ASSERT_TRUE(taken.held);
  EXPECT_EQ(taken.held->inode(), listener.inode);
  EXPECT_FALSE(taken.held->source_ended());
  EXPECT_TRUE(taken.refused.empty());

  // The number given to another socket since /proc was read: not taken.
  taken = take_listener({self, listener.fd.get(), listener.inode + 1});
  // The descriptor is duplicated, but fstat reports the real inode, one less than the one asked
  // for, so the duplicate is dropped.
  EXPECT_FALSE(taken.held);
  EXPECT_TRUE(taken.refused.empty());
  // A descriptor that is not open.
  taken = take_listener({self, 1 << 20, listener.inode});
  EXPECT_FALSE(taken.held);
  EXPECT_TRUE(taken.refused.empty());
}

TEST(HeldListener, AProcessThatEndedGivesNothing) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child is already reaped, so pidfd_open finds no process and descriptor 0 and inode 1 are
  // not looked at.
  const TakenListener taken = take_listener({static_cast<std::uint32_t>(child), 0, 1});
  EXPECT_FALSE(taken.held);
  EXPECT_TRUE(taken.refused.empty());
}

TEST(HeldListener, TheDrainClosesEachConnectionUnreadAndEndsOnceNoneComes) {
  const Listener listener;
  TakenListener taken = take_listener({self, listener.fd.get(), listener.inode});
  ASSERT_TRUE(taken.held);
  const UniqueFd first = listener.connect();
  const UniqueFd second = listener.connect();
  int asked = 0;
  // Each accept restarts the 100 ms of quiet, so the drain returns about 100 ms after the second
  // one, far below its 60 s limit.
  taken.held->drain(std::chrono::milliseconds(100), std::chrono::seconds(60), [&] {
    ++asked;
    return false;
  });
  EXPECT_GT(asked, 0);
  char byte = 0;
  // A read of 0 is an orderly end of stream.
  EXPECT_EQ(::read(first.get(), &byte, 1), 0) << "closed by the drain";
  EXPECT_EQ(::read(second.get(), &byte, 1), 0) << "closed by the drain";
}

TEST(HeldListener, TheDrainEndsWhenAskedTo) {
  const Listener listener;
  TakenListener taken = take_listener({self, listener.fd.get(), listener.inode});
  ASSERT_TRUE(taken.held);
  // `stop` is asked before the first poll, so this returns at once instead of waiting out 60 s.
  taken.held->drain(std::chrono::seconds(60), std::chrono::seconds(60), [] { return true; });
}

}  // namespace
}  // namespace orvia
