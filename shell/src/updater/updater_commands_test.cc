/*
 * Drives the updater commands through the real command table, event hub and update service, with
 * fakes only for the feed, the signature check and the installer. Background and main-thread jobs
 * go into two queues that a test drains by hand, so everything runs on one thread and a test can
 * look at the state between the asking and the answer. Expectations cover the answers, the events
 * each page receives, what the fakes were given and the exact log records.
 */
#include "updater/updater_commands.h"

#include <deque>

#include <gtest/gtest.h>

#include "log/log.h"
#include "updater/test_fakes.h"

namespace orvia::updater {
namespace {

using bridge::Json;

// Keeps the view and the payload of each delivered event, in order; the listener's number is
// ignored.
class RecordingSink final : public bridge::EventSink {
 public:
  void deliver(bridge::ViewId view, std::int64_t, const Json& event) override {
    delivered.emplace_back(view, event["payload"]);
  }
  std::vector<std::pair<bridge::ViewId, Json>> delivered;
};

// Its version is above the 0.3.1 the fixture runs, so a check against it finds a release unless a
// test replaces it.
constexpr const char* kManifest =
    R"({"version": "0.4.0", "notes": "Fixes", "pub_date": "2026-12-01T00:00:00Z",
  "platforms": {"linux-x86_64": {"url": "https://releases.example/orvia-0.4.0.tar.gz", "signature": "c2ln"}}})";

// One complete updater per test or case. The queue lambdas capture this and the services hold
// references to other members, so an instance must stay where it was built, and members must be
// declared after those they refer to.
struct Updater {
  Updater() { EXPECT_TRUE(add_updater_commands(table, services)); }

  // Starts an invocation from view 1; its answer arrives once the queued work has run.
  std::optional<bridge::Answer>* invoke(std::string_view command, const Json& args,
                                        bridge::ViewId view = 1) {
    // A deque keeps its elements in place when it grows at the end, so pointers returned for
    // earlier invocations stay valid.
    answers.emplace_back();
    auto* answer = &answers.back();
    const bridge::Caller caller{view, "main", "orvia://app/index.html", true};
    EXPECT_TRUE(dispatch_app_command(table, {caller, command, args},
                                     [answer](bridge::Answer a) { *answer = std::move(a); }));
    return answer;
  }
  // Runs queued jobs until both queues are empty, then returns the answer. The outer loop is
  // needed because a background job posts to the main queue after that queue may already have been
  // found empty.
  bridge::Answer settle(std::optional<bridge::Answer>* answer) {
    while (!background.empty() || !main.empty()) {
      for (auto* queue : {&background, &main}) {
        while (!queue->empty()) {
          auto job = std::move(queue->front());
          // Taken off the queue before it runs, since a job may push onto the queue it came from.
          queue->pop_front();
          job();
        }
      }
    }
    EXPECT_TRUE(answer->has_value());
    // A command that never responded becomes an error here instead of an access to an empty
    // optional.
    return answer->value_or(Error{"no answer"});
  }
  bridge::Answer call(std::string_view command, const Json& args) {
    return settle(invoke(command, args));
  }
  // Checks for an update and returns the id of the kept release. It needs a manifest that offers a
  // newer version, as the answer is otherwise null or an error.
  std::int64_t found_rid() {
    const auto found = call("plugin:updater|check", {{"headers", Json::object()}});
    return found.value().at("rid").get<std::int64_t>();
  }

  testing::FakeFeed feed{std::string(kManifest)};
  testing::FakeSignatures signatures;
  testing::FakeInstaller installer;
  UpdateService updates{"https://releases.example/main/latest.json", "0.3.1", feed, signatures,
                        installer};
  RecordingSink sink;
  bridge::EventHub events{sink};
  // Stand in for the two threads: jobs wait here until settle runs them.
  std::deque<std::function<void()>> background, main;
  UpdaterServices services{
      updates, events, [this](std::function<void()> job) { background.push_back(std::move(job)); },
      [this](std::function<void()> job) { main.push_back(std::move(job)); }};
  bridge::CommandTable table;
  std::deque<std::optional<bridge::Answer>> answers;
};

// The handler itself only queues work, and the page's headers reach the manifest request
// unchanged.
TEST(UpdaterCommands, CheckAnswersInTheBackgroundWithTheReleaseAsAResource) {
  Updater u;
  const Json headers = {{"Accept", "application/octet-stream"}, {"Authorization", "Bearer t0k3n"}};
  auto* answer = u.invoke("plugin:updater|check", {{"headers", headers}, {"timeout", 30000}});
  EXPECT_FALSE(answer->has_value());  // the fetch has not run yet
  const auto found = u.settle(answer);
  ASSERT_TRUE(found) << found.error();
  // The first id handed out is 1, and the manifest's notes and pub_date come back as body and
  // date.
  EXPECT_EQ(found.value(), (Json{{"rid", 1},
                                 {"version", "0.4.0"},
                                 {"currentVersion", "0.3.1"},
                                 {"date", "2026-12-01T00:00:00Z"},
                                 {"body", "Fixes"}}));
  EXPECT_EQ(u.feed.last_url, "https://releases.example/main/latest.json");
  EXPECT_EQ(u.feed.last_headers,
            (Headers{{"Accept", "application/octet-stream"}, {"Authorization", "Bearer t0k3n"}}));
}

