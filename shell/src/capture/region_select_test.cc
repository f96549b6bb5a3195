/*
 * Drives region capture over fakes: the free functions directly, then the same work by command
 * name through the command table, then the hotkey path. CaptureFixture joins a fake screen and
 * fake windows to a CaptureSession and an EventHub with a recording sink, so a test changes the
 * fakes, makes a call and reads back the stored size, window calls, deliveries and log lines. A
 * read or a crop finds a frame only after open_region_select, so the order of calls within a test
 * matters.
 */
#include "capture/region_select.h"

#include <gtest/gtest.h>

#include "core/overlay_flag.h"
#include "app/test_fakes.h"
#include "bridge/bridge_script.h"
#include "bridge/command_table_test_support.h"
#include "capture/capture_session.h"
#include "capture/fake_screen.h"
#include "capture/region_hotkey.h"
#include "commands/fake_credential_store.h"
#include "log/log.h"

namespace orvia::capture {
namespace {

// Keeps the view and the event of each delivery in the order of the calls; the middle argument is
// dropped.
class RecordingSink final : public bridge::EventSink {
 public:
  struct Delivery {
    bridge::ViewId view;
    bridge::Json event;
  };
  void deliver(bridge::ViewId view, std::int64_t, const bridge::Json& event) override {
    deliveries.push_back({view, event});
  }
  std::vector<Delivery> deliveries;
};

// Which managed record the fixture leaves out, to reach the branches for a missing OverlayFlag or
// CaptureSession.
enum class Records { Both, NoOverlayFlag, NoSession };

// The capture commands over fakes: overlay on, engine answering, one 64x48 monitor,
// windows `main` and `region`, and a "screenshot-captured" listener in each window.
struct CaptureFixture {
  // A record left out of `state` still exists through the fixture's own pointer, so setting
  // `overlay->enabled` below is valid in each case.
  explicit CaptureFixture(Records records = Records::Both) : windows(clock), events(sink) {
    if (records != Records::NoOverlayFlag) state.manage(overlay);
    if (records != Records::NoSession) state.manage(session);
    overlay->enabled = true;
    windows.open = {"main", "region"};
    screen.monitors = {{"only", {0, 0}, 64, 48}};
    events.listen(1, "main", "screenshot-captured", 11);
    events.listen(2, "region", "screenshot-captured", 22);
  }

  // The stored frame's size, "none" when nothing is stored.
  std::string stored() {
    // Goes through the same read as the page, so a missing session or a failed encoding also shows
    // as "none". Reading leaves the frame, so a test may call this between steps.
    const auto reply = get_capture_frame(services);
    if (!reply) return "none";
    return std::to_string((*reply)["width"].get<int>()) + "x" +
           std::to_string((*reply)["height"].get<int>());
  }

