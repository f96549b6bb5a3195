#include "app/tray_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/overlay_flag.h"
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
  EXPECT_EQ(fake.engine.calls, (std::vector<std::string>{"shutdown", "wait 2"}));
  // SIGTERM to the group first, then the kill of whatever is left of it.
  EXPECT_EQ(fake.runner.killed, (std::vector<int>{-7, 7}));
  EXPECT_EQ(fake.exit_codes, std::vector<int>{0});
  quit_app(fake.app(), 3);  // the page's exit with its code: the same path
  EXPECT_EQ(fake.engine.calls.size(), 4u);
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
            (std::vector<std::string>{"hide main", "flush main 2000ms", "close region"}));
  EXPECT_EQ(fake.engine.calls, (std::vector<std::string>{"shutdown", "wait 2"}));
}

TEST_F(TrayAndWindowEvents, ClosingMainWithTheOverlayOffStopsTheEngineThenCloses) {
  EXPECT_TRUE(on_window_event(fake.app(), "main", WindowEvent::CloseRequested));
  EXPECT_EQ(fake.engine.calls, (std::vector<std::string>{"shutdown", "wait 2"}));
  EXPECT_EQ(fake.windows.calls, (std::vector<std::string>{"flush main 2000ms", "close main"}));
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
    // Ends asked for while the page is waited for change nothing.
    on_tray_menu_event(run.app(), "quit");
    EXPECT_TRUE(on_window_event(run.app(), "main", WindowEvent::CloseRequested));
    quit_app(run.app(), 3);
    EXPECT_EQ(run.windows.flushes.size(), 1u);
    EXPECT_TRUE(run.exit_codes.empty());
    run.windows.flushes.front()();
    EXPECT_EQ(run.engine.calls, (std::vector<std::string>{"shutdown", "wait 2"}));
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
