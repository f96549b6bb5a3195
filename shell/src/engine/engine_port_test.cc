/*
 * Drives EnginePort with a fake link and fake port holders, so that no socket or real process is
 * involved. Each test sets what the fakes report, calls the port and then reads what reached them:
 * probes, calls, kills and sockets taken. The first tests cover the rule for whose port it is and
 * the gate built on it. The hold tests then follow a socket from the engine through its end to the
 * let-go, where the same unseen listener turns from Free to OtherUser. The last one checks the
 * text that describes a holder.
 */
#include "engine/engine_port.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/test_fakes.h"
#include "engine/port_holder.h"
#include "log/log.h"

namespace orvia {
namespace {

using testing::kOtherUser;
using testing::kThisUser;
using Listeners = std::vector<PortListener>;

// The values are the socket's user, the holding pid and that process's user; a fourth, where
// given, is the socket's inode.
const PortListener kOurs{kThisUser, 42, kThisUser};
const PortListener kTheirs{kOtherUser, 77, kOtherUser};
// Another user's process holding a socket this user made (a passed descriptor).
const PortListener kOursHeldByThem{kThisUser, 78, kOtherUser};
// A socket of this user whose holder is not seen.
const PortListener kOursUnseen{kThisUser, std::nullopt, std::nullopt};
// Another user's socket whose holder is not seen, as a user other than root finds it.
const PortListener kTheirsUnseen{kOtherUser, std::nullopt, std::nullopt};
// A process of this user whose user ids differ (set-user-id).
const PortListener kOursMixed{kThisUser, 79, std::nullopt};

// For a mixed list the order matters: our listener passes, then the other one returns its user and
// pid 77. With the holder unseen, the result for our own socket names neither user nor pid.
TEST(JudgePortHolding, OnlyListenersAllOfThisUserCountAsThisUsers) {
  const struct {
    const char* name;
    Listeners listeners;
    PortHolding holding;
  } cases[] = {
      {"nothing listens", {}, {PortHolding::Free, std::nullopt, std::nullopt}},
      {"this user's", {kOurs}, {PortHolding::ThisUser, std::nullopt, std::nullopt}},
      {"this user's twice (IPv4 and IPv6)",
       {kOurs, kOurs},
       {PortHolding::ThisUser, std::nullopt, std::nullopt}},
      {"another user's", {kTheirs}, {PortHolding::OtherUser, kOtherUser, 77}},
      {"another user's, not seen",
       {kTheirsUnseen},
       {PortHolding::OtherUser, kOtherUser, std::nullopt}},
      {"ours beside another's", {kOurs, kTheirs}, {PortHolding::OtherUser, kOtherUser, 77}},
      {"our socket in another's process",
       {kOursHeldByThem},
       {PortHolding::OtherUser, kOtherUser, 78}},
      {"our socket, holder not seen",
       {kOursUnseen},
       {PortHolding::OtherUser, std::nullopt, std::nullopt}},
      {"a process of mixed user ids", {kOursMixed}, {PortHolding::OtherUser, std::nullopt, 79}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(judge_port_holding(c.listeners, kThisUser), c.holding) << c.name;
}

// Every call that reaches the port or its holder, against every kind of holder: only a holder
// of this user is probed, waited for, asked to stop or ended.
TEST(EnginePortGate, NothingReachesAListenerThatIsNotThisUsers) {
  const struct {
    const char* name;
    Listeners listeners;
    // What the fake answers as the owner of any pid, apart from the listeners, because force_kill
    // asks about the process and not about the port.
    std::optional<std::uint32_t> process_owner;
    bool reached;
  } cases[] = {
      {"this user's", {kOurs}, kThisUser, true},
      {"another user's", {kTheirs}, kOtherUser, false},
      {"another user's, not seen", {kTheirsUnseen}, std::nullopt, false},
      {"ours beside another's", {kOurs, kTheirs}, kOtherUser, false},
      {"our socket in another's process", {kOursHeldByThem}, kOtherUser, false},
      {"our socket, holder not seen", {kOursUnseen}, std::nullopt, false},
      {"nothing listens", {}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    testing::FakeEngineLink link;
    // The link would accept every probe, so a false port_open can come only from the gate.
    link.port_answers = [] { return true; };
    testing::FakePortHolders holders;
    holders.port_listeners = c.listeners;
    holders.owner = c.process_owner;
    EnginePort port(link, holders, kThisUser);

    EXPECT_EQ(port.port_open(), c.reached) << c.name;
    port.wait_port_free(std::chrono::seconds(2));
    port.request_shutdown();
    // The pid need not be the listener's: in the first case pid 42 listens, yet 77 may be killed
    // because its reported owner is this user.
    EXPECT_EQ(port.force_kill(77), c.reached && c.process_owner == kThisUser) << c.name;

    // The one probe is port_open's. The fake records the wait among its calls, with the limit in
    // seconds, and not as a probe.
    EXPECT_EQ(link.probes, c.reached ? 1 : 0) << c.name;
    EXPECT_EQ(link.calls, (c.reached ? std::vector<std::string>{"wait 2", "shutdown"}
                                     : std::vector<std::string>{}))
        << c.name;
    EXPECT_EQ(holders.killed.empty(), !(c.reached && c.process_owner == kThisUser)) << c.name;
  }
}

TEST(EnginePortGate, AProcessIsEndedOnlyWhenItIsThisUsers) {
  const struct {
    std::optional<std::uint32_t> owner;
    // Root's process, uid 0, is refused like any other user's, and so is one whose owner is
    // unknown.
    bool killed;
  } cases[] = {{kThisUser, true}, {kOtherUser, false}, {0, false}, {std::nullopt, false}};
  for (const auto& c : cases) {
    testing::FakeEngineLink link;
    testing::FakePortHolders holders;
    holders.owner = c.owner;
    EnginePort port(link, holders, kThisUser);
    EXPECT_EQ(port.force_kill(4242), c.killed);
    EXPECT_EQ(holders.killed,
              (c.killed ? std::vector<std::uint32_t>{4242} : std::vector<std::uint32_t>{}));
  }
}

TEST(EnginePortGate, TheWaitStopsOnceTheListenerIsNoLongerThisUsers) {
  testing::FakeEngineLink link;
  testing::FakePortHolders holders;
  EnginePort port(link, holders, kThisUser);
  // This user's engine went; another user's listener took the port before the wait probed.
  holders.port_listeners = {kTheirs};
  port.wait_port_free(std::chrono::seconds(3));
  // EnginePort hands the wait to the link in any case, so an empty list shows that the fake asked
  // the predicate first and was told no.
  EXPECT_TRUE(link.calls.empty());
}

// The engine's listener, and the same socket once the engine is gone: only the program holds it.
const PortListener kEngines{kThisUser, 101, kThisUser, 555};
// Inode 555 is what ties this to the engine's listener, as the pid and the process's user are
// gone.
const PortListener kEnginesAfterItsEnd{kThisUser, std::nullopt, std::nullopt, 555};

TEST(EnginePortHold, TheHeldSocketOfAnEndedEngineIsNoListenerUntilLetGo) {
  testing::FakeEngineLink link;
  link.port_answers = [] { return true; };
  testing::FakePortHolders holders;
  holders.port_listeners = {kEngines};
  holders.descriptors = {{101, 3, 555}};
  EnginePort port(link, holders, kThisUser);
  port.hold_listeners(101);
  // The second call looks the descriptors up again but finds inode 555 already held, so it takes
  // no second duplicate.
  port.hold_listeners(101);
  EXPECT_EQ(holders.taken, (std::vector<ListenerDescriptor>{{101, 3, 555}})) << "taken once";
  EXPECT_EQ(holders.descriptors_asked_for, (std::vector<std::uint32_t>{101, 101}));

  holders.port_listeners = {kEnginesAfterItsEnd};
  // The listener is filtered out by its inode, which leaves an empty list and therefore Free.
  EXPECT_EQ(port.holding().owner, PortHolding::Free);
  EXPECT_FALSE(port.port_open()) << "nothing is sent to the held socket";
  port.request_shutdown();
  EXPECT_EQ(link.probes, 0);
  EXPECT_TRUE(link.calls.empty());
  // An unseen holder of another socket is still someone else.
  holders.port_listeners = {kEnginesAfterItsEnd, kOursUnseen};
  // Only the listener with inode 555 is left out; the other remains, and without a visible process
  // it counts as another user's.
  EXPECT_EQ(port.holding().owner, PortHolding::OtherUser);

  holders.port_listeners = {kEnginesAfterItsEnd};
  port.let_go_of_listeners();
  // The listing is unchanged; what changed is that no held inode matches it any more.
  EXPECT_EQ(port.holding().owner, PortHolding::OtherUser) << "let go, it is no one's known";
}

TEST(EnginePortHold, OnlyTheSocketsOfEndedEnginesAreLetGoOnceThePagesAreBlocked) {
  testing::FakeEngineLink link;
  testing::FakePortHolders holders;
  // Two sockets of one engine, so that the end of one can be told apart from the other.
  holders.descriptors = {{101, 3, 555}, {101, 4, 556}};
  EnginePort port(link, holders, kThisUser);
  port.hold_listeners(101);
  holders.port_listeners = {kEnginesAfterItsEnd};
  // Zero for both times leaves the drain nothing to wait for. In this first call no source has
  // ended, so both sockets stay held.
  port.let_go_of_ended_listeners(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
  EXPECT_EQ(port.holding().owner, PortHolding::Free) << "its engine has not ended";
  // Ends the source of the first socket taken, inode 555.
  holders.end_source(0);
  port.let_go_of_ended_listeners(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
  EXPECT_EQ(port.holding().owner, PortHolding::OtherUser);
  holders.port_listeners = {{kThisUser, std::nullopt, std::nullopt, 556}};
  // Free here proves that 556 is still held: an unseen listener that is not held would be
  // OtherUser.
  EXPECT_EQ(port.holding().owner, PortHolding::Free) << "the other is kept";
}

TEST(EnginePortHold, KeptToTheEndTheSocketOfAnEndedEngineIsLetGoOnlyForANewEngine) {
  testing::FakeEngineLink link;
  testing::FakePortHolders holders;
  holders.descriptors = {{101, 3, 555}};
  EnginePort port(link, holders, kThisUser);
  port.hold_listeners(101);
  // Set before the source ends. Without it, the next steps would let the socket go, as in the test
  // above.
  port.keep_listeners_to_the_end();
  holders.end_source(0);
  holders.port_listeners = {kEnginesAfterItsEnd};
  port.let_go_of_ended_listeners(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
  EXPECT_EQ(port.holding().owner, PortHolding::Free) << "still held";
  // The flag does not bind this call, which has to free the port for a new engine.
  port.let_go_of_listeners();
  EXPECT_EQ(port.holding().owner, PortHolding::OtherUser);
}

TEST(EnginePortHold, TheWaitForAFreePortLetsGoFirst) {
  testing::FakeEngineLink link;
  testing::FakePortHolders holders;
  holders.descriptors = {{101, 3, 555}};
  EnginePort port(link, holders, kThisUser);
  port.hold_listeners(101);
  holders.port_listeners = {kEnginesAfterItsEnd};
  // The link's wait must not get past its first question, because the let-go has already made the
  // listener an unseen one.
  link.on_wait = [] { ADD_FAILURE() << "an unseen holder is not waited for"; };
  port.wait_port_free(std::chrono::seconds(2));
  // This check proves the order. A socket still held would also keep the wait from starting, but
  // holding() would then be Free.
  EXPECT_EQ(port.holding().owner, PortHolding::OtherUser) << "let go before the wait";
}

TEST(EnginePortHold, ARefusedDuplicateHoldsNothing) {
  testing::FakeEngineLink link;
  testing::FakePortHolders holders;
  // Two sockets are offered so that giving up after the first refusal can be seen.
  holders.descriptors = {{101, 3, 555}, {101, 4, 556}};
  holders.refusal = "pidfd_getfd: Operation not permitted";
  EnginePort port(link, holders, kThisUser);
  const log::ScopedLogCapture capture;
  port.hold_listeners(101);
  port.hold_listeners(101);
  // Each call tries one socket and stops, giving two attempts; going on to inode 556 would make
  // four.
  EXPECT_EQ(holders.taken.size(), 2u) << "not tried again for the next socket";
  const std::string said =
      "[WARN] cannot hold the engine's listening socket (pidfd_getfd: Operation not permitted); "
      "port 127.0.0.1:7878 is free for any process the moment the engine ends";
  const auto lines = capture.lines();
  // The refusal is met twice but logged once, since the port remembers having told it.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), said), 1) << "said once";
  holders.port_listeners = {kEnginesAfterItsEnd};
  // Nothing was held, so the engine's leftover listener is not filtered out.
  EXPECT_EQ(port.holding().owner, PortHolding::OtherUser);
}

TEST(EnginePortHolderText, NamesTheUserAndTheProcessThatAreKnown) {
  const struct {
    Listeners listeners;
    // The answer of the fake's listener lookup. The text needs it only for this user's holder; for
    // another user's, the pid comes from the listener itself.
    std::optional<std::uint32_t> pid;
    std::optional<std::string> image;
    std::string text;
  } cases[] = {
      {{kTheirs},
       77,
       "python3",
       "port 127.0.0.1:7878 is held by a process of another user: nobody (uid 65534), "
       "pid=77 (python3)"},
      {{kTheirsUnseen},
       std::nullopt,
       std::nullopt,
       "port 127.0.0.1:7878 is held by a process of another user: nobody (uid 65534)"},
      {{{1234, 90, 1234}},
       90,
       std::nullopt,
       "port 127.0.0.1:7878 is held by a process of another user: (uid 1234), pid=90"},
      {{kOurs}, 42, "python3", "port 127.0.0.1:7878 is held by pid=42 (python3)"},
      // A name is shown on one line, whatever the process called itself.
      {{kTheirs},
       77,
       "two\nlines",
       "port 127.0.0.1:7878 is held by a process of another user: nobody (uid 65534), "
       "pid=77 (two\\nlines)"},
  };
  for (const auto& c : cases) {
    testing::FakeEngineLink link;
    testing::FakePortHolders holders;
    holders.port_listeners = c.listeners;
    holders.pid = c.pid;
    holders.name = c.image;
    EnginePort port(link, holders, kThisUser);
    // The parts vary with what is known: uid 1234 has no name, so the number stands alone, and pid
    // 90 has no image, so no brackets follow it.
    EXPECT_EQ(port.holder_text(), c.text);
  }
}

}  // namespace
}  // namespace orvia