  // The order of these members matters, as they are built from top to bottom: `clock` before
  // `windows`, `sink` before `events`, and `services` last because it refers to the others.
  ManagedState state;
  std::shared_ptr<OverlayFlag> overlay = std::make_shared<OverlayFlag>();
  std::shared_ptr<CaptureSession> session = std::make_shared<CaptureSession>();
  testing::FakeClock clock;
  testing::FakeWindows windows;
  FakeScreen screen;
  bool engine_listening = true;
  int probes = 0;
  RecordingSink sink;
  bridge::EventHub events;
  // The probe count shows whether the engine was asked at all. The lambda holds `this` and the
  // struct holds references to members, so a copied or moved fixture would still point at the old
  // one.
  CaptureServices services{state, windows, screen,
                           [this] {
                             ++probes;
                             return engine_listening;
                           },
                           events};
};

TEST(OpenRegionSelect, BlockedWithoutOverlayOrEngineCapturesNothing) {
  struct Case {
    std::string_view name;
    Records records;
    std::function<void(CaptureFixture&)> arrange;
    std::string_view record;
    int probes;
  };
  // The expected probe count tells which gate stopped the call: 0 when the overlay did, 1 when the
  // engine was asked and did not answer.
  const Case cases[] = {
      {"overlay off", Records::Both, [](CaptureFixture& f) { f.overlay->enabled = false; },
       "[INFO] open_region_select blocked: overlay feature disabled", 0},
      {"no overlay record", Records::NoOverlayFlag, [](CaptureFixture&) {},
       "[INFO] open_region_select blocked: overlay feature disabled", 0},
      {"engine not listening", Records::Both, [](CaptureFixture& f) { f.engine_listening = false; },
       "[INFO] open_region_select blocked: sidecar not ready", 1},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the probe, listing and window counts from adding up.
    CaptureFixture f(c.records);
    c.arrange(f);
    // Starts after the arranging, so the lines compared are those of the call itself.
    log::ScopedLogCapture records;
    // A blocked call counts as success; the log record is what tells it from a capture.
    EXPECT_TRUE(open_region_select(f.services)) << c.name;
    EXPECT_EQ(records.lines(), std::vector<std::string>{std::string(c.record)}) << c.name;
    EXPECT_EQ(f.probes, c.probes) << c.name;
    EXPECT_EQ(f.screen.listings, 0) << c.name;
    EXPECT_TRUE(f.windows.calls.empty()) << c.name;
    EXPECT_EQ(f.stored(), "none") << c.name;
  }
}

TEST(OpenRegionSelect, CapturesTheLeftmostThenTopmostMonitor) {
  // The two sizes in each case differ, so the stored size tells which monitor was captured.
  // "unreadable" counts as (0, 0) and loses to (0, -5); of two equal positions the first listed
  // wins.
  const std::pair<std::vector<Monitor>, std::string_view> cases[] = {
      {{{"right", {0, 0}, 32, 16}, {"left", {-1920, 0}, 40, 24}}, "left"},
      {{{"lower", {0, 1080}, 32, 16}, {"upper", {0, 0}, 40, 24}}, "upper"},
      {{{"unreadable", {std::nullopt, std::nullopt}, 32, 16}, {"above", {0, -5}, 40, 24}}, "above"},
      {{{"first", {0, 0}, 32, 16}, {"same place", {0, 0}, 40, 24}}, "first"},
  };
  for (const auto& [monitors, expected] : cases) {
    CaptureFixture f;
    f.screen.monitors = monitors;
    EXPECT_TRUE(open_region_select(f.services)) << expected;
    EXPECT_EQ(f.screen.captured, std::vector<std::string>{std::string(expected)});
    const auto& chosen = *std::ranges::find(monitors, expected, &Monitor::name);
    EXPECT_EQ(f.stored(), std::to_string(chosen.width) + "x" + std::to_string(chosen.height))
        << expected;
  }
}

TEST(OpenRegionSelect, ScreenFailuresEndItWithoutStoringOrShowing) {
  struct Case {
    std::function<void(FakeScreen&)> arrange;
    std::string_view error;
  };
  // The failures in the order they can occur: listing, choosing, capturing. Each returns before
  // the store and before the first window call.
  const Case cases[] = {
      {[](FakeScreen& s) { s.listing_failure = "no display"; }, "list monitors: no display"},
      {[](FakeScreen& s) { s.monitors.clear(); }, "no monitors available"},
      {[](FakeScreen& s) { s.capture_failure = "XGetImage failed"; },
       "capture monitor: XGetImage failed"},
  };
  for (const Case& c : cases) {
    CaptureFixture f;
    c.arrange(f.screen);
    EXPECT_EQ(open_region_select(f.services).error(), c.error);
    EXPECT_EQ(f.stored(), "none") << c.error;
    EXPECT_TRUE(f.windows.calls.empty()) << c.error;
  }
}

TEST(OpenRegionSelect, ShowsAndFocusesTheRegionWindowOrWarnsWithoutIt) {
  CaptureFixture f;
  EXPECT_TRUE(open_region_select(f.services));
  EXPECT_EQ(f.windows.calls, (std::vector<std::string>{"show region", "focus region"}));

  CaptureFixture without;
  // With `region` not open the call warns, shows and focuses nothing, and still reports success.
  without.windows.open = {"main"};
  log::ScopedLogCapture records;
  EXPECT_TRUE(open_region_select(without.services));
  EXPECT_EQ(records.lines(), std::vector<std::string>{"[WARN] region overlay window not found"});
  EXPECT_TRUE(without.windows.calls.empty());
  EXPECT_EQ(without.stored(), "64x48") << "the frame is stored all the same";
}

TEST(CaptureCommands, CaptureReadCropThroughTheSession) {
  CaptureFixture f;
  ASSERT_TRUE(open_region_select(f.services));
  // A different size makes the second frame recognisable: 80x60 in place of 64x48.
  f.screen.monitors = {{"bigger", {0, 0}, 80, 60}};
  ASSERT_TRUE(open_region_select(f.services));
  EXPECT_EQ(f.stored(), "80x60") << "a capture replaces the stored frame";

  const auto first = get_capture_frame(f.services);
  EXPECT_EQ(get_capture_frame(f.services), first) << "a read leaves the frame";

  // Drops the show and focus calls of the two captures, so the check further down sees just what
  // the crop did.
  f.windows.calls.clear();
  // On 80x60 the corner (-10, 50) becomes (0, 50); the width stays 20 and the height is cut to 60
  // - 50 = 10, hence the 20x10 region compared below.
  EXPECT_TRUE(crop_captured_region(f.services, {-10, 50, 20, 30}));
  ASSERT_EQ(f.sink.deliveries.size(), 2u) << "one delivery to each window's listener";
  EXPECT_EQ(f.sink.deliveries[0].view, 1u);
  EXPECT_EQ(f.sink.deliveries[1].view, 2u);
  const bridge::Json& event = f.sink.deliveries[0].event;
  EXPECT_EQ(event["event"], "screenshot-captured");
  EXPECT_EQ(event["payload"]["name"], "screenshot.png");
  EXPECT_EQ(f.sink.deliveries[1].event["payload"], event["payload"]);
  const auto png = png_of_data_url(event["payload"]["dataUrl"].get<std::string>());
  ASSERT_TRUE(png);
  const auto decoded = decode_png(*png);
  ASSERT_TRUE(decoded);
  const CapturedFrame expected = region_of(pattern_frame(80, 60), 0, 50, 20, 10);
  EXPECT_EQ(decoded->width, expected.width);
  EXPECT_EQ(decoded->height, expected.height);
  EXPECT_EQ(decoded->rgba, expected.rgba);
  EXPECT_EQ(f.windows.calls, std::vector<std::string>{"hide region"});

  EXPECT_EQ(f.stored(), "none") << "the crop took the frame out";
  // This crop fails when taking the frame, before the emit, so the number of deliveries stays at
  // 2.
  EXPECT_EQ(crop_captured_region(f.services, {0, 0, 16, 16}).error(), "no captured frame");
  EXPECT_EQ(f.sink.deliveries.size(), 2u);
}

TEST(CaptureCommands, AFailedCropStillTakesTheFrameAndLeavesTheWindow) {
  CaptureFixture f;
  ASSERT_TRUE(open_region_select(f.services));
  f.windows.calls.clear();
  // A width of 7 is one under the least side. The size is checked after the frame has left the
  // session, so the frame is lost although nothing is emitted and the window is not hidden.
  EXPECT_EQ(crop_captured_region(f.services, {10, 10, 7, 8}).error(), "rect too small: 7x8");
  EXPECT_EQ(f.stored(), "none");
  EXPECT_TRUE(f.sink.deliveries.empty());
  EXPECT_TRUE(f.windows.calls.empty());
}

TEST(CaptureCommands, WithoutASession) {
  CaptureFixture f(Records::NoSession);
  // Without a session opening skips the store but still shows the window. Reading then gives
  // nothing, and cropping is the call that reports an error.
  EXPECT_TRUE(open_region_select(f.services)) << "the frame is dropped";
  EXPECT_EQ(f.windows.calls, (std::vector<std::string>{"show region", "focus region"}));
  EXPECT_EQ(get_capture_frame(f.services), std::nullopt);
  EXPECT_EQ(crop_captured_region(f.services, {0, 0, 8, 8}).error(), "no capture session");
}

// The bridge's dispatcher with these commands: answers as JSON, argument errors before
// the command runs.
TEST(CaptureCommands, DispatchedByName) {
  CaptureFixture f;
  // Copies the services, but their references still lead into `f`, so f.stored() sees what the
  // commands do.
  RegionCaptureCommands commands(f.services);
  bridge::CommandTable table;
  ASSERT_TRUE(add_capture_commands(table, &commands));
  // Calls a command as the `region` page. The value() here leaves the command's own answer, which
  // can still be a success or an error.
  const auto invoke = [&](std::string_view command, const bridge::Json& args) {
    const bridge::Caller caller{1, "region", "orvia://app/region.html", true};
    return answer_at_once(table, {caller, command, args}).value();
  };

  // Null has two meanings here: no frame for the read, plain success for the open.
  EXPECT_EQ(invoke("get_capture_frame", bridge::Json::object()).value(), nullptr);
  EXPECT_EQ(invoke("open_region_select", bridge::Json::object()).value(), nullptr);
  const auto frame = invoke("get_capture_frame", bridge::Json::object());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame.value()["width"], 64);
  EXPECT_EQ(frame.value()["height"], 48);
  EXPECT_TRUE(frame.value()["dataUrl"].get<std::string>().starts_with("data:image/png;base64,"));
  // The page reads the keys in the order of the reply's text.
  const std::string reply = bridge::reply_envelope(frame);
  EXPECT_TRUE(reply.starts_with(R"({"ok":true,"value":{"dataUrl":"data:image/png;base64,)"))
      << reply;
  EXPECT_TRUE(reply.ends_with(R"(","width":64,"height":48}})")) << reply;

