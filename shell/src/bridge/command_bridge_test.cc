/*
 * Drives calls through the permission check and the full command table, with fakes behind the
 * handlers, and checks the answers and side effects. The `Bridge` fixture owns the services, the
 * table and the bridge, and most tests make a fresh one for each case so that counters start at
 * zero. The `BridgeMessage` tests cover the text format on its own: which messages are read, how
 * broken ones are answered and what the injected scripts and replies look like.
 */
#include "bridge/command_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/command_table.h"
#include "app/test_fakes.h"
#include "bridge/bridge_script.h"
#include "bridge/page_scripts.h"
#include "core/overlay_flag.h"
#include "commands/fake_credential_store.h"
#include "log/log.h"
#include "updater/test_fakes.h"

namespace orvia::bridge {
namespace {

// Views a string literal, so the callers that hold this address in a `string_view` never outlive
// it.
constexpr std::string_view kEnginePage = "http://127.0.0.1:7878/?desktop=1&v=" ORVIA_VERSION;

class NoShortcuts final : public GlobalShortcuts {
 public:
  std::string register_shortcut(std::string_view) override { return {}; }
  std::string unregister_shortcut(std::string_view) override { return {}; }
};

// Keeps each delivery as one JSON object, in the order they came, so a test can compare view,
// handler and event together.
class RecordingSink final : public EventSink {
 public:
  void deliver(ViewId view, std::int64_t handler, const Json& event) override {
    deliveries.push_back({{"view", view}, {"handler", handler}, {"event", event}});
  }
  std::vector<Json> deliveries;
};

// The whole bridge over fakes. Members are initialised in the order they are declared, and later
// ones refer to earlier ones, so `table` and `bridge` have to stay last. Several callbacks capture
// `this`: a `Bridge` must not be copied or moved. `grants` is kept by reference and has to outlive
// it.
struct Bridge {
  explicit Bridge(
      const permissions::ResolvedGrants& grants = permissions::packaged_permission_tables().grants)
      : bridge(grants, table, [this] { return engine_confirmed; }) {
    state.manage(std::make_shared<OverlayFlag>());
  }

  // Runs one call and returns its answer, checking that exactly one came. The responder writes to
  // locals of this function, so the answer has to arrive before `invoke` returns; a row that
  // answered later would write to variables that are gone. With no answer at all, the error "no
  // answer" is returned.
  Answer invoke(std::string_view command, const Json& args = Json::object(),
                Caller caller = main_engine_page()) {
    int answers = 0;
    Answer last = Error{"no answer"};
    bridge.invoke(caller, command, args, [&](Answer a) {
      ++answers;
      last = std::move(a);
    });
    EXPECT_EQ(answers, 1) << command;
    return last;
  }

  static Caller main_engine_page() { return {1, "main", kEnginePage, false}; }

