/*
 * Runs real programs such as /bin/sh and /bin/sleep through LinuxProcessRunner and checks what
 * comes back on the event channel and through the process handle. A test spawns a child, receives
 * its events, and then looks at the exit code, the signal, /proc or the descriptor table. drain()
 * blocks until the channel closes, so a test that has to act while a process still runs calls
 * receive() itself first and drains after the kill. ended() and open_fds() ask the kernel, so
 * those checks do not rest on the runner's own word.
 */
#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

namespace orvia::platform {
namespace {

std::vector<ProcessEvent> drain(ProcessEventChannel& channel) {
  std::vector<ProcessEvent> events;
  while (auto e = channel.receive()) events.push_back(std::move(*e));
  return events;
}

// True once `pid` has ended (gone, or a zombie waiting for whoever reaps it), waiting for
// that up to 10 s: a killed process may still be on its way out.
bool ended(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    // Opened afresh in each round to get the current state; once the pid is gone the open fails
    // and the text stays empty.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The state letter follows the command name in parentheses, as in "1234 (sleep) Z 1", so the
    // bracket is part of the match.
    if (text.empty() || text.find(") Z ") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A sidecar lookup that fails for each name; the spawn tests pass full paths and do not need it.
Result<std::filesystem::path> no_sidecars(std::string_view) { return Error{"none here"}; }

LinuxProcessRunner runner() { return LinuxProcessRunner(no_sidecars); }

TEST(ChildProcess, DeliversLinesWithTheirEndsThenTheExitCode) {
  auto r = runner();
  auto spawned = r.spawn(
      "/bin/sh", {"-c", R"(printf 'one\r\ntwo\n'; printf 'oops\n' >&2; printf 'tail'; exit 3)"});
  ASSERT_TRUE(spawned.ok()) << spawned.error();
  // Sorted by stream, because the order between two separate pipes is not something the test can
  // count on.
  std::vector<std::string> out, err;
  std::optional<Terminated> end;
  for (auto& e : drain(*spawned.value().events)) {
    if (auto* o = std::get_if<StdoutBytes>(&e)) out.push_back(o->bytes);
    if (auto* x = std::get_if<StderrBytes>(&e)) err.push_back(x->bytes);
    if (auto* t = std::get_if<Terminated>(&e)) {
      EXPECT_FALSE(end) << "one end only";
      end = *t;
    }
  }
  // Line ends come through untouched, "\r\n" included, and the last piece is delivered although no
  // newline follows it.
  EXPECT_EQ(out, (std::vector<std::string>{"one\r\n", "two\n", "tail"}));
  EXPECT_EQ(err, std::vector<std::string>{"oops\n"});
  ASSERT_TRUE(end);
  EXPECT_EQ(end->code, 3);
  EXPECT_EQ(end->signal, std::nullopt);
}

TEST(ChildProcess, KillEndsTheChildWithItsSignal) {
  auto r = runner();
  auto spawned = r.spawn("/bin/sleep", {"30"});
  ASSERT_TRUE(spawned.ok());
  // An empty string means the signal was sent; otherwise the string is the error.
  EXPECT_EQ(spawned.value().handle->kill(), "");
  const auto events = drain(*spawned.value().events);
  // Terminated has to be the last event before the channel closes, hence back().
  ASSERT_FALSE(events.empty());
  const auto* end = std::get_if<Terminated>(&events.back());
  ASSERT_NE(end, nullptr);
  // A child ended by a signal has no exit code, the reverse of the normal exit above.
  EXPECT_EQ(end->code, std::nullopt);
  EXPECT_EQ(end->signal, SIGKILL);
  EXPECT_NE(spawned.value().handle->kill(), "");  // reaped, its group empty: nothing to signal
}

TEST(ChildProcess, TerminateAsksTheChildToStop) {
  auto r = runner();
  auto spawned = r.spawn("/bin/sleep", {"30"});
  ASSERT_TRUE(spawned.ok());
  EXPECT_EQ(spawned.value().handle->terminate(), "");
  const auto events = drain(*spawned.value().events);
  ASSERT_FALSE(events.empty());
  const auto* end = std::get_if<Terminated>(&events.back());
  ASSERT_NE(end, nullptr);
  // sleep does not catch SIGTERM, so it dies of it, and the signal number tells terminate() from
  // kill().
  EXPECT_EQ(end->signal, SIGTERM);
}

TEST(ChildProcess, KillReachesWhatIsLeftOfTheGroupAfterTheChildHasEnded) {
  auto r = runner();
  // The helper keeps the output pipes open, so the channel stays open while it lives.
  auto spawned = r.spawn("/bin/sh", {"-c", "sleep 30 & echo $!; exit 0"});
  ASSERT_TRUE(spawned.ok());
  std::optional<pid_t> helper;
  for (;;) {
    auto e = spawned.value().events->receive();
    ASSERT_TRUE(e);
    // The shell prints the helper's pid ($!) before it exits; stoi stops at the newline.
    if (auto* o = std::get_if<StdoutBytes>(&*e)) helper = std::stoi(o->bytes);
    if (std::holds_alternative<Terminated>(*e)) break;
  }
  ASSERT_TRUE(helper);
  ASSERT_TRUE(spawned.value().handle->wait_ended(std::chrono::seconds(5)));
  // The shell itself is gone by now, so success here has to come from signalling the group, where
  // only the helper is left.
  EXPECT_EQ(spawned.value().handle->kill(), "");
  // The channel closes once the helper, the last holder of the pipes, has ended.
  drain(*spawned.value().events);
  EXPECT_TRUE(ended(*helper));
}

TEST(ChildProcess, TheChildGetsOnlyItsStandardStreams) {
  // A descriptor without close-on-exec, as toolkits sometimes leave them.
  const int stray = ::dup2(::open("/dev/null", O_RDONLY), 57);
  auto r = runner();
  auto spawned = r.spawn("/bin/sh", {"-c", "ls /proc/self/fd"});
  ::close(stray);
  ASSERT_TRUE(spawned.ok());
  std::vector<std::string> fds;
  for (auto& e : drain(*spawned.value().events))
    if (auto* o = std::get_if<StdoutBytes>(&e)) fds.push_back(o->bytes);
  // ls also lists the descriptor it opens to read the directory, so single numbers are checked and
  // not the whole list.
  EXPECT_EQ(std::count(fds.begin(), fds.end(), "57\n"), 0);
  EXPECT_EQ(std::count(fds.begin(), fds.end(), "2\n"), 1);
}

TEST(ChildProcess, KillEndsWhatTheChildStartedAndTheChildKeepsNoSecrets) {
  ::setenv("ORVIA_TEST_SECRET", "s3cret", 1);
  // The second argument names the variables to be withheld from the child's environment.
  LinuxProcessRunner r(no_sidecars, {"ORVIA_TEST_SECRET"});
  auto spawned =
      r.spawn("/bin/sh", {"-c",
                          "echo \"${ORVIA_TEST_SECRET:-none} $$ $(ps -o pgid= $$ | tr -d ' ')\"; "
                          "sleep 30 & echo $!; wait"});
  ::unsetenv("ORVIA_TEST_SECRET");
  ASSERT_TRUE(spawned.ok());
  std::vector<std::string> lines;
  // Both lines are needed before the kill: the second carries the grandchild's pid. The shell's
  // "wait" keeps it alive until then.
  while (lines.size() < 2) {
    auto e = spawned.value().events->receive();
    ASSERT_TRUE(e);
    if (auto* o = std::get_if<StdoutBytes>(&*e)) lines.push_back(o->bytes);
  }
  const int pid = spawned.value().handle->pid();
  // The shell's own pid and its group id both equal the handle's pid, so the child leads a group
  // of its own.
  EXPECT_EQ(lines[0], "none " + std::to_string(pid) + " " + std::to_string(pid) + "\n")
      << "withheld variable, own process group";
  const pid_t grandchild = std::stoi(lines[1]);
  EXPECT_EQ(spawned.value().handle->kill(), "");
  EXPECT_TRUE(spawned.value().handle->wait_ended(std::chrono::seconds(5)));
  drain(*spawned.value().events);
  EXPECT_TRUE(ended(grandchild)) << "the grandchild was in the group";
}

// The descriptors this process holds, found without opening one.
std::vector<int> open_fds() {
  std::vector<int> fds;
  // F_GETFD fails for a number that is not open and changes nothing otherwise. Numbers from 4096
  // up are not looked at.
  for (int fd = 0; fd < 4096; ++fd)
    if (::fcntl(fd, F_GETFD) != -1) fds.push_back(fd);
  return fds;
}

// A descriptor limit that leaves exactly `free` numbers for new descriptors.
rlim_t limit_leaving(int free) {
  const auto held = open_fds();
  int left = 0;
  // The limit is one above the highest number allowed. With 0, 1, 2 and 5 held and `free` 3, the
  // loop counts 3, 4 and 6 and returns 7.
  for (rlim_t limit = 0;; ++limit) {
    if (left == free) return limit;
    if (std::find(held.begin(), held.end(), static_cast<int>(limit)) == held.end()) ++left;
  }
}

TEST(ChildProcess, AFailedSpawnLeavesNoDescriptorOpen) {
  struct Case {
    const char* name;
    const char* program;
    std::optional<int> free_descriptors;  // the limit, when the case needs one
    const char* error;
  };
  // A pipe takes two descriptors. With 1 free the first pipe fails; with 3 the first fits and the
  // second fails; with 5 two fit and the third fails. Error 24 is EMFILE, error 2 is ENOENT.
  const std::vector<Case> cases = {
      {"the program cannot be run", "/nonexistent/orvia", std::nullopt, "os error 2"},
      {"no room for the output pipe", "/bin/true", 1, "os error 24"},
      {"no room for the error pipe", "/bin/true", 3, "os error 24"},
      {"no room for the pipe of the exec's error", "/bin/true", 5, "os error 24"},
  };
  auto r = runner();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = open_fds();
    rlimit previous{};
    ::getrlimit(RLIMIT_NOFILE, &previous);
    if (c.free_descriptors) {
      rlimit lowered = previous;
      // Only the soft limit goes down, so the process can raise it again without privileges.
      lowered.rlim_cur = limit_leaving(*c.free_descriptors);
      ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    }
    const auto spawned = r.spawn(c.program, {});
    ::setrlimit(RLIMIT_NOFILE, &previous);
    // The limit is restored before this check, because a failing ASSERT leaves the test at once
    // and would pass the low limit on to later tests.
    ASSERT_FALSE(spawned.ok());
    EXPECT_NE(spawned.error().find(c.error), std::string::npos) << spawned.error();
    EXPECT_EQ(open_fds(), before);
  }
}

// The runner says that the child has ended as soon as it exits, while a helper it started still
// holds the output pipes (and Terminated waits for them).
TEST(ChildProcess, TheEndIsToldTheMomentTheChildExits) {
  auto r = runner();
  auto spawned = r.spawn("/bin/sh", {"-c", "sleep 30 & echo $!; exit 0"});
  ASSERT_TRUE(spawned.ok());
  std::promise<void> told;
  spawned.value().events->when_ended([&told] { told.set_value(); });
  auto e = spawned.value().events->receive();
  ASSERT_TRUE(e && std::holds_alternative<StdoutBytes>(*e));
  const pid_t helper = std::stoi(std::get<StdoutBytes>(*e).bytes);
  // The wait is shorter than the helper's 30 s sleep, so the call cannot be owed to the helper's
  // own end.
  ASSERT_EQ(told.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // A single look; ended() would spend its full 10 s on a helper that is rightly alive.
  std::ifstream stat("/proc/" + std::to_string(helper) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), {});
  EXPECT_FALSE(text.empty() || text.find(") Z ") != std::string::npos) << "the helper still runs";
  // Without this, drain() would wait for the helper to finish its sleep.
  spawned.value().handle->kill();
  drain(*spawned.value().events);
}

TEST(ChildProcess, AMissingProgramIsASpawnError) {
  auto r = runner();
  const auto spawned = r.spawn("/nonexistent/orvia-x86_64-unknown-linux-gnu", {});
  ASSERT_FALSE(spawned.ok());
  // The failed exec is reported by spawn() itself, not as an event of a child that never ran the
  // program.
  EXPECT_NE(spawned.error().find("os error 2"), std::string::npos) << spawned.error();
  EXPECT_FALSE(r.prepare_sidecar("orvia").ok());
}

}  // namespace
}  // namespace orvia::platform
