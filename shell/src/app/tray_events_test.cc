#include "app/tray_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/overlay_flag.h"
#include "log/log.h"
#include "app/test_fakes.h"
#include "engine/engine_boot.h"

namespace orvia {
namespace {

class TrayAndWindowEvents : public ::testing::Test {
 protected:
  void SetUp() override { fake.app().state.manage(overlay); }
  std::shared_ptr<OverlayFlag> overlay = std::make_shared<OverlayFlag>();
  testing::FakeApp fake;
};

TEST_F(TrayAndWindowEvents, QuitStopsTheEngineEndsWhatIsLeftThenExitsWithZero) {
  auto record = std::make_shared<EngineProcess>();
  record->handle = std::make_unique<testing::FakeChild>(7, &fake.runner.killed);
  fake.app().state.manage(record);
  on_tray_menu_event(fake.app(), "quit");
  // The port is not waited for: its socket stays held to the exit.
  EXPECT_EQ(fake.engine.calls, (std::vector<std::string>{"shutdown"}));
  EXPECT_EQ(fake.windows.calls,
            (std::vector<std::string>{"flush main 10000ms", "block engine address 2000ms"}));
  // SIGTERM to the group first, then the kill of whatever is left of it.
  EXPECT_EQ(fake.runner.killed, (std::vector<int>{-7, 7}));
  EXPECT_EQ(fake.exit_codes, std::vector<int>{0});
  end_app(fake.app(), {.code = 3});  // the page's exit with its code: the same path
  EXPECT_EQ(fake.engine.calls.size(), 2u);
  EXPECT_EQ(fake.exit_codes, (std::vector<int>{0, 3}));
}

TEST_F(TrayAndWindowEvents, AnEngineStartedAfterTheEndIsEndedAtOnce) {
  end_engine(fake.app().state);  // before the supervisor's first start
  fake.scripts = {{}};
  engine_boot(fake.app().engine_host(), {"serve"});
  EXPECT_EQ(fake.runner.killed, std::vector<int>{101});
  EXPECT_FALSE(fake.app().state.get<EngineProcess>()->handle);
}

TEST_F(TrayAndWindowEvents, ShowShowsAndFocusesMainWhenItExists) {
  on_tray_menu_event(fake.app(), "show");
  on_tray_menu_event(fake.app(), "other");
  EXPECT_EQ(fake.windows.calls, (std::vector<std::string>{"show main", "focus main"}));
  fake.windows.open.clear();
  on_tray_menu_event(fake.app(), "show");
  EXPECT_EQ(fake.windows.calls.size(), 2u);
  EXPECT_TRUE(fake.exit_codes.empty());
  EXPECT_TRUE(fake.engine.calls.empty());
}

TEST_F(TrayAndWindowEvents, ClosingMainWithTheOverlayOnOnlyHidesIt) {
  overlay->enabled = true;
  EXPECT_TRUE(on_window_event(fake.app(), "main", WindowEvent::CloseRequested));
  EXPECT_EQ(fake.windows.calls, std::vector<std::string>{"hide main"});
  EXPECT_TRUE(fake.engine.calls.empty());
  // Any other window lets the page send its writes, stops the engine and closes.
  EXPECT_TRUE(on_window_event(fake.app(), "region", WindowEvent::CloseRequested));
  EXPECT_EQ(fake.windows.calls,
            (std::vector<std::string>{"hide main", "flush main 10000ms",
                                      "block engine address 2000ms", "close region"}));
  EXPECT_EQ(fake.engine.calls, (std::vector<std::string>{"shutdown"}));
}

TEST_F(TrayAndWindowEvents, ClosingMainWithTheOverlayOffStopsTheEngineThenCloses) {
  EXPECT_TRUE(on_window_event(fake.app(), "main", WindowEvent::CloseRequested));
  EXPECT_EQ(fake.engine.calls, (std::vector<std::string>{"shutdown"}));
  EXPECT_EQ(fake.windows.calls,
            (std::vector<std::string>{"flush main 10000ms", "block engine address 2000ms",
                                      "close main"}));
}

// The page's unsaved chat tree must reach the engine before the engine is asked to stop.
TEST_F(TrayAndWindowEvents, EveryEndWaitsForThePageBeforeTheEngineIsStopped) {
  const std::vector<std::pair<std::string, std::function<void(Application&)>>> ends = {
      {"quit", [](Application& app) { on_tray_menu_event(app, "quit"); }},
      {"close",
       [](Application& app) { on_window_event(app, "main", WindowEvent::CloseRequested); }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    testing::FakeApp run;
    run.windows.hold_flushes = true;
    end(run.app());
    ASSERT_EQ(run.windows.flushes.size(), 1u);
    EXPECT_TRUE(run.engine.calls.empty());
    EXPECT_EQ(run.windows.calls, std::vector<std::string>{"flush main 10000ms"})
        << "the pages are not blocked before the page has answered";
    // Ends asked for while the page is waited for change nothing.
    on_tray_menu_event(run.app(), "quit");
    EXPECT_TRUE(on_window_event(run.app(), "main", WindowEvent::CloseRequested));
    end_app(run.app(), {.code = 3});
    EXPECT_EQ(run.windows.flushes.size(), 1u);
    EXPECT_TRUE(run.exit_codes.empty());
    run.windows.hold_blocks = true;
    run.windows.flushes.front()(PageAnswer::Quit);
    // The engine is asked to stop only once no page reaches its port any more.
    ASSERT_EQ(run.windows.blocks.size(), 1u);
    EXPECT_TRUE(run.engine.calls.empty());
    on_tray_menu_event(run.app(), "quit");
    EXPECT_EQ(run.windows.flushes.size(), 1u) << "nor while the block is waited for";
    run.windows.blocks.front()();
    EXPECT_EQ(run.engine.calls, (std::vector<std::string>{"shutdown"}));
  }
}

// A page whose work is not saved answers Keep: "Quit orvia", a close and a restart then leave the
// program running, its window shown and focused with the page's question; a signal and the page's
// own exit end it anyway.
TEST_F(TrayAndWindowEvents, QuitCloseAndRestartAreKeptByThePageInSight) {
  struct Case {
    std::string name;
    std::function<void(Application&)> end;
    bool kept;
    std::vector<int> exit_codes;
    int relaunches;
  };
  const std::vector<Case> cases = {
      {"tray quit", [](Application& app) { on_tray_menu_event(app, "quit"); }, true, {}, 0},
      {"close",
       [](Application& app) { on_window_event(app, "main", WindowEvent::CloseRequested); },
       true,
       {},
       0},
      {"signal", [](Application& app) { end_app(app, {}); }, false, {0}, 0},
      {"page exit", [](Application& app) { end_app(app, {.code = 4}); }, false, {4}, 0},
      {"restart",
       [](Application& app) { end_app(app, {.page_may_keep = true, .relaunch = true}); },
       true,
       {},
       0},
      {"restart that must happen",
       [](Application& app) { end_app(app, {.relaunch = true}); },
       false,
       {0},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeApp run;
    run.windows.page_answer = PageAnswer::Keep;
    log::ScopedLogCapture records;
    c.end(run.app());
    EXPECT_EQ(run.engine.calls.empty(), c.kept);
    EXPECT_EQ(run.exit_codes, c.exit_codes);
    EXPECT_EQ(run.relaunches, c.relaunches);
    if (c.kept) {
      EXPECT_EQ(run.windows.calls,
                (std::vector<std::string>{"flush main 10000ms", "show main", "focus main"}));
    }
    EXPECT_EQ(records.lines(),
              c.kept ? std::vector<std::string>{"[INFO] end kept: the page holds work it could not "
                                                "save and asks the user"}
                     : std::vector<std::string>{});
    // Kept, the program can still be ended: the next end asks the page again.
    if (c.kept) {
      run.windows.page_answer = PageAnswer::Quit;
      on_tray_menu_event(run.app(), "quit");
      EXPECT_EQ(run.exit_codes, std::vector<int>{0});
      EXPECT_EQ(run.relaunches, 0);
    }
  }
}

// The page's offer answers a kept end with the page's own exit (quit anyway): a kept restart then
// restarts; a kept quit, and any other end after a kept restart, does not.
TEST_F(TrayAndWindowEvents, ThePagesExitAfterAKeptRestartRestarts) {
  struct Case {
    std::string name;
    std::function<void(Application&)> kept, then;
    int relaunches;
  };
  const auto restart = [](Application& app) {
    end_app(app, {.page_may_keep = true, .relaunch = true});
  };
  const auto page_exit = [](Application& app) { end_app(app, {.answers_kept_end = true}); };
  const std::vector<Case> cases = {
      {"kept restart, page exit", restart, page_exit, 1},
      {"kept quit, page exit", [](Application& app) { quit_app(app); }, page_exit, 0},
      {"kept restart, signal", restart, [](Application& app) { end_app(app, {}); }, 0},
      {"kept restart, then a kept quit, page exit",
       [restart](Application& app) {
         restart(app);
         quit_app(app);
       },
       page_exit, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeApp run;
    run.windows.page_answer = PageAnswer::Keep;
    c.kept(run.app());
    EXPECT_TRUE(run.exit_codes.empty());
    run.windows.page_answer = PageAnswer::Quit;
    c.then(run.app());
    EXPECT_EQ(run.exit_codes, std::vector<int>{0});
    EXPECT_EQ(run.relaunches, c.relaunches);
  }
}

// While a Quit waits for the page: a restart asked for does not turn it into a restart, and an
// end that must happen (a signal) is not kept by the page's answer.
TEST_F(TrayAndWindowEvents, EndsAskedForWhileThePageIsWaitedFor) {
  struct Case {
    std::string name;
    std::function<void(Application&)> meanwhile;
    PageAnswer answer;
    std::vector<int> exit_codes;
  };
  const std::vector<Case> cases = {
      {"restart, page saved",
       [](Application& app) { end_app(app, {.relaunch = true}); },
       PageAnswer::Quit,
       {0}},
      {"restart, page keeps",
       [](Application& app) { end_app(app, {.page_may_keep = true, .relaunch = true}); },
       PageAnswer::Keep,
       {}},
      {"restart that must happen, page keeps",
       [](Application& app) { end_app(app, {.relaunch = true}); },
       PageAnswer::Keep,
       {0}},
      {"signal, page keeps", [](Application& app) { end_app(app, {}); }, PageAnswer::Keep, {0}},
      {"second quit, page keeps", [](Application& app) { quit_app(app); }, PageAnswer::Keep, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeApp run;
    run.windows.hold_flushes = true;
    quit_app(run.app());
    c.meanwhile(run.app());
    ASSERT_EQ(run.windows.flushes.size(), 1u);
    run.windows.flushes.front()(c.answer);
    EXPECT_EQ(run.exit_codes, c.exit_codes);
    EXPECT_EQ(run.relaunches, 0);
  }
}

TEST_F(TrayAndWindowEvents, DestroyingAWindowKillsTheHeldEngineOnce) {
  on_window_event(fake.app(), "main", WindowEvent::Destroyed);  // no record yet: nothing
  auto record = std::make_shared<EngineProcess>();
  record->handle = std::make_unique<testing::FakeChild>(7, &fake.runner.killed);
  fake.app().state.manage(record);
  on_window_event(fake.app(), "wbutton", WindowEvent::Destroyed);
  on_window_event(fake.app(), "main", WindowEvent::Destroyed);
  EXPECT_EQ(fake.runner.killed, std::vector<int>{7});
  EXPECT_FALSE(record->handle);
  EXPECT_TRUE(fake.engine.calls.empty());
}

}  // namespace
}  // namespace orvia