TEST(UpdaterCommands, WithoutAChannelTheCheckSaysUpdatesAreNotConfigured) {
  log::ScopedLogCapture capture;
  Updater u;
  // An empty endpoint means no channel. This service has its own table but shares the fixture's
  // queues, so the fixture's settle can run its jobs.
  UpdateService unconfigured{"", "0.3.1", u.feed, u.signatures, u.installer};
  UpdaterServices services{unconfigured, u.events, u.services.run_in_background,
                           u.services.post_to_main};
  bridge::CommandTable table;
  ASSERT_TRUE(add_updater_commands(table, services));
  std::optional<bridge::Answer> answer;
  const bridge::Caller caller{1, "main", "orvia://app/index.html", true};
  ASSERT_TRUE(dispatch_app_command(table, {caller, "plugin:updater|check", Json::object()},
                                   [&answer](bridge::Answer a) { answer = std::move(a); }));
  u.settle(&answer);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->error(), "updates are not configured in this build");
  // The endpoint is tested before the feed is used, so not even one request is made.
  EXPECT_EQ(u.feed.fetches, 0);
  // Comparing the whole list also shows that no failure record is written besides the skipped one.
  EXPECT_EQ(capture.lines(),
            std::vector<std::string>{
                "[INFO] update check skipped component=updater op=check result=not_configured"});
}

// Each case pairs a manifest or a bad argument with the whole expected answer. Error texts are
// compared in full because the page receives them as they are.
TEST(UpdaterCommands, CheckAnswers) {
  struct Case {
    const char* name;
    Result<std::string> manifest;
    Json args;
    bridge::Answer answer;
  };
  // The equal version shows that only a strictly newer release counts: 0.3.1 against 0.3.1 answers
  // null. The two bad-argument cases carry a good manifest, so their errors can come only from the
  // arguments.
  const std::vector<Case> cases = {
      {"equal version", std::string(R"({"version": "0.3.1", "platforms": {"linux-x86_64":
         {"url": "https://r.example/p", "signature": "s"}}})"),
       Json::object(), Json()},
      {"failure", Error{"update check failed: HTTP 404"}, Json::object(),
       Error{"update check failed: HTTP 404"}},
      {"header with a line break",
       std::string(kManifest),
       {{"headers", {{"Authorization", "Bearer a\r\nX-Evil: 1"}}}},
       Error{"invalid args `headers` for command `plugin:updater|check`: expected an object of "
             "header names and single-line texts"}},
      {"bad time-out",
       std::string(kManifest),
       {{"timeout", "soon"}},
       Error{"invalid args `timeout` for command `plugin:updater|check`: expected a positive "
             "whole number"}},
  };
  for (const auto& c : cases) {
    Updater u;
    u.feed.manifest = c.manifest;
    const auto answer = u.call("plugin:updater|check", c.args);
    // Compared first, because value and error may each be read only on the matching kind of
    // answer.
    EXPECT_EQ(answer.ok(), c.answer.ok()) << c.name;
    if (answer.ok() && c.answer.ok()) {
      EXPECT_EQ(answer.value(), c.answer.value()) << c.name;
    } else if (!answer.ok() && !c.answer.ok()) {
      EXPECT_EQ(answer.error(), c.answer.error()) << c.name;
    }
  }
}