  testing::FakeClock clock;
  testing::FakeWindows windows{clock};
  testing::FakeCredentialStore store;
  NoShortcuts shortcuts;
  ManagedState state;
  RecordingSink sink;
  EventHub events{sink};
  // Raised by the restart callbacks of both `commands` and `toolkit`, so one counter shows a
  // restart by either route.
  int restarts = 0;
  // Read through the bridge's callback at the time of a call, so a test can change it after
  // construction.
  bool engine_confirmed = true;
  std::vector<int> exit_codes;
  CommandServices commands{store, windows, state, shortcuts, [this] { ++restarts; }, nullptr};
  ToolkitServices toolkit{events,
                          {"orvia", ORVIA_VERSION, "dev.orvia", "2.50.6"},
                          [this] { ++restarts; },
                          [this](int code) { exit_codes.push_back(code); }};
  // Set up with an error as its result, so no test of an update check needs the network.
  updater::testing::FakeFeed feed{Error{"update check failed: offline"}};
  updater::testing::FakeSignatures signatures;
  updater::testing::FakeInstaller installer;
  updater::UpdateService updates{"https://releases.example/main/latest.json", ORVIA_VERSION, feed,
                                 signatures, installer};
  // The work runs at once: the answers of these tests need no event loop.
  updater::UpdaterServices updater{updates, events, [](auto job) { job(); },
                                   [](auto job) { job(); }};
  CommandTable table = build_command_table(toolkit, commands, nullptr, updater);
  CommandBridge bridge;
};

// Every command of the application's manifest has a row: the page's call of each reaches a
// handler, which answers (the fakes here answer at once) rather than "unknown command".
TEST(CommandTable, ApplicationRowsAreTheApplicationManifest) {
  const auto& manifests = permissions::packaged_permission_tables().manifests;
  const auto app = std::find_if(manifests.begin(), manifests.end(),
                                [](const auto& m) { return m.name == permissions::kAppManifest; });
  ASSERT_NE(app, manifests.end());
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(app->commands.empty());
  for (const std::string& command : app->commands) {
    Bridge b;
    const Caller caller{1, "main", "orvia://app/index.html", true};
    const Json args = Json::object();
    // `CommandCall` holds references, so the caller and the arguments are named locals that live
    // through the dispatch.
    const CommandCall call{caller, command, args};
    // Goes straight to the table, past the permission check, so false can only mean a missing row.
    // The answer is dropped: an argument error for the empty object still proves that the row
    // exists.
    EXPECT_TRUE(dispatch_app_command(b.table, call, [](const Answer&) {})) << command;
  }
}

TEST(CommandBridge, RefusesBeforeAnyHandlerRuns) {
  struct Case {
    std::string_view command;
    Caller caller;
  };
  // Each row is a call that must be refused for its window, its address, its command or the
  // address of its document. The first one has port 7879 where the engine's is 7878.
  const Case cases[] = {
      {"update_pref_set", {1, "main", "http://127.0.0.1:7879/?desktop=1", false}},
      {"update_pref_set", {1, "main", "data:text/html,<p>", false}},
      {"update_pref_set", {2, "wbutton", kEnginePage, false}},
      {"restart_app", {1, "other", "orvia://app/index.html", true}},
      {"plugin:window|close", {1, "main", kEnginePage, false}},
      {"plugin:global-shortcut|register", {1, "main", "orvia://app/index.html", true}},
      {"no_such_command", {1, "main", kEnginePage, false}},
      // A document leaving the top frame after its successor committed, and one giving none.
      {"restart_app", {1, "main", "orvia://app/index.html", true, kEnginePage}},
      {"restart_app", {1, "main", kEnginePage, false, "orvia://app/index.html"}},
      {"restart_app", {1, "main", "orvia://app/index.html", true, ""}},
  };
  for (const Case& k : cases) {
    Bridge b;
    // A complete key and value go with each command, so `update_pref_set` would have what it needs
    // if the check let it through.
    const auto answer =
        b.invoke(k.command, {{"key", "update-enabled"}, {"value", "true"}}, k.caller);
    ASSERT_FALSE(answer.ok());
    // A command nobody serves gets the same refusal as a real one: "unknown command" is said only
    // after the permission check has passed.
    EXPECT_EQ(answer.error(), "Command " + std::string(k.command) + " not allowed by ACL");
    // Both counters still at zero show that the refusal came before the handler, not after its
    // work.
    EXPECT_EQ(b.store.touches, 0);
    EXPECT_EQ(b.restarts, 0);
  }
}

TEST(CommandBridge, RefusesTheEngineAddressUntilTheEngineIsConfirmed) {
  for (const Caller& caller : {Caller{1, "main", kEnginePage, false},
                               Caller{1, "main", "http://localhost:7878/settings", false}}) {
    Bridge b;
    b.engine_confirmed = false;
    // The commands come from the application and the toolkit alike, since the check does not
    // depend on which of them owns the row.
    for (std::string_view command : {"restart_app", "plugin:app|version", "get_update_token"})
      EXPECT_EQ(b.invoke(command, Json::object(), caller).error(),
                "Command " + std::string(command) + " not allowed by ACL");
    EXPECT_EQ(b.restarts, 0);
    // A local page is served while the engine is unconfirmed, because `invoke` does not ask about
    // the engine for it.
    EXPECT_TRUE(
        b.invoke("restart_app", Json::object(), {1, "main", "orvia://app/index.html", true}).ok());
  }
}

TEST(CommandBridge, LetsTheProgramsOwnAndTheEnginesPagesThrough) {
  // The last caller's document differs from the top frame in path and fragment but has the same
  // origin, which is what counts. The `data:` page passes because it is marked as local.
  for (const Caller& caller :
       {Caller{1, "main", "orvia://app/index.html", true}, Caller{1, "main", kEnginePage, false},
        Caller{1, "main", "data:text/html,boot-error", true},
        Caller{1, "main", kEnginePage, false, "http://127.0.0.1:7878/other#x"}}) {
    Bridge b;
    EXPECT_TRUE(b.invoke("restart_app", Json::object(), caller).ok()) << caller.page_address;
    EXPECT_EQ(b.restarts, 1);
  }
}

TEST(CommandBridge, RefusesLocalhostEvenWithTheEngineConfirmed) {
  // "localhost" may resolve to ::1, where another program can listen on the same port.
  Bridge b;
  // Host names ignore case, so the capital spelling is tried too. `engine_confirmed` keeps its
  // default of true, so the refusal comes from the address itself.
  for (std::string_view address : {"http://localhost:7878/settings", "http://LOCALHOST:7878/"})
    EXPECT_EQ(b.invoke("restart_app", Json::object(), {1, "main", address, false}).error(),
              "Command restart_app not allowed by ACL")
        << address;
  EXPECT_EQ(b.restarts, 0);
}

TEST(CommandBridge, AnswersTheAppQueries) {
  Bridge b;
  // The expected texts of the first four queries are the values given to `toolkit` in the fixture.
  EXPECT_EQ(b.invoke("plugin:app|version").value(), ORVIA_VERSION);
  EXPECT_EQ(b.invoke("plugin:app|name").value(), "orvia");
  EXPECT_EQ(b.invoke("plugin:app|identifier").value(), "dev.orvia");
  EXPECT_EQ(b.invoke("plugin:app|toolkit_version").value(), "2.50.6");
  EXPECT_EQ(b.invoke("plugin:app|supports_multiple_windows").value(), true);
  // This command and the next pass the permission check, so they get the "not available" text
  // rather than the ACL refusal.
  EXPECT_EQ(b.invoke("plugin:app|bundle_type").error(),
            "command plugin:app|bundle_type is not available in this build");
  EXPECT_EQ(b.invoke("plugin:path|join").error(),
            "command plugin:path|join is not available in this build");
}

TEST(CommandBridge, AnswersAGrantedCommandWithoutHandlerAsUnknown) {
  // Declared before `b`, which keeps a reference to it. The name has a grant for the window "main"
  // but no row, and lacks the "plugin:" prefix, so `unserved` answers with "unknown command".
  permissions::ResolvedGrants grants;
  grants.allowed["made_up"] = {permissions::GrantEntry{std::nullopt, {"main"}}};
  Bridge b(grants);
  EXPECT_EQ(b.invoke("made_up", Json::object(), {1, "main", "orvia://app/", true}).error(),
            "unknown command made_up");
}

TEST(CommandBridge, ArgumentErrorsNameTheCommandAndTheKey) {
  Bridge b;
  // The misspelt "kye" is not reported; the error names the required `key` that was not found.
  EXPECT_EQ(b.invoke("update_pref_get", {{"kye", "x"}}).error(),
            "invalid args `key` for command `update_pref_get`: command update_pref_get missing "
            "required key key");
  EXPECT_EQ(b.invoke("plugin:log|log", {{"level", 3}}).error(),
            "invalid args `message` for command `plugin:log|log`: command plugin:log|log missing "
            "required key message");
  // Both arguments are present here, so it is the value 9, outside 1 to 5, that fails.
  EXPECT_EQ(b.invoke("plugin:log|log", {{"level", 9}, {"message", "x"}}).error(),
            "invalid args `level` for command `plugin:log|log`: expected a log level (1 to 5, or "
            "trace, debug, info, "
            "warn, error)");
  // The space in the name is what is refused.
  EXPECT_EQ(b.invoke("plugin:event|listen", {{"event", "bad name"}, {"handler", 1}}).error(),
            "invalid args `event` for command `plugin:event|listen`: Event name must include only "
            "alphanumeric "
            "characters, `-`, `/`, `:` and `_`.");
  EXPECT_EQ(b.invoke("plugin:event|listen", {{"event", "x"}}).error(),
            "invalid args `handler` for command `plugin:event|listen`: command plugin:event|listen "
            "missing required "
            "key handler");
  // The failed `update_pref_get` must not have reached the store.
  EXPECT_EQ(b.store.touches, 0);
}

// A text argument holding a NUL would name something else once it is a C string ("k\0x" the
// entry "k"): every command refuses it before it runs.
TEST(CommandBridge, RefusesEveryTextArgumentHoldingANul) {
  // The length 3 is needed: built from the literal alone, the string would end at the NUL and be
  // just "k".
  const std::string nul("k\0x", 3);
  struct Case {
    std::string_view command;
    std::string_view key;
    Json args;
  };
  // `key` names the argument that holds the NUL and has to appear in the error. Where a command
  // takes two texts, each is tried with the other one valid.
  const Case cases[] = {
      {"update_pref_get", "key", {{"key", nul}}},
      {"update_pref_set", "key", {{"key", nul}, {"value", "v"}}},
      {"update_pref_set", "key", {{"key", "update-token" + nul}, {"value", "v"}}},
      {"update_pref_set", "value", {{"key", "k"}, {"value", nul}}},
      {"update_pref_delete", "key", {{"key", nul}}},
      {"plugin:log|log", "message", {{"level", 3}, {"message", nul}}},
      {"plugin:event|listen", "event", {{"event", nul}, {"handler", 1}}},
      {"plugin:event|unlisten", "event", {{"event", nul}, {"eventId", 1}}},
      {"plugin:event|emit", "event", {{"event", nul}}},
      {"plugin:event|emit_to", "event", {{"target", "main"}, {"event", nul}}},
  };
  for (const Case& c : cases) {
    Bridge b;
    // Catches what is logged during the call: for `plugin:log|log`, a record here would mean that
    // the message was written before it was refused.
    log::ScopedLogCapture records;
    EXPECT_EQ(b.invoke(c.command, c.args).error(), "invalid args `" + std::string(c.key) +
                                                       "` for command `" + std::string(c.command) +
                                                       "`: a string holds a NUL character")
        << c.command << " " << c.key;
    EXPECT_EQ(b.store.touches, 0) << c.command;
    EXPECT_TRUE(records.lines().empty()) << c.command;
  }
}

TEST(CommandBridge, LogsAtTheGivenLevel) {
  Bridge b;
  log::ScopedLogCapture records;
  // Levels are accepted as numbers, with 5 for error and 3 for info, or as names such as "warn".
  EXPECT_TRUE(b.invoke("plugin:log|log", {{"level", 5}, {"message", "updater failed"}}).ok());
  EXPECT_TRUE(b.invoke("plugin:log|log", {{"level", "warn"}, {"message", "slow"}}).ok());
  EXPECT_TRUE(b.invoke("plugin:log|log", {{"level", 3}, {"message", "checked"}}).ok());
  // A message below the filter still answers ok; it just leaves no record, so four records are
  // expected from five calls.
  EXPECT_TRUE(b.invoke("plugin:log|log", {{"level", 2}, {"message", "below the filter"}}).ok());
  // The line feed and the carriage return come out as the two-character texts \n and \r, so one
  // message cannot start a second line that looks like a record of its own.
  EXPECT_TRUE(
      b.invoke("plugin:log|log", {{"level", 3}, {"message", "a\n[x][app_lib][ERROR] forged\r"}})
          .ok());
  EXPECT_EQ(records.lines(),
            (std::vector<std::string>{"[ERROR] updater failed", "[WARN] slow", "[INFO] checked",
                                      "[INFO] a\\n[x][app_lib][ERROR] forged\\r"}));
}

TEST(CommandBridge, ProcessRestartAndExit) {
  Bridge b;
  EXPECT_TRUE(b.invoke("plugin:process|restart").value().is_null());
  EXPECT_EQ(b.restarts, 1);
  EXPECT_TRUE(b.invoke("plugin:process|exit", {{"code", 3}}).ok());
  // Without a `code` the program exits with 0, the second value in `exit_codes`.
  EXPECT_TRUE(b.invoke("plugin:process|exit").ok());
  EXPECT_EQ(b.exit_codes, (std::vector<int>{3, 0}));
}

TEST(CommandBridge, EventsReachTheListenersOfTheirEventAndWindow) {
  Bridge b;
  const Caller main_view{1, "main", kEnginePage, false};
  const Caller region_view{2, "region", kEnginePage, false};
  // The answer to `listen` is the listener's id, which its events carry and `unlisten` takes.
  const auto shot = b.invoke("plugin:event|listen",
                             {{"event", "screenshot-captured"}, {"handler", 7}}, main_view);
  b.invoke("plugin:event|listen", {{"event", "screenshot-captured"}, {"handler", 1}}, region_view);
  b.invoke("plugin:event|listen", {{"event", "other"}, {"handler", 2}}, main_view);

  b.invoke("plugin:event|emit",
           {{"event", "screenshot-captured"}, {"payload", {{"name", "screenshot.png"}}}});
  b.invoke("plugin:event|emit_to", {{"target", "region"}, {"event", "screenshot-captured"}},
           main_view);
  // Two from `emit`, which reaches the listeners in both windows, and one from `emit_to`, which
  // reaches only "region". The listener for "other" gets nothing.
  ASSERT_EQ(b.sink.deliveries.size(), 3u);
  EXPECT_EQ(b.sink.deliveries[0], (Json{{"view", 1},
                                        {"handler", 7},
                                        {"event",
                                         {{"event", "screenshot-captured"},
                                          {"id", shot.value()},
                                          {"payload", {{"name", "screenshot.png"}}}}}}));
  EXPECT_EQ(b.sink.deliveries[1]["view"], 2);
  EXPECT_EQ(b.sink.deliveries[2]["view"], 2);
  // Emitted without a payload, the event still carries the key, as null.
  EXPECT_TRUE(b.sink.deliveries[2]["event"]["payload"].is_null());

  b.invoke("plugin:event|unlisten", {{"event", "screenshot-captured"}, {"eventId", shot.value()}},
           main_view);
  // Drops the listener of view 2, while `unlisten` above removed handler 7 of view 1. Only the
  // listener for "other" is left.
  b.events.forget_view(2);
  b.sink.deliveries.clear();
  b.invoke("plugin:event|emit", {{"event", "screenshot-captured"}});
  EXPECT_TRUE(b.sink.deliveries.empty());
  // Shows that `unlisten` took away one listener and not all those of its view.
  b.invoke("plugin:event|emit", {{"event", "other"}});
  ASSERT_EQ(b.sink.deliveries.size(), 1u);
  EXPECT_EQ(b.sink.deliveries[0]["handler"], 2);
}

// What the bridge script posts: the secret, the header, a line feed and the arguments.
std::string posted(std::string_view secret, std::string_view command, std::string_view args) {
  // `dump()` without an indent writes no line break, so the "\n" added here is the first in the
  // message and ends the header.
  return std::string(secret) + Json{{"command", command}, {"href", "orvia://app/"}}.dump() + "\n" +
         std::string(args);
}

TEST(BridgeMessage, OnlyMessagesWithTheSecretAreRead) {
  const std::string secret = make_bridge_secret();
  ASSERT_EQ(secret.size(), 64u);
  EXPECT_NE(secret, make_bridge_secret());
  const auto read =
      read_bridge_message(posted(secret, "plugin:app|version", R"({"b":1,"a":2})"), secret);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value().command, "plugin:app|version");
  EXPECT_EQ(read.value().document_address, "orvia://app/");
  // The arguments keep the order in which they were sent: "b" stays ahead of "a".
  EXPECT_EQ(read.value().args.dump(), R"({"b":1,"a":2})");

