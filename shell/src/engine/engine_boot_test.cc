/*
 * Runs engine_boot to its end against fake processes, port, windows and clock, then checks what
 * was spawned, navigated to and logged. Each entry of `scripts` holds the timed output and exit
 * events of one engine start, in order of the attempts. `port_answers` decides whether the port
 * responds, while `holders` describes who has it. The supervisor polls every 100 ms on the fake
 * clock, so the tests can compare times exactly.
 */
#include "engine/engine_boot.h"

#include <gtest/gtest.h>

#include "app/test_fakes.h"
#include "engine/boot_error_page.h"
#include "log/log.h"

namespace orvia {
namespace {

using namespace std::chrono_literals;
using testing::EngineScript;
using testing::FakeApp;

// Spelled out rather than taken from shell_page_address, so that a change in how that function
// builds the address fails here.
const std::string kShellPage = "http://127.0.0.1:7878/?desktop=1&v=" ORVIA_VERSION;
const std::vector<std::string> kCommandLine = {"serve",          "--embed",     "--addr",
                                               "127.0.0.1:7878", "--workspace", "/w"};

ProcessEvent out(std::string line) { return StdoutBytes{std::move(line)}; }
ProcessEvent err(std::string line) { return StderrBytes{std::move(line)}; }
ProcessEvent exited(int code) { return Terminated{code, std::nullopt}; }

// Holds on one line the three markers that tail_shows_shell_request looks for, which is what makes
// a boot count as successful.
const std::string kRequestLine =
    "level=INFO component=request method=GET path=/ query=desktop=1&v=" ORVIA_VERSION "\n";
// Contains the text that marks an exit as a bind failure and so earns the one retry. As the last
// non-blank output it is also the line quoted in the failure message.
const std::string kBindLine = "Error: listen tcp 127.0.0.1:7878: bind: address already in use\n";

class EngineBoot : public ::testing::Test {
 protected:
  // Returns when the supervisor is done, so a script has to lead to a request line, an exit or the
  // 30 s deadline.
  void boot() { engine_boot(fake.app().engine_host(), kCommandLine); }
  bool logged(std::string_view line) const { return capture.contains(line); }
  // The last navigation of main, or empty.
  std::string page() const {
    return fake.windows.navigations.empty() ? "" : fake.windows.navigations.back().url;
  }