// Follows one install from the page's call to the removal of the download file, then tries to
// install again.
TEST(UpdaterCommands, DownloadAndInstallReportsToTheAskingPageThenAnswers) {
  Updater u;
  u.events.listen(1, "main", "updater-download-1", 7);
  // Listens for the same event name, so only the view tells the two pages apart.
  u.events.listen(2, "main", "updater-download-1", 8);  // another page: not its download
  const auto rid = u.found_rid();
  const auto done = u.call("plugin:updater|download_and_install",
                           {{"rid", rid},
                            {"headers", {{"Authorization", "Bearer t0k3n"}}},
                            {"onEvent", "updater-download-1"}});
  ASSERT_TRUE(done) << done.error();
  EXPECT_TRUE(done.value().is_null());

  std::vector<Json> payloads;
  for (const auto& [view, payload] : u.sink.delivered) {
    EXPECT_EQ(view, 1u);
    payloads.push_back(payload);
  }
  // The fake package has 13 bytes and is served 5 at a time, hence 5, 5 and 3. Finished has no
  // data and comes last, after the signature check and the installation.
  EXPECT_EQ(payloads, (std::vector<Json>{
                          {{"event", "Started"}, {"data", {{"contentLength", 13}}}},
                          {{"event", "Progress"}, {"data", {{"chunkLength", 5}}}},
                          {{"event", "Progress"}, {"data", {{"chunkLength", 5}}}},
                          {{"event", "Progress"}, {"data", {{"chunkLength", 3}}}},
                          {{"event", "Finished"}},
                      }));
  EXPECT_EQ(u.feed.last_url, "https://releases.example/orvia-0.4.0.tar.gz");
  // The package is on the same origin as the endpoint, so the token goes along.
  EXPECT_EQ(u.feed.last_headers, (Headers{{"Authorization", "Bearer t0k3n"}}));
  ASSERT_EQ(u.signatures.checked.size(), 1u);
  // The fake read the file during verification, so this shows that the download was complete and
  // flushed by then.
  EXPECT_EQ(u.signatures.checked[0].package, "package bytes");
  EXPECT_EQ(u.signatures.checked[0].signature, "c2ln");
  EXPECT_EQ(u.signatures.checked[0].version, "0.4.0");
  EXPECT_EQ(u.installer.installed, std::vector<std::string>{"package bytes"});
  // The download file is removed after a successful install too, not only after a failure.
  EXPECT_FALSE(std::filesystem::exists(u.feed.download_file));
  // A release is installed once; its resource is gone with it.
  EXPECT_EQ(u.call("plugin:updater|download_and_install", {{"rid", rid}, {"onEvent", "e"}}).error(),
            "update resource 1 is unknown");
  // Until the restart, nothing more is installed: the previous copy is the running one.
  const auto again = u.found_rid();
  EXPECT_EQ(
      u.call("plugin:updater|download_and_install", {{"rid", again}, {"onEvent", "e"}}).error(),
      "an update is installed already; restart to finish");
  // Still one entry, so neither refused call reached the installer.
  EXPECT_EQ(u.installer.installed.size(), 1u);
}

// Runs the same install with the package on the manifest's host and on another one. Only
// Authorization depends on the origin; the Accept header is sent to both.
TEST(UpdaterCommands, ThePackageGetsTheTokenOnlyOnTheManifestsOrigin) {
  for (const auto& [url, token] : std::vector<std::pair<std::string, bool>>{
           {"https://releases.example/orvia-0.4.0.tar.gz", true},
           {"https://elsewhere.example/orvia-0.4.0.tar.gz", false}}) {
    Updater u;
    // The raw string is split around the URL so that each case can insert its own.
    u.feed.manifest = std::string(R"({"version": "0.4.0", "platforms": {"linux-x86_64":
      {"url": ")") + url +
                      R"(", "signature": "c2ln"}}})";
    const auto rid = u.found_rid();
    ASSERT_TRUE(u.call("plugin:updater|download_and_install",
                       {{"rid", rid},
                        {"headers", {{"Authorization", "Bearer t0k3n"}, {"Accept", "a/b"}}},
                        {"onEvent", "e"}}));
    EXPECT_EQ(u.feed.last_url, url);
    EXPECT_EQ(u.feed.last_headers.contains("Authorization"), token) << url;
    EXPECT_EQ(u.feed.last_headers.at("Accept"), "a/b") << url;
  }
}

// Breaks the install at each of its stages in turn. Each case must return the expected error,
// leave no download file and send no Finished event.
TEST(UpdaterCommands, RefusedInstallsLeaveNothingAndSayWhy) {
  struct Case {
    const char* name;
    std::function<void(Updater&)> arrange;
    std::string error;
    // Whether the feed's download was reached. It is true even for the failing download, because
    // the fake records the path before it returns the error.
    bool downloaded;
  };
  // Cases follow the order of the stages. For the bad signature the page gets the service's fixed
  // text and not the checker's own message, while the other errors pass through unchanged.
  const std::vector<Case> cases = {
      {"not writable",
       [](Updater& u) {
         u.installer.installable = Error{"install location is not writable: /opt/orvia"};
       },
       "install location is not writable: /opt/orvia", false},
      {"download fails",
       [](Updater& u) { u.feed.download_error = "update download failed: HTTP 403"; },
       "update download failed: HTTP 403", true},
      {"bad signature",
       [](Updater& u) { u.signatures.answer = Error{"the package's signature does not match"}; },
       "update signature verification failed", true},
      {"unpacking fails",
       [](Updater& u) {
         u.installer.answer = Error{"update package holds an absolute path: /etc"};
       },
       "update package holds an absolute path: /etc", true},
  };
  for (const auto& c : cases) {
    Updater u;
    c.arrange(u);
    // Without a listener no event would reach the sink, and the check for Finished below would
    // prove nothing.
    u.events.listen(1, "main", "progress", 1);
    const auto rid = u.found_rid();
    const auto done =
        u.call("plugin:updater|download_and_install", {{"rid", rid}, {"onEvent", "progress"}});
    ASSERT_FALSE(done) << c.name;
    EXPECT_EQ(done.error(), c.error) << c.name;
    // An unwritable location must end the install before the feed is asked for the package.
    EXPECT_EQ(!u.feed.download_file.empty(), c.downloaded) << c.name;
    if (c.downloaded) {
      EXPECT_FALSE(std::filesystem::exists(u.feed.download_file)) << c.name;
    }
    // Started and Progress may have been sent before a later stage failed, so only Finished is
    // ruled out.
    for (const auto& [view, payload] : u.sink.delivered) EXPECT_NE(payload["event"], "Finished");
  }
}

