/*
 * Checks how listeners on a TCP port are read from the kernel's socket tables and matched to the
 * processes that hold them. The first tests hand table text straight to the parser; the rest build
 * a small proc tree in a temporary folder and pass its root to the lookups. The two sides meet at
 * the inode: the number in a table row must turn up again as a `socket:[inode]` link in some pid's
 * fd folder.
 */
#include "engine/port_holder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orvia {
namespace {

// Rows as the kernel writes them; port 7878 is 1EC6.
constexpr std::string_view kTcp =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
    "inode\n"
    "   0: 0100007F:0CEA 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 "
    "11111 1 0000000000000000 100 0 0 10 0\n"
    "   1: 0100007F:1EC6 0100007F:D2A4 01 00000000:00000000 00:00000000 00000000  1000        0 "
    "22222 1 0000000000000000 20 4 30 10 -1\n"
    "   2: 0100007F:1EC6 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 "
    "33333 1 0000000000000000 100 0 0 10 0\n";
constexpr std::string_view kTcp6 =
    "  sl  local_address                         remote_address                        st tx_queue "
    "rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000000000000:1EC6 00000000000000000000000000000000:0000 0A "
    "00000000:00000000 00:00000000 00000000  1000        0 44444 1 0000000000000000 100 0 0 10 0\n";

// A listener row of /proc/net/tcp or tcp6 on port 7878 with the local address `address`, made
// by user `uid`.
std::string listener_row(std::string_view address, int inode, int uid = 1000) {
  // With an 8-digit address the state 0A stands at offset 34 (6 + 8 + 6 + 8 + 6 characters before
  // it), where a later case overwrites it. The remote address gets as many zeros as the local one
  // has digits, so tcp and tcp6 rows both come out right.
  return "   0: " + std::string(address) + ":1EC6 " + std::string(address.size(), '0') +
         ":0000 0A 00000000:00000000 00:00000000 00000000  " + std::to_string(uid) + "        0 " +
         std::to_string(inode) + " 1 0000000000000000 100 0 0 10 0\n";
}

TEST(ListeningSockets, TakesOnlyListenersOnThePortWithTheirMaker) {
  using Sockets = std::vector<ListeningSocket>;
  // Inode 22222 is on the same port but in state 01, an established connection, so only row 2
  // counts.
  EXPECT_EQ(listening_sockets(kTcp, 7878), (Sockets{{33333, 1000}}));
  EXPECT_EQ(listening_sockets(kTcp6, 7878), (Sockets{{44444, 1000}}));
  EXPECT_EQ(listening_sockets(kTcp, 3306), (Sockets{{11111, 1000}}));
  EXPECT_TRUE(listening_sockets(kTcp, 80).empty());
  EXPECT_TRUE(listening_sockets("header only\n", 7878).empty());
}

TEST(ListeningSockets, TakesOnlyAddressesThatServe127001) {
  const struct {
    std::string_view address;
    bool counted;
  } cases[] = {
      {"0100007F", true},                           // 127.0.0.1
      {"00000000", true},                           // 0.0.0.0
      {"00000000000000000000000000000000", true},   // ::
      {"0000000000000000FFFF00000100007F", true},   // ::ffff:127.0.0.1
      {"0000000000000000ffff00000100007f", true},   // the same, in small letters
      {"00000000000000000000000001000000", false},  // ::1
      {"0200007F", false},                          // 127.0.0.2
      {"0100A8C0", false},                          // 192.168.0.1
      {"0000000000000000FFFF00000200007F", false},  // ::ffff:127.0.0.2
  };
  for (const auto& c : cases) {
    const std::string table = "header\n" + listener_row(c.address, 55555);
    EXPECT_EQ(listening_sockets(table, 7878).size(), c.counted ? 1u : 0u) << c.address;
  }
}

// The pid in the folder's name keeps test processes that run at once apart, and SetUp clears what
// an earlier run with the same pid may have left.
class FakeProc : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("orvia-proc-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "net");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void write(const std::filesystem::path& rel, std::string_view text) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  // A target's place in `fd_targets` is its descriptor number. The socket links dangle, which is
  // enough because the link text itself carries the inode. A second call for the same pid throws
  // if a link is already there.
  void process(int pid, std::string_view comm, const std::vector<std::string>& fd_targets) {
    write(std::to_string(pid) + "/comm", std::string(comm) + "\n");
    std::filesystem::create_directories(root_ / std::to_string(pid) / "fd");
    int fd = 0;
    for (const auto& t : fd_targets)
      std::filesystem::create_symlink(t, root_ / std::to_string(pid) / "fd" / std::to_string(fd++));
  }
  std::filesystem::path root_;
};

TEST_F(FakeProc, FindsTheOwnerOfAnIpv4Listener) {
  write("net/tcp", kTcp);
  write("net/tcp6", std::string(kTcp6.substr(0, kTcp6.find('\n') + 1)));
  // bash holds the established connection on the port, which must not make it the holder.
  process(10, "bash", {"/dev/null", "socket:[22222]"});
  process(42, "orvia-x86_64-un", {"pipe:[1]", "socket:[33333]"});
  EXPECT_EQ(find_port_holder(root_, 7878), 42u);
  // The kernel cuts comm to 15 characters, hence the clipped name; the line end in the file is not
  // part of the result.
  EXPECT_EQ(process_image_name(root_, 42), "orvia-x86_64-un");
}

TEST_F(FakeProc, FindsTheOwnerOfAnIpv6AnyAddressListener) {
  write("net/tcp", std::string(kTcp.substr(0, kTcp.find('\n') + 1)));
  write("net/tcp6", kTcp6);
  process(7, "python3", {"socket:[44444]"});
  EXPECT_EQ(find_port_holder(root_, 7878), 7u);
  EXPECT_EQ(process_image_name(root_, 7), "python3");
}

TEST_F(FakeProc, NoListenerOrNoOwnerGivesNothing) {
  write("net/tcp", kTcp);
  EXPECT_EQ(find_port_holder(root_, 9999), std::nullopt);
  EXPECT_EQ(find_port_holder(root_, 7878), std::nullopt);  // no process holds inode 33333
  EXPECT_EQ(process_image_name(root_, 12345), std::nullopt);
}

TEST_F(FakeProc, ThePortIsOursOnlyWhenEveryListenerIsHeldByTheEngineOrItsDescendants) {
  write("net/tcp", kTcp);
  write("net/tcp6", kTcp6);
  // The name holds spaces and brackets, so the fields after it can be found only from the last
  // closing bracket. Counted from the first one in `(a (b) c) S 100`, the second field would be S
  // instead of the parent's pid.
  const auto stat = [&](int pid, int parent) {
    write(std::to_string(pid) + "/stat",
          std::to_string(pid) + " (a (b) c) S " + std::to_string(parent) + " 1 1 0\n");
  };
  process(100, "orvia-x86_64-un", {"pipe:[1]"});
  stat(100, 1);
  // 33333 is now held by a child of 100 but 44444 by nobody, and one listener without a holder is
  // enough for false.
  process(120, "worker", {"socket:[33333]"});
  stat(120, 100);
  EXPECT_FALSE(port_held_only_by(root_, 7878, 100)) << "the tcp6 listener has no visible holder";
  process(130, "worker", {"socket:[44444]"});
  // 130 reaches 100 through 120, so descent is followed over more than one step.
  stat(130, 120);
  EXPECT_TRUE(port_held_only_by(root_, 7878, 100)) << "a child and a grandchild hold both";
  EXPECT_EQ(parent_pid(root_, 130), 120u);
  EXPECT_FALSE(port_held_only_by(root_, 7878, 120 + 1));
  process(7, "python3", {"socket:[44444]"});
  stat(7, 1);
  EXPECT_FALSE(port_held_only_by(root_, 7878, 100)) << "someone else shares a listener";
  EXPECT_FALSE(port_held_only_by(root_, 9999, 100)) << "nothing listens";
}

TEST_F(FakeProc, EachListenerComesWithItsMakerAndItsHolderWhereSeen) {
  // An expected entry is the maker's user id from the table row, the holder's pid, the holder's
  // user id from its status file, and the inode. The tcp listener comes before the tcp6 one.
  write("net/tcp", "header\n" + listener_row("0100007F", 33333, 65534));
  write("net/tcp6", "header\n" + listener_row("00000000000000000000000000000000", 44444));
  process(42, "python3", {"socket:[33333]"});
  write("42/status", "Name:\tpython3\nUid:\t65534\t65534\t65534\t65534\nGid:\t0\n");
  // 44444's holder is not seen (its descriptors are another user's).
  EXPECT_EQ(port_listeners(root_, 7878),
            (std::vector<PortListener>{{65534, 42, 65534, 33333},
                                       {1000, std::nullopt, std::nullopt, 44444}}));
  EXPECT_TRUE(port_listeners(root_, 9999).empty());
}

// The Uid line lists the real, effective, saved and filesystem user ids. A line with one id alone,
// or with text that is no number, gives no owner either.
TEST_F(FakeProc, AProcessHasOneOwnerOnlyWhenAllItsUserIdsAgree) {
  const struct {
    std::string_view uid_line;
    std::optional<std::uint32_t> owner;
  } cases[] = {
      {"Uid:\t1000\t1000\t1000\t1000", 1000},      {"Uid:\t0\t0\t0\t0", 0},
      {"Uid:\t1000\t0\t1000\t1000", std::nullopt},  // set-user-id: not plainly the user's
      {"Uid:\t1000\t1000\t1000\t0", std::nullopt}, {"Uid:\t1000", std::nullopt},
      {"Uid:\tx\tx\tx\tx", std::nullopt},
  };
  for (const auto& c : cases) {
    write("5/status", "Name:\tx\n" + std::string(c.uid_line) + "\nGid:\t0\t0\t0\t0\n");
    EXPECT_EQ(process_owner(root_, 5), c.owner) << c.uid_line;
  }
  EXPECT_EQ(process_owner(root_, 6), std::nullopt) << "no such process";
}

TEST_F(FakeProc, AListenerOnIpv6LoopbackIsNeitherOursNorInTheWay) {
  write("net/tcp", kTcp);
  write("net/tcp6", "header\n" + listener_row("00000000000000000000000001000000", 66666));
  write("100/stat", "100 (orvia) S 1 1 1 0\n");
  process(100, "orvia-x86_64-un", {"socket:[33333]"});
  process(7, "python3", {"socket:[66666]"});
  EXPECT_TRUE(port_held_only_by(root_, 7878, 100));
  EXPECT_EQ(find_port_holder(root_, 7878), 100u);
}

TEST_F(FakeProc, TheEnginesListenersAreFoundByTheirDescriptors) {
  const auto stat = [&](int pid, int parent) {
    write(std::to_string(pid) + "/stat",
          std::to_string(pid) + " (x) S " + std::to_string(parent) + " 1 1 0\n");
  };
  using Descriptors = std::vector<ListenerDescriptor>;
  const struct {
    const char* name;
    std::string tcp, tcp6;
    std::vector<std::string> engine_fds;  // pid 100's descriptors 0, 1, …
    // Pid, descriptor number and inode, the tcp listener first. An inode open twice is given once,
    // with the lower number: where both tables have a listener, 33333 is open at 1 and 2 and only
    // 1 is expected.
    Descriptors found;
  } cases[] = {
      {"the listener among other sockets",
       std::string(kTcp),
       "header\n",
       {"pipe:[1]", "socket:[11111]", "socket:[22222]", "socket:[33333]", "/dev/null"},
       {{100, 3, 33333}}},
      {"a tcp6 listener",
       "header\n",
       std::string(kTcp6),
       {"pipe:[1]", "socket:[44444]"},
       {{100, 1, 44444}}},
      {"both, one descriptor each",
       std::string(kTcp),
       std::string(kTcp6),
       {"socket:[44444]", "socket:[33333]", "socket:[33333]"},
       {{100, 1, 33333}, {100, 0, 44444}}},
      {"no listener",
       "header\n" + listener_row("0100007F", 33333).replace(34, 2, "01"),
       "header\n",
       {"socket:[33333]"},
       {}},
      {"a listener of another port", std::string(kTcp), "header\n", {"socket:[11111]"}, {}},
      {"a listener on ::1",
       "header\n",
       "header\n" + listener_row("00000000000000000000000001000000", 66666),
       {"socket:[66666]"},
       {}},
  };
  for (const auto& c : cases) {
    // Without a fresh tree, process() would throw on the links left by the case before.
    std::filesystem::remove_all(root_);
    write("net/tcp", c.tcp);
    write("net/tcp6", c.tcp6);
    process(100, "orvia-x86_64-un", c.engine_fds);
    stat(100, 1);
    EXPECT_EQ(listener_descriptors(root_, 7878, 100), c.found) << c.name;
  }
}

TEST_F(FakeProc, ADescendantsListenerIsTheEnginesAnotherProcesssIsNot) {
  write("net/tcp", kTcp);
  write("net/tcp6", kTcp6);
  write("100/stat", "100 (orvia) S 1 1 1 0\n");
  process(100, "orvia-x86_64-un", {"pipe:[1]"});
  write("120/stat", "120 (worker) S 100 1 1 0\n");
  process(120, "worker", {"pipe:[2]", "socket:[33333]"});
  write("7/stat", "7 (python3) S 1 1 1 0\n");
  process(7, "python3", {"socket:[44444]"});
  // A stranger's listener is just left out here, while it makes port_held_only_by answer false.
  EXPECT_EQ(listener_descriptors(root_, 7878, 100),
            (std::vector<ListenerDescriptor>{{120, 1, 33333}}));
}

TEST_F(FakeProc, TheProgramsOwnDescriptorsHoldNothing) {
  write("net/tcp", kTcp);
  write("net/tcp6", "header\n");
  // The engine, 100, is a child of the program, 50. Passing 50 as the last argument leaves its
  // descriptors out; otherwise its duplicate would count as a holder that does not descend from
  // the engine.
  write("100/stat", "100 (orvia) S 50 1 1 0\n");
  write("50/stat", "50 (orvia) S 1 1 1 0\n");
  // 50 is the program, holding a duplicate of its engine's listener.
  process(50, "orvia", {"socket:[33333]"});
  write("50/status", "Uid:\t1000\t1000\t1000\t1000\n");
  process(100, "orvia-x86_64-un", {"socket:[33333]"});
  write("100/status", "Uid:\t1000\t1000\t1000\t1000\n");
  EXPECT_EQ(find_port_holder(root_, 7878, 50), 100u);
  EXPECT_TRUE(port_held_only_by(root_, 7878, 100, 50));
  EXPECT_FALSE(port_held_only_by(root_, 7878, 100)) << "counted, the program is someone else";
  EXPECT_EQ(port_listeners(root_, 7878, 50), (std::vector<PortListener>{{1000, 100, 1000, 33333}}));
  // The engine gone, the duplicate has no holder.
  std::filesystem::remove_all(root_ / "100");
  EXPECT_EQ(find_port_holder(root_, 7878, 50), std::nullopt);
  EXPECT_EQ(port_listeners(root_, 7878, 50),
            (std::vector<PortListener>{{1000, std::nullopt, std::nullopt, 33333}}));
}

}  // namespace
}  // namespace orvia