  FakeApp fake;
  log::ScopedLogCapture capture;
};

TEST_F(EngineBoot, SucceedsOnTheRequestLineAndNavigatesOnceThePortAnswers) {
  // The polls up to 400 ms find no answer, so the navigation falls at 500 ms. The request line at
  // 800 ms ends the boot long before another navigation is due at 2.5 s.
  fake.engine.port_answers = [this] { return fake.clock.since_start() >= 500ms; };
  fake.scripts = {{{200ms, out("listening\n")}, {800ms, out(kRequestLine)}}};
  boot();
  ASSERT_EQ(fake.runner.spawns.size(), 1u);
  EXPECT_EQ(fake.runner.prepared, std::vector<std::string>{"orvia"});
  EXPECT_EQ(fake.runner.spawns[0].second, kCommandLine);
  ASSERT_EQ(fake.windows.navigations.size(), 1u);
  EXPECT_EQ(fake.windows.navigations[0].url, kShellPage);
  EXPECT_EQ(fake.windows.navigations[0].at, 500ms);
  EXPECT_TRUE(logged("[INFO] navigating webview to sidecar at " + kShellPage));
  EXPECT_TRUE(logged("[INFO] orvia shell loaded from sidecar at http://127.0.0.1:7878"));
  // The handle stays in the managed state after the boot, where the window events find it to end
  // the engine.
  EXPECT_TRUE(fake.app().state.get<EngineProcess>()->handle);
}

TEST_F(EngineBoot, TheRequestLineCountsWithoutAnyNavigationAndSplitsAtLineEnds) {
  fake.scripts = {
      {{100ms, out("component=request method=GET\r\n")},  // markers split over two lines
       {200ms, out("desktop=1\n")},
       {300ms, out("x component=request y desktop=1 method=GET")}}};  // last line without "\n"
  boot();
  EXPECT_TRUE(fake.windows.navigations.empty());
  EXPECT_TRUE(logged("[INFO] orvia shell loaded from sidecar at http://127.0.0.1:7878"));
  // Not 200 ms: by then all three markers are in the tail, but spread over two lines, and each
  // line is judged alone. The third line has them together, in another order and with no line end.
  EXPECT_EQ(fake.clock.since_start(), 300ms);
}

// Both events fall in the same poll, and run_attempt looks at the exit before it searches the
// tail. Without the bind marker the failure is final, so there is one spawn and no retry.
TEST_F(EngineBoot, AnExitCountsBeforeARequestLineInTheSameTail) {
  fake.scripts = {{{100ms, out(kRequestLine)}, {100ms, exited(1)}}};
  boot();
  const std::string message = boot_failure_message(kRequestLine);
  EXPECT_TRUE(
      logged("[ERROR] orvia sidecar exited before landing; boot failure (bind=false): " + message));
  EXPECT_FALSE(logged("[INFO] orvia shell loaded from sidecar at http://127.0.0.1:7878"));
  EXPECT_TRUE(logged(
      "[ERROR] orvia never reached the sidecar; surfacing boot error to the webview: " + message));
  EXPECT_EQ(page(), boot_error_page_url(message));
  EXPECT_EQ(fake.runner.spawns.size(), 1u);
}

TEST_F(EngineBoot, RenavigatesOnlyAfterTwoWholeSeconds) {
  fake.engine.port_answers = [] { return true; };
  // Ends the boot before a fourth navigation would be due at 6.0 s.
  fake.scripts = {{{4500ms, out(kRequestLine)}}};
  boot();
  // Polls every 100 ms from 0: navigations at 0, 2.0 s and 4.0 s; none at 1.9 s.
  std::vector<std::chrono::milliseconds> at;
  for (const auto& n : fake.windows.navigations) at.push_back(n.at);
  EXPECT_EQ(at, (std::vector<std::chrono::milliseconds>{0ms, 2000ms, 4000ms}));
}

TEST_F(EngineBoot, SkipsTheProbeWhileMainDoesNotExist) {
  fake.windows.open.clear();
  int probes = 0;
  // True on each call, so the port would answer if asked. The window check comes first in the
  // condition and stops it there, while the request line is looked for whether or not the window
  // exists.
  fake.engine.port_answers = [&] { return ++probes > 0; };
  fake.scripts = {{{300ms, out(kRequestLine)}}};
  boot();
  EXPECT_EQ(probes, 0);
  EXPECT_TRUE(logged("[INFO] orvia shell loaded from sidecar at http://127.0.0.1:7878"));
}

TEST_F(EngineBoot, GivesUpAfterThirtySecondsWithTheTimeoutText) {
  log::configure_file("/nonexistent-orvia-test/logs", "orvia.log");
  fake.scripts = {{{100ms, out("starting\n")}}};
  boot();
  // The engine neither exits nor logs a request, so the loop runs until now reaches the deadline
  // exactly. A timeout is no bind failure, hence the single spawn below.
  EXPECT_EQ(fake.clock.since_start(), 30000ms);
  EXPECT_TRUE(logged("[ERROR] orvia shell did not load from http://127.0.0.1:7878 within 30s"));
  const std::string timeout =
      "The orvia window did not connect to the local bridge (http://127.0.0.1:7878).\n"
      "Quit all orvia instances (tray menu: Quit orvia), then relaunch.\n"
      "If this persists, check /nonexistent-orvia-test/logs/orvia.log.";
  EXPECT_EQ(boot_timeout_message("/nonexistent-orvia-test/logs/orvia.log"), timeout);
  EXPECT_TRUE(logged(
      "[ERROR] orvia never reached the sidecar; surfacing boot error to the webview: " + timeout));
  EXPECT_EQ(fake.runner.spawns.size(), 1u);
}

// The first navigation fails and the attempt ends with bind=false, so recovery never starts and no
// shutdown request or wait is recorded. Loading the boot-error page fails the same way and is only
// logged.
TEST_F(EngineBoot, AFailedNavigationEndsTheBootWithoutRetry) {
  fake.engine.port_answers = [] { return true; };
  fake.windows.navigation_failure = "web view gone";
  boot();
  EXPECT_TRUE(logged("[ERROR] failed to navigate to sidecar: web view gone"));
  EXPECT_EQ(fake.runner.spawns.size(), 1u);
  EXPECT_TRUE(fake.engine.calls.empty());
}

TEST_F(EngineBoot, ASpawnFailureShowsThePageAtOnce) {
  fake.runner.prepare_failure =
      "executable orvia-x86_64-unknown-linux-gnu not found beside the program";
  fake.windows.navigation_failure.clear();
  boot();
  EXPECT_TRUE(logged("[ERROR] failed to spawn orvia sidecar: " + fake.runner.prepare_failure));
  const auto message = boot_failure_message(fake.runner.prepare_failure);
  EXPECT_EQ(message, "orvia sidecar failed to start:\n" + fake.runner.prepare_failure + "\n" +
                         std::string(kBootHint));
  EXPECT_EQ(page(), boot_error_page_url(message));
  // Preparing the program failed before store_engine_process could run, so no process state was
  // registered.
  EXPECT_FALSE(fake.app().state.get<EngineProcess>());
}

// The port answers, but held_only_by rejects the listener, so the address is never loaded and
// confirm() is never called. The first failure leads to recovery and a second start; the second
// one shows the page, with the holder's text added by with_holder.
TEST_F(EngineBoot, APortHeldBySomeoneElseIsNeverNavigatedToAndCountsAsABindFailure) {
  fake.engine.port_answers = [] { return true; };
  fake.holders.engine_holds_port = false;
  fake.holders.pid = 4242;
  fake.holders.name = "python3";
  fake.scripts = {{{300ms, err(kBindLine)}, {300ms, exited(1)}},
                  {{300ms, err(kBindLine)}, {300ms, exited(1)}}};
  boot();
  EXPECT_TRUE(
      logged("[WARN] port 127.0.0.1:7878 is held by pid=4242 (python3), not by the engine "
             "orvia started; not navigating"));
  EXPECT_EQ(fake.runner.spawns.size(), 2u);
  const std::string message =
      boot_failure_message(kBindLine) + "\nport 127.0.0.1:7878 is held by pid=4242 (python3).";
  ASSERT_EQ(fake.windows.navigations.size(), 1u) << "only the boot-error page";
  EXPECT_EQ(page(), boot_error_page_url(message));
  EXPECT_FALSE(fake.app().state.get<EngineTrust>()->confirmed());
}

TEST_F(EngineBoot, AnotherUsersListenerIsNeitherProbedNorAskedToStopNorEnded) {
  // The port would answer if probed, so the zero probes below show that ownership is checked
  // first, both while polling and in reap_stale_holder.
  fake.engine.port_answers = [] { return true; };
  fake.holders.port_listeners = {{testing::kOtherUser, 4242, testing::kOtherUser}};
  fake.holders.owner = testing::kOtherUser;
  fake.holders.engine_holds_port = false;
  fake.holders.pid = 4242;
  fake.holders.name = "orvia-x86_64-un";  // named like the engine: still not this user's
  fake.scripts = {{{300ms, err(kBindLine)}, {300ms, exited(1)}},
                  {{300ms, err(kBindLine)}, {300ms, exited(1)}}};
  boot();
  const std::string holder =
      "port 127.0.0.1:7878 is held by a process of another user: nobody (uid 65534), pid=4242 "
      "(orvia-x86_64-un)";
  EXPECT_TRUE(logged("[WARN] " + holder + ", not by the engine orvia started; not navigating"));
  EXPECT_TRUE(logged("[WARN] " + holder +
                     "; neither asking it to stop nor ending it — retry will fail and surface"));
  EXPECT_EQ(fake.engine.probes, 0);
  EXPECT_TRUE(fake.engine.calls.empty()) << "no shutdown request, no wait";
  EXPECT_TRUE(fake.holders.killed.empty());
  EXPECT_EQ(fake.runner.spawns.size(), 2u);
  ASSERT_EQ(fake.windows.navigations.size(), 1u) << "only the boot-error page";
  EXPECT_EQ(page(), boot_error_page_url(boot_failure_message(kBindLine) + "\n" + holder + "."));
}

TEST_F(EngineBoot, TheEngineIsTrustedOnlyWhileItRuns) {
  fake.engine.port_answers = [] { return true; };
  fake.scripts = {{{200ms, out(kRequestLine)}}};
  boot();
  const auto trust = fake.app().state.get<EngineTrust>();
  EXPECT_TRUE(trust->confirmed());
  // The trust shares this EngineOutput and reads its `ended` flag, so the exit withdraws it with
  // no further call from the supervisor, even with exit code 0.
  handle_engine_event(*fake.outputs.back().output, exited(0));
  EXPECT_FALSE(trust->confirmed());
}

class BindFailure : public EngineBoot {
 protected:
  // A test that wants the retry to fail as well replaces scripts[1].
  void SetUp() override {
    // First attempt: the port is held; the engine says so and ends.
    fake.scripts = {{{100ms, err(kBindLine)}, {100ms, exited(1)}}, {{200ms, out(kRequestLine)}}};
  }
  const std::string recovery_warning =
      "[WARN] orvia sidecar bind-failure on attempt 0; reaping stale holder of 127.0.0.1:7878 and "
      "retrying once";
};

TEST_F(BindFailure, AHolderThatStopsOnTheRequestIsNotSearched) {
  bool holder_running = true;
  fake.engine.port_answers = [&] { return holder_running; };
  // Runs inside the wait after the shutdown request. The port is then free, so reap_stale_holder
  // returns before it looks for a listener.
  fake.engine.on_wait = [&] { holder_running = false; };
  boot();
  EXPECT_TRUE(logged(recovery_warning));
  EXPECT_EQ(fake.engine.calls, (std::vector<std::string>{"shutdown", "wait 3"}));
  EXPECT_TRUE(logged("[INFO] sidecar port 127.0.0.1:7878 freed after /api/shutdown"));
  EXPECT_TRUE(fake.holders.searched_ports.empty());
  EXPECT_EQ(fake.runner.spawns.size(), 2u);
  EXPECT_TRUE(logged("[INFO] orvia shell loaded from sidecar at http://127.0.0.1:7878"));
  // The second engine's handle replaced the first without ending it.
  EXPECT_EQ(fake.app().state.get<EngineProcess>()->handle->pid(), 102);
  EXPECT_TRUE(fake.runner.killed.empty());
}

TEST_F(BindFailure, AnOrviaHolderIsKilledAndTheSecondAttemptRuns) {
  bool holder_running = true;
  fake.engine.port_answers = [&] { return holder_running; };
  fake.holders.pid = 4242;
  // Still contains "orvia", the word reap_stale_holder requires in the name before it ends a
  // holder by force.
  fake.holders.name = "orvia-x86_64-un";
  // Called for both waits: during the first nothing has been killed and the holder keeps running;
  // during the second the kill is on record and the port comes free.
  fake.engine.on_wait = [&] { holder_running = fake.holders.killed.empty(); };
  boot();
  EXPECT_TRUE(logged(
      "[WARN] orvia holder of 127.0.0.1:7878 did not exit on /api/shutdown; force-killing pid=4242 "
      "cmd=orvia-x86_64-un"));
  EXPECT_EQ(fake.holders.searched_ports, std::vector<std::uint16_t>{7878});
  EXPECT_EQ(fake.holders.killed, std::vector<std::uint32_t>{4242});
  EXPECT_EQ(fake.engine.calls, (std::vector<std::string>{"shutdown", "wait 3", "wait 2"}));
  EXPECT_EQ(fake.runner.spawns.size(), 2u);
  EXPECT_TRUE(logged("[INFO] orvia shell loaded from sidecar at http://127.0.0.1:7878"));
}

TEST_F(BindFailure, AHolderOfAnotherNameIsKeptAndTheSecondFailureShowsThePage) {
  // The holder ignores the shutdown request: the port still answers during the recovery.
  fake.engine.port_answers = [&] {
    // True from the shutdown request until the second spawn, so the port answers during the
    // recovery but in neither attempt.
    return !fake.engine.calls.empty() && fake.runner.spawns.size() == 1;
  };
  fake.holders.pid = 77;
  fake.holders.name = "postgres";
  fake.scripts[1] = {{100ms, err(kBindLine)}, {100ms, exited(1)}};
  boot();
  EXPECT_TRUE(logged(
      "[WARN] port 127.0.0.1:7878 held by non-orvia process pid=77 (postgres); not reaping — retry "
      "will fail and surface"));
  EXPECT_TRUE(fake.holders.killed.empty());
  EXPECT_EQ(fake.engine.calls, (std::vector<std::string>{"shutdown", "wait 3"}));
  // Second attempt failed with a bind failure too: the page, never a third attempt.
  EXPECT_EQ(fake.runner.spawns.size(), 2u);
  // The attempt's own log line lacks the holder; with_holder adds it for the final log line and
  // the page.
  const auto message = boot_failure_message(kBindLine);
  EXPECT_TRUE(
      logged("[ERROR] orvia sidecar exited before landing; boot failure (bind=true): " + message));
  // The page names the holder that was kept.
  const auto shown = message + "\nport 127.0.0.1:7878 is held by pid=77 (postgres).";
  EXPECT_TRUE(logged(
      "[ERROR] orvia never reached the sidecar; surfacing boot error to the webview: " + shown));
  EXPECT_EQ(page(), boot_error_page_url(shown));
}

TEST_F(BindFailure, AnOrviaHolderOfAnotherUserFoundAfterTheRequestIsNotKilled) {
  // This user's listener took the request, then another user's process holds the port.
  fake.engine.port_answers = [] { return true; };
  // The owner changes during the wait, after the first ownership check has passed. Only the second
  // check, made before the name is looked at, keeps this process from being killed, since its name
  // contains "orvia".
  fake.engine.on_wait = [&] {
    fake.holders.port_listeners = {{testing::kOtherUser, 4242, testing::kOtherUser}};
    fake.holders.owner = testing::kOtherUser;
  };
  fake.holders.pid = 4242;
  fake.holders.name = "orvia-x86_64-un";
  fake.scripts[1] = {{100ms, err(kBindLine)}, {100ms, exited(1)}};
  boot();
  EXPECT_TRUE(fake.holders.killed.empty());
  EXPECT_EQ(fake.engine.calls, (std::vector<std::string>{"shutdown", "wait 3"}));
  EXPECT_TRUE(
      logged("[WARN] port 127.0.0.1:7878 is held by a process of another user: nobody "
             "(uid 65534), pid=4242 (orvia-x86_64-un); neither asking it to stop nor "
             "ending it — retry will fail and surface"));
  EXPECT_FALSE(logged("freed after /api/shutdown"));
}

TEST_F(BindFailure, ClosingMainDuringRecoveryEndsWithoutAPage) {
  // The window goes away during the recovery, and the loop checks for it before the second
  // attempt. It returns without calling show_boot_error, so that function's missing-window error
  // is not logged either.
  fake.engine.on_wait = [&] { fake.windows.open.clear(); };
  boot();
  EXPECT_TRUE(logged("[INFO] orvia window closed during boot; aborting before retry"));
  EXPECT_EQ(fake.runner.spawns.size(), 1u);
  EXPECT_TRUE(fake.windows.navigations.empty());
  EXPECT_FALSE(logged("[ERROR] cannot surface boot error: main webview not found"));
}

}  // namespace
}  // namespace orvia