  // With `h` left out the row's parsing fails, so the crop never runs and the stored frame
  // survives.
  const auto missing = invoke("crop_captured_region", {{"rect", {{"x", 0}, {"y", 0}, {"w", 10}}}});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(),
            "invalid args `rect` for command `crop_captured_region`: missing field `h`");
  // A rectangle may also come as an array of four numbers, as further down; five are refused.
  const auto too_long = invoke("crop_captured_region", {{"rect", {1, 2, 3, 4, 5}}});
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error(),
            "invalid args `rect` for command `crop_captured_region`: invalid length 5, expected "
            "fewer elements in array");
  EXPECT_EQ(f.stored(), "64x48") << "argument errors leave the session alone";

  // 8x8 is the smallest crop accepted. It takes the frame, so the same call fails when repeated.
  EXPECT_EQ(invoke("crop_captured_region", {{"rect", {10, 10, 8, 8}}}).value(), nullptr);
  const auto again = invoke("crop_captured_region", {{"rect", {10, 10, 8, 8}}});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "no captured frame");
}

TEST(RegionHotkey, APressStartsOneCaptureTaskAReleaseNothing) {
  CaptureFixture f;
  std::vector<std::function<void()>> tasks;
  // Collects the tasks in place of running them, so the test can look at the state between the key
  // press and the capture.
  const SpawnTask spawn = [&](std::function<void()> task) { tasks.push_back(std::move(task)); };

  on_region_hotkey(f.services, spawn, KeyState::Released);
  EXPECT_TRUE(tasks.empty());
  on_region_hotkey(f.services, spawn, KeyState::Pressed);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(f.screen.listings, 0) << "the handler does not wait for the task";
  // Runs the job on the test's own thread; it refers to `f.services`, which is still alive.
  tasks[0]();
  EXPECT_EQ(f.stored(), "64x48");
  EXPECT_EQ(f.windows.calls, (std::vector<std::string>{"show region", "focus region"}));
}

TEST(RegionHotkey, TheTaskLogsFailuresAndLeavesBlockedCasesToTheirRecords) {
  CaptureFixture failing;
  failing.screen.capture_failure = "XGetImage failed";
  CaptureFixture blocked;
  blocked.engine_listening = false;
  log::ScopedLogCapture records;
  // A failed capture gets its warning from the task. A blocked open returns success, so the task
  // adds nothing to the record that open_region_select wrote: two calls, two lines.
  hotkey_region_select_task(failing.services);
  hotkey_region_select_task(blocked.services);
  EXPECT_EQ(records.lines(),
            (std::vector<std::string>{
                "[WARN] open_region_select (hotkey) failed: capture monitor: XGetImage failed",
                "[INFO] open_region_select blocked: sidecar not ready"}));
}

}  // namespace
}  // namespace orvia::capture
