/*
 * Drives the recovery with a fake clock and fake windows, then compares the pages navigated to.
 * Time moves only between crashes, so each test sets exactly how far apart two of them are.
 */
#include "engine/web_process_recovery.h"

#include <gtest/gtest.h>

#include "app/test_fakes.h"
#include "log/log.h"

namespace orvia {
namespace {

using namespace std::chrono_literals;

const std::string kShellPage = "http://127.0.0.1:7878/?desktop=1&v=" ORVIA_VERSION;

// The order of the members matters: windows refers to clock, and recovery refers to both. The
// lambda keeps `this`, so an object must stay where it was built.
struct Recovery {
  testing::FakeClock clock;
  testing::FakeWindows windows{clock};
  bool confirmed = false;
  WebProcessRecovery recovery{
      windows, clock, {"orvia://app/index.html", kShellPage}, [this] { return confirmed; }};

  std::vector<std::string> urls() const {
    std::vector<std::string> out;
    for (const auto& n : windows.navigations) out.push_back(n.url);
    return out;
  }
};

TEST(WebProcessRecovery, ReloadsOnceThenShowsTheBootErrorPageWithinAMinute) {
  log::ScopedLogCapture capture;
  Recovery r;
  r.recovery.terminated("main", "crashed");
  // 59 s is inside the one-minute window, so the second crash leads to the boot-error page.
  r.clock.sleep_for(59s);
  r.recovery.terminated("main", "exceeded its memory limit");
  ASSERT_EQ(r.windows.navigations.size(), 2u);
  EXPECT_EQ(r.windows.navigations[0].url, "orvia://app/index.html");
  EXPECT_TRUE(r.windows.navigations[1].url.starts_with("data:text/html"));
  // The page travels in a data URL, where spaces are written as %20.
  EXPECT_NE(r.windows.navigations[1].url.find("exceeded%20its%20memory%20limit"), std::string::npos)
      << r.windows.navigations[1].url;
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{
                "[WARN] web process of window main crashed; reloading orvia://app/index.html",
                "[WARN] web process of window main exceeded its memory limit again within a "
                "minute; showing the boot-error page",
            }));
}

TEST(WebProcessRecovery, CrashesAMinuteApartEachReloadAndTheEnginesPageComesBack) {
  Recovery r;
  r.confirmed = true;
  r.recovery.terminated("main", "crashed");
  // Exactly 60 s is already outside the window, since the comparison is a strict less-than.
  r.clock.sleep_for(60s);
  r.recovery.terminated("main", "crashed");
  r.confirmed = false;  // the engine has gone meanwhile: the program's own page
  r.clock.sleep_for(61s);
  r.recovery.terminated("main", "crashed");
  EXPECT_EQ(r.urls(), (std::vector<std::string>{kShellPage, kShellPage, "orvia://app/index.html"}));
}

}  // namespace
}  // namespace orvia