// Covers closing a resource, the order of the install command's checks, the commands that are not
// served, and two installs at once.
TEST(UpdaterCommands, OtherRows) {
  Updater u;
  const auto rid = u.found_rid();
  EXPECT_TRUE(u.call("plugin:resources|close", {{"rid", rid}}).value().is_null());
  // The first close removed the release, so the same id is unknown both to a second close and to
  // an install.
  EXPECT_EQ(u.call("plugin:resources|close", {{"rid", rid}}).error(), "resource 1 is unknown");
  EXPECT_EQ(u.call("plugin:updater|download_and_install", {{"rid", rid}, {"onEvent", "e"}}).error(),
            "update resource 1 is unknown");
  // Id 2 has not been handed out either, yet the error is about the event name: arguments are
  // checked before the id is looked up.
  EXPECT_EQ(
      u.call("plugin:updater|download_and_install", {{"rid", 2}, {"onEvent", "bad name"}}).error(),
      "invalid args `onEvent` for command `plugin:updater|download_and_install`: expected an "
      "event name");
  for (const char* command : {"plugin:updater|download", "plugin:updater|install"})
    EXPECT_EQ(u.call(command, Json::object()).error(),
              "command " + std::string(command) + " is not available in this build");

  // One install at a time.
  const auto first = u.found_rid(), second = u.found_rid();
  // Invoked without settling, so the download is still queued while the install already counts as
  // running.
  auto* running =
      u.invoke("plugin:updater|download_and_install", {{"rid", first}, {"onEvent", "e"}});
  // The refusal is given inside the handler, so the answer can be read without running the queues.
  EXPECT_EQ(u.invoke("plugin:updater|download_and_install", {{"rid", second}, {"onEvent", "e"}})
                ->value()
                .error(),
            "an update is being installed already");
  // The refused second call must not disturb the first, which still completes.
  EXPECT_TRUE(u.settle(running));
}

// Compares the full log of a check and an install that carry a token, then that of a refused
// install.
TEST(UpdaterCommands, RecordsCarryTheTokenOnlyAsItsLength) {
  log::ScopedLogCapture capture;
  Updater u;
  const Json headers = {{"Authorization", "Bearer s3cr3t-t0k3n"}};
  const auto rid = u.call("plugin:updater|check", {{"headers", headers}}).value()["rid"];
  ASSERT_TRUE(u.call("plugin:updater|download_and_install",
                     {{"rid", rid}, {"headers", headers}, {"onEvent", "e"}}));
  // The token has 12 characters, so both requests log token_len=12. The list is exact and in
  // order, so an added or reworded record fails here.
  const std::vector<std::string> expected = {
      "[INFO] update manifest fetched component=updater op=check current=0.3.1 version=0.4.0 "
      "result=newer auth=bearer token_len=12",
      "[INFO] update download begin component=updater op=download version=0.4.0 auth=bearer "
      "token_len=12",
      "[INFO] update signature verified component=updater op=verify version=0.4.0",
      "[INFO] update installed component=updater op=install version=0.4.0 previous=0.3.1",
  };
  EXPECT_EQ(capture.lines(), expected);
  // A second updater under the same capture, so its records are added to those above.
  Updater refused;
  refused.signatures.answer = Error{"the package's signature does not match"};
  const auto again = refused.call("plugin:updater|check", {{"headers", headers}}).value()["rid"];
  EXPECT_FALSE(
      refused.call("plugin:updater|download_and_install", {{"rid", again}, {"onEvent", "e"}}));
  // The checker's own reason appears in the log, although the page is given only the fixed text.
  EXPECT_TRUE(capture.contains(
      "[ERROR] update signature verification failed component=updater op=verify version=0.4.0 "
      "err=the package's signature does not match"));
  // Runs over the records of both updaters, including the failure.
  for (const auto& line : capture.lines())
    EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
}

}  // namespace
}  // namespace orvia::updater