  // The third text has the right length, but its digits are shifted by one, so only comparing the
  // contents can refuse it. The fourth is one character short of the secret and fails on its size.
  for (const std::string& bad :
       {posted("guess", "restart_app", "{}"), posted("", "restart_app", "{}"),
        posted(secret.substr(1) + "0", "restart_app", "{}"), secret.substr(0, 63),
        // The form of messages before the secret led them.
        Json{{"secret", secret}, {"command", "restart_app"}}.dump(),
        // Unread: neither the size nor the text matters without the secret.
        posted("guess", "restart_app", std::string(kMaxMessageBytes, ' ')),
        posted("guess", "restart_app", R"({"a":"\ud800"})")})
    EXPECT_EQ(read_bridge_message(bad, secret).error(),
              "the shell bridge is not available in this frame")
        << bad.substr(0, 100);
  // Every text begins with an empty secret, so without its own check an empty one would match all
  // messages.
  EXPECT_FALSE(read_bridge_message(posted("", "x", "{}"), "").ok());
}

TEST(BridgeMessage, MessagesWithTheSecretAreAnsweredWhateverTheyHold) {
  const std::string secret = make_bridge_secret();
  // 513 levels is one past the limit, and a far deeper text gets the same error. The size limit
  // counts the whole text, secret and header included, and is checked before the header is read,
  // so that error names no command. A header without a line feed after it counts as having no
  // command, even if it names one.
  const struct {
    std::string message, error;
  } cases[] = {
      {posted(secret, "update_pref_set", R"({"key":"k","value":"\ud800"})"),
       "invalid args for command update_pref_set: a string holds a lone surrogate"},
      {posted(secret, "update_pref_set", R"({"key":)"),
       "invalid args for command update_pref_set: not well-formed JSON text"},
      {posted(secret, "update_pref_get", std::string(513, '[') + std::string(513, ']')),
       "invalid args for command update_pref_get: nested deeper than 512 levels"},
      {posted(secret, "update_pref_get", std::string(200'000, '[') + std::string(200'000, ']')),
       "invalid args for command update_pref_get: nested deeper than 512 levels"},
      {posted(secret, "x", "[" + std::string(kMaxMessageBytes, ' ') + "]"),
       "invalid invocation: the message is larger than 16777216 bytes"},
      {secret + R"({"command":"\ud800"})" + "\n{}", "invalid invocation: no command"},
      {secret + R"({"href":"orvia://app/"})" + "\n{}", "invalid invocation: no command"},
      {secret + R"({"command":"restart_app"})", "invalid invocation: no command"},
      {secret + "not json\n{}", "invalid invocation: no command"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read_bridge_message(c.message, secret).error(), c.error) << c.message.substr(0, 100);

  // Exactly 512 levels are still accepted, which fixes the limit from the other side.
  const auto deepest = read_bridge_message(
      posted(secret, "update_pref_get", std::string(512, '[') + std::string(512, ']')), secret);
  EXPECT_TRUE(deepest.ok()) << deepest.error();
}

TEST(BridgeMessage, ScriptCarriesTheSecretAndReplies) {
  // Each half is its file's function expression, called once: the world's with its settings.
  const std::string world = bridge_world_script("abc123");
  EXPECT_TRUE(std::string(world_half_script()).ends_with("});\n"));
  // The file's closing "});" loses its semicolon and is followed by the settings in parentheses,
  // so the function is called at once. The last brace closes the `if` of the document guard.
  EXPECT_TRUE(world.ends_with("})({\"secret\":\"abc123\",\"maxArgsBytes\":16777216});\n}\n"))
      << world.substr(world.size() - 80);
  // The page's half is called with no arguments, so the secret is not handed to it.
  EXPECT_TRUE(bridge_page_script().ends_with("})();\n}\n"));
  // Both halves stay out of every document but the program's, the engine's and the shell's own.
  for (const std::string& script : {bridge_page_script(), world}) {
    EXPECT_TRUE(script.starts_with(
        "if (['orvia:', 'http:', 'data:'].indexOf(window.location.protocol) >= 0) {\n"));
    EXPECT_EQ(script.find(")orvia_js"), std::string::npos);
  }
  EXPECT_NE(bridge_page_script().find("function orviaBridgePage()"), std::string::npos);
  EXPECT_NE(world.find("function orviaBridgeWorld("), std::string::npos);
  // The replies are compared as whole texts, so the order of keys counts: "ok" comes first in a
  // success, "error" in a failure.
  EXPECT_EQ(reply_envelope(Json("2.7.1")), R"({"ok":true,"value":"2.7.1"})");
  EXPECT_EQ(reply_envelope(Error{"Command x not allowed by ACL"}),
            R"({"error":"Command x not allowed by ACL","ok":false})");
}

}  // namespace
}  // namespace orvia::bridge
