/*
 * Runs the commands through the command table with fakes behind `CommandServices`, and checks the
 * answers, the effect on the fakes and the log records. Each test or table case builds a fresh
 * `Commands`, sets up the fakes and, where records matter, opens a `ScopedLogCapture` before it
 * invokes. Where `lines()` is compared the whole list counts, in order, so an added, dropped or
 * reworded log line in the commands breaks the test.
 */
#include "commands/app_commands.h"

#include <gtest/gtest.h>

#include "core/overlay_flag.h"
#include "app/test_fakes.h"
#include "bridge/bridge_script.h"
#include "bridge/command_table_test_support.h"
#include "capture/region_select.h"
#include "commands/fake_credential_store.h"
#include "log/log.h"

namespace orvia {
namespace {

using bridge::Json;
using testing::FakeCredentialStore;

// Keeps one registered flag, whatever the accelerator, and notes each call in order. A non-empty
// text means refusal: a second registration in a row gives "already registered", which lets a test
// show that the overlay command ignores it.
class FakeShortcuts final : public GlobalShortcuts {
 public:
  std::string register_shortcut(std::string_view accelerator) override {
    calls.push_back("register " + std::string(accelerator));
    return registered ? "already registered" : (registered = true, "");
  }
  std::string unregister_shortcut(std::string_view accelerator) override {
    calls.push_back("unregister " + std::string(accelerator));
    return registered ? (registered = false, "") : "not registered";
  }
  bool registered = false;
  std::vector<std::string> calls;
};

// The commands wired to their fakes. `services` holds references to members above it and its two
// lambdas capture `this`, so a copied or moved object would still act on the first one. Members
// are destroyed from the last up: `table` goes before `services`, which its handlers refer to.
struct Commands {
  Commands() {
    // `overlay()` dereferences the flag record, so the tests that call it rely on this line.
    state.manage(std::make_shared<OverlayFlag>());
    EXPECT_TRUE(add_app_commands(table, services));
    // With null here the capture rows are in the table, but a call with valid arguments answers
    // that capture is not available.
    EXPECT_TRUE(capture::add_capture_commands(table, nullptr));
  }

  // Dispatches one invocation and gives its answer.
  bridge::Answer invoke(std::string_view command, const Json& args = Json::object()) {
    const bridge::Caller caller{1, "main", "orvia://app/index.html", true};
    std::optional<bridge::Answer> answer = answer_at_once(table, {caller, command, args});
    EXPECT_TRUE(answer.has_value()) << command << " has no row";
    return answer.value_or(Error{"no answer"});
  }
  bool overlay() const { return state.get<OverlayFlag>()->enabled.load(); }

  testing::FakeClock clock;
  testing::FakeWindows windows{clock};
  FakeCredentialStore store;
  FakeShortcuts shortcuts;
  ManagedState state;
  // The commands see only what a test puts in here, so the variables of the machine that runs the
  // tests have no effect.
  std::map<std::string, std::string> environment;
  int restarts = 0;
  CommandServices services{store,
                           windows,
                           state,
                           shortcuts,
                           [this] { ++restarts; },
                           [this](std::string_view name) -> std::optional<std::string> {
                             const auto found = environment.find(std::string(name));
                             // An absent name gives nothing, which differs from a variable set to
                             // the empty string.
                             if (found == environment.end()) return std::nullopt;
                             return found->second;
                           }};
  bridge::CommandTable table;
};

// The name under which the fake store keeps an entry: "update-token" becomes "orvia/update-token".
std::string entry(std::string_view key) { return "orvia/" + std::string(key); }

TEST(DispatchAppCommand, LeavesOtherNamesToTheBridge) {
  Commands c;
  const Json args = Json::object();
  const bridge::Caller caller{1, "main", "orvia://app/index.html", true};
  // An unknown name gives no answer rather than an error, which leaves the bridge free to handle
  // it.
  EXPECT_EQ(answer_at_once(c.table, {caller, "plugin:app|version", args}), std::nullopt);
}

TEST(CommandTable, KeepsTheFirstRowOfAName) {
  Commands c;
  // This handler would answer "second"; the null answer and the restart count of 1 show that the
  // first one still runs.
  const Status again = c.table.add(
      "restart_app", [](const bridge::CommandCall&) -> bridge::Answer { return Json("second"); });
  EXPECT_EQ(again.error(), "command restart_app has a row already");
  EXPECT_TRUE(c.invoke("restart_app").value().is_null());
  EXPECT_EQ(c.restarts, 1);
}

TEST(DispatchAppCommand, ArgumentErrorsNameCommandAndKeyAndNeverTouchTheStore) {
  struct Case {
    std::string_view command;
    Json args;
    std::string error;
  };
  // The row with "true" as a string shows that text is not converted to a boolean, and null
  // arguments are treated like an object without the key. The first `crop_captured_region` row
  // carries the text of the rectangle reader after the usual prefix.
  const Case cases[] = {
      {"update_pref_set",
       {{"key", "update-enabled"}},
       "invalid args `value` for command `update_pref_set`: command update_pref_set missing "
       "required key value"},
      {"update_pref_set",
       {{"key", 7}, {"value", "x"}},
       "invalid args `key` for command `update_pref_set`: invalid type: integer, expected a "
       "string"},
      {"update_pref_get", Json::object(),
       "invalid args `key` for command `update_pref_get`: command update_pref_get missing required "
       "key key"},
      {"update_pref_delete", Json(nullptr),
       "invalid args `key` for command `update_pref_delete`: command update_pref_delete missing "
       "required key key"},
      {"set_overlay_enabled",
       {{"enabled", "true"}},
       "invalid args `enabled` for command `set_overlay_enabled`: invalid type: string, expected a "
       "boolean"},
      {"crop_captured_region",
       {{"rect", {{"x", 0}, {"y", 0}, {"w", 10}}}},
       "invalid args `rect` for command `crop_captured_region`: missing field `h`"},
      {"crop_captured_region", Json::object(),
       "invalid args `rect` for command `crop_captured_region`: command crop_captured_region "
       "missing required key "
       "rect"},
  };
  for (const Case& k : cases) {
    // A fresh object for each case, so that `touches` and the flag cannot carry over from the one
    // before.
    Commands c;
    const auto answer = c.invoke(k.command, k.args);
    ASSERT_FALSE(answer.ok()) << k.command;
    EXPECT_EQ(answer.error(), k.error);
    EXPECT_EQ(c.store.touches, 0) << k.command;
    EXPECT_FALSE(c.overlay());
  }
}

TEST(DispatchAppCommand, CaptureCommandsAnswerThatCaptureIsUnavailable) {
  Commands c;
  for (std::string_view command : {"open_region_select", "get_capture_frame"})
    EXPECT_EQ(c.invoke(command).error(), "capture is not available in this build");
  // {0, 0, 10, 10} becomes the array form of the rectangle and is valid, so the answer is about
  // capture and not about the argument.
  EXPECT_EQ(c.invoke("crop_captured_region", {{"rect", {0, 0, 10, 10}}}).error(),
            "capture is not available in this build");
}

TEST(RestartApp, AsksTheApplicationToRestartAndAnswersNull) {
  Commands c;
  const auto answer = c.invoke("restart_app");
  ASSERT_TRUE(answer.ok());
  EXPECT_TRUE(answer.value().is_null());
  EXPECT_EQ(c.restarts, 1);
}

TEST(UpdatePrefs, AStoredValueThatIsNotTextIsAMissAndNeverLogged) {
  Commands c;
  // The same entry is read in two ways: as a preference it is a plain miss, as the token it gives
  // a warning and then falls back to this variable, whose 9 bytes give token_len=9.
  c.environment["ORVIA_UPDATE_TOKEN"] = "env-token";
  // The literal is split because a hex escape takes in every hex digit that follows it, and `c`
  // and `d` are such digits.
  c.store.entries[entry("update-token")] =
      "ab\xFF\xFE"
      "cd";
  log::ScopedLogCapture records;
  const auto pref = c.invoke("update_pref_get", {{"key", "update-token"}});
  ASSERT_TRUE(pref.ok());
  EXPECT_TRUE(pref.value().is_null());
  const auto token = c.invoke("get_update_token");
  ASSERT_TRUE(token.ok());
  EXPECT_EQ(token.value(), "env-token");
  EXPECT_EQ(records.lines(),
            (std::vector<std::string>{
                "[INFO] update pref read component=updater op=pref_get key=update-token "
                "result=miss",
                "[WARN] update token read failed component=updater op=get_token source=keychain "
                "result=err err=credential entry is not valid text",
                "[INFO] update token resolved component=updater op=get_token source=env "
                "result=hit token_len=9"}));
}

TEST(UpdatePrefs, WriteReadDeleteWithTheirRecords) {
  Commands c;
  log::ScopedLogCapture records;
  EXPECT_TRUE(c.invoke("update_pref_set", {{"key", "update-token"}, {"value", "s3cret-token"}})
                  .value()
                  .is_null());
  EXPECT_EQ(c.store.entries.at(entry("update-token")), "s3cret-token");
  EXPECT_EQ(c.invoke("update_pref_get", {{"key", "update-token"}}).value(), "s3cret-token");
  // This delete removes the entry; the next one finds none and still answers null, and only its
  // record tells the two apart with result=noentry.
  EXPECT_TRUE(c.invoke("update_pref_delete", {{"key", "update-token"}}).value().is_null());
  EXPECT_TRUE(c.invoke("update_pref_get", {{"key", "update-token"}}).value().is_null());
  EXPECT_TRUE(c.invoke("update_pref_delete", {{"key", "update-token"}}).value().is_null());

  EXPECT_EQ(
      records.lines(),
      (std::vector<std::string>{
          "[INFO] update pref written component=updater op=pref_set key=update-token len=12 "
          "ok=true",
          "[INFO] update pref read component=updater op=pref_get key=update-token result=hit "
          "len=12",
          "[INFO] update pref deleted component=updater op=pref_delete key=update-token result=ok",
          "[INFO] update pref read component=updater op=pref_get key=update-token result=miss",
          "[INFO] update pref delete component=updater op=pref_delete key=update-token "
          "result=noentry",
      }));
  // Looks for the value itself, and so goes on holding when the wording of the records changes.
  for (const auto& line : records.lines())
    EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST(UpdatePrefs, KeysAndValuesPastTheirLimitNeverReachTheStore) {
  // 1025 bytes, one past the limit. The value below is 100 MiB (100 << 20 = 104857600 bytes)
  // against a limit of 65536.
  const std::string long_key(kMaxPreferenceKeyBytes + 1, 'k');
  const std::string long_value(100u << 20, 'v');
  const std::string key_error = "preference key longer than 1024 bytes";
  const std::string value_error = "preference value longer than 65536 bytes";
  // The log shows an oversized key cut to 1024 bytes, one `k` shorter than the one sent.
  const std::string logged_key = "key=" + std::string(kMaxPreferenceKeyBytes, 'k');
  Commands c;
  log::ScopedLogCapture records;
  EXPECT_EQ(c.invoke("update_pref_set", {{"key", "update-token"}, {"value", long_value}}).error(),
            value_error);
  EXPECT_EQ(c.invoke("update_pref_set", {{"key", long_key}, {"value", "x"}}).error(), key_error);
  EXPECT_EQ(c.invoke("update_pref_delete", {{"key", long_key}}).error(), key_error);
  // A read has no error to answer with, so the same key is a miss here.
  EXPECT_TRUE(c.invoke("update_pref_get", {{"key", long_key}}).value().is_null());
  EXPECT_EQ(c.store.touches, 0);
  EXPECT_EQ(
      records.lines(),
      (std::vector<std::string>{
          "[ERROR] update pref write failed component=updater op=pref_set key=update-token "
          "err=" +
              value_error,
          "[ERROR] update pref write failed component=updater op=pref_set " + logged_key +
              " err=" + key_error,
          "[ERROR] update pref delete failed component=updater op=pref_delete " + logged_key +
              " err=" + key_error,
          "[INFO] update pref read component=updater op=pref_get " + logged_key + " result=miss"}));

  // At the limits the store is reached.
  EXPECT_TRUE(c.invoke("update_pref_set", {{"key", std::string(kMaxPreferenceKeyBytes, 'k')},
                                           {"value", std::string(kMaxPreferenceValueBytes, 'v')}})
                  .ok());
  // The refused calls left nothing behind, so the single entry is the one just written.
  EXPECT_EQ(c.store.entries.size(), 1u);
}

TEST(UpdatePrefs, AnEmptyValueIsAHitOfLengthZero) {
  Commands c;
  // The entry exists but is empty. As a preference that is a value, while `get_update_token`
  // treats the same entry as no token.
  c.store.entries[entry("update-token")] = "";
  log::ScopedLogCapture records;
  EXPECT_EQ(c.invoke("update_pref_get", {{"key", "update-token"}}).value(), "");
  EXPECT_TRUE(records.contains(
      "[INFO] update pref read component=updater op=pref_get key=update-token result=hit len=0"));
}

TEST(UpdatePrefs, StoreFailures) {
  {
    // No entry can be opened: the read is a miss, and write and delete both give the fixed text of
    // `kCredentialStoreUnavailable`.
    Commands c;
    c.store.unreachable = true;
    log::ScopedLogCapture records;
    EXPECT_TRUE(c.invoke("update_pref_get", {{"key", "update-enabled"}}).value().is_null());
    EXPECT_EQ(c.invoke("update_pref_set", {{"key", "update-enabled"}, {"value", "true"}}).error(),
              "credential store unavailable");
    EXPECT_EQ(c.invoke("update_pref_delete", {{"key", "update-enabled"}}).error(),
              "credential store unavailable");
    EXPECT_EQ(
        records.lines(),
        (std::vector<std::string>{
            "[INFO] update pref read component=updater op=pref_get key=update-enabled result=miss",
            "[ERROR] update pref write failed component=updater op=pref_set key=update-enabled "
            "err=credential "
            "store unavailable",
            "[ERROR] update pref delete failed component=updater op=pref_delete key=update-enabled "
            "err=credential store unavailable",
        }));
  }
  {
    // Here the entry opens but each operation fails. The store's own texts reach the page for
    // write and delete; "locked" appears nowhere, since a failed preference read is recorded as a
    // plain miss.
    Commands c;
    c.store.entries[entry("update-enabled")] = "true";
    c.store.read_error = "locked";
    c.store.write_error = "prompt dismissed";
    c.store.delete_error = "no permission";
    log::ScopedLogCapture records;
    EXPECT_TRUE(c.invoke("update_pref_get", {{"key", "update-enabled"}}).value().is_null());
    EXPECT_EQ(c.invoke("update_pref_set", {{"key", "update-enabled"}, {"value", "false"}}).error(),
              "prompt dismissed");
    EXPECT_EQ(c.invoke("update_pref_delete", {{"key", "update-enabled"}}).error(), "no permission");
    EXPECT_EQ(
        records.lines(),
        (std::vector<std::string>{
            "[INFO] update pref read component=updater op=pref_get key=update-enabled result=miss",
            "[ERROR] update pref write failed component=updater op=pref_set key=update-enabled "
            "err=prompt "
            "dismissed",
            "[ERROR] update pref delete failed component=updater op=pref_delete key=update-enabled "
            "err=no "
            "permission",
        }));
  }
}

TEST(GetUpdateToken, SourcesInOrder) {
  // `stored` tells no entry (nullopt) from an empty one, and `variable` does the same for the
  // environment. `answer` is null when neither source gives a token. A stored value that is not
  // text has its own test above.
  struct Case {
    std::string name;
    std::optional<std::string> stored;  // entry update-token
    bool unreachable;
    std::string read_error;
    std::optional<std::string> variable;  // ORVIA_UPDATE_TOKEN
    Json answer;
    std::vector<std::string> records;
  };
  const std::string none =
      "[INFO] update token resolved component=updater op=get_token source=none result=miss";
  // The first row sets both sources to show that the store wins and the variable leaves no record.
  // A fallback leaves two records: the result of the store, then that of the variable. The
  // unreachable store holds a token as well, so the answer env-token shows that it was not used.
  const Case cases[] = {
      {"stored token",
       "tok-123",
       false,
       "",
       "env-token",
       "tok-123",
       {"[INFO] update token resolved component=updater op=get_token source=keychain result=hit "
        "token_len=7"}},
      {"empty entry falls back to the variable",
       "",
       false,
       "",
       "env-token",
       "env-token",
       {"[INFO] update token resolved component=updater op=get_token source=keychain result=empty",
        "[INFO] update token resolved component=updater op=get_token source=env result=hit "
        "token_len=9"}},
      {"no entry and an empty variable",
       std::nullopt,
       false,
       "",
       "",
       nullptr,
       {"[INFO] update token resolved component=updater op=get_token source=keychain result=miss",
        none}},
      {"no entry and no variable",
       std::nullopt,
       false,
       "",
       std::nullopt,
       nullptr,
       {"[INFO] update token resolved component=updater op=get_token source=keychain result=miss",
        none}},
      {"variable that is not UTF-8",
       std::nullopt,
       false,
       "",
       std::string("\xff\xfe"),
       nullptr,
       {"[INFO] update token resolved component=updater op=get_token source=keychain result=miss",
        none}},
      {"unreachable store",
       "tok-123",
       true,
       "",
       "env-token",
       "env-token",
       {"[WARN] credential store unavailable component=updater op=get_token source=keychain "
        "result=unavailable",
        "[INFO] update token resolved component=updater op=get_token source=env result=hit "
        "token_len=9"}},
      {"read failure",
       "tok-123",
       false,
       "locked",
       std::nullopt,
       nullptr,
       {"[WARN] update token read failed component=updater op=get_token source=keychain result=err "
        "err=locked",
        none}},
  };
  for (const Case& k : cases) {
    Commands c;
    if (k.stored) c.store.entries[entry("update-token")] = *k.stored;
    c.store.unreachable = k.unreachable;
    c.store.read_error = k.read_error;
    if (k.variable) c.environment["ORVIA_UPDATE_TOKEN"] = *k.variable;
    // Starts once the fakes are ready, so that only the records of the one call are compared.
    log::ScopedLogCapture records;
    EXPECT_EQ(c.invoke("get_update_token").value(), k.answer) << k.name;
    EXPECT_EQ(records.lines(), k.records) << k.name;
  }
}

TEST(Overlay, OnAndOffWithStoreWindowAndShortcut) {
  Commands c;
  // The window has to exist, or the command skips show and hide and the list of calls stays empty.
  c.windows.open.insert("wbutton");
  EXPECT_EQ(c.invoke("get_overlay_enabled").value(), false);
  EXPECT_TRUE(c.invoke("set_overlay_enabled", {{"enabled", true}}).value().is_null());
  EXPECT_TRUE(c.invoke("set_overlay_enabled", {{"enabled", true}})
                  .value()
                  .is_null());  // shortcut refuses: ignored
  EXPECT_EQ(c.invoke("get_overlay_enabled").value(), true);
  EXPECT_EQ(c.store.entries.at(entry("overlay-enabled")), "true");
  EXPECT_TRUE(c.invoke("set_overlay_enabled", {{"enabled", false}}).value().is_null());
  EXPECT_EQ(c.invoke("get_overlay_enabled").value(), false);
  EXPECT_EQ(c.store.entries.at(entry("overlay-enabled")), "false");
  // The repeated switch-on is carried out in full: there is no early return when the flag already
  // has the value, so show and register each appear twice.
  EXPECT_EQ(c.windows.calls,
            (std::vector<std::string>{"show wbutton", "show wbutton", "hide wbutton"}));
  EXPECT_EQ(c.shortcuts.calls,
            (std::vector<std::string>{"register alt+shift+w", "register alt+shift+w",
                                      "unregister alt+shift+w"}));
}

TEST(Overlay, AFailedWriteChangesNothing) {
  Commands c;
  c.windows.open.insert("wbutton");
  // The write comes first in `set_overlay_enabled`, so its failure leaves flag, window and
  // shortcut as they were.
  c.store.write_error = "prompt dismissed";
  EXPECT_EQ(c.invoke("set_overlay_enabled", {{"enabled", true}}).error(), "prompt dismissed");
  EXPECT_EQ(c.invoke("get_overlay_enabled").value(), false);
  EXPECT_TRUE(c.windows.calls.empty());
  EXPECT_TRUE(c.shortcuts.calls.empty());
}

TEST(Overlay, AnUnreachableStoreAndMissingWindowAreSkipped) {
  Commands c;
  // An unreachable store is treated differently from a failed write: the command goes on, sets the
  // flag and answers null, with nothing saved.
  c.store.unreachable = true;
  EXPECT_TRUE(c.invoke("set_overlay_enabled", {{"enabled", true}}).value().is_null());
  EXPECT_TRUE(c.overlay());
  EXPECT_TRUE(c.windows.calls.empty());
}

TEST(Overlay, OffWithoutTheFlagRecord) {
  Commands c;
  ManagedState empty;
  CommandServices services = c.services;
  // The fields are given in their order of declaration: the two null values leave `restart` and
  // `environment` unset, and `empty` holds no `OverlayFlag`.
  CommandServices without_flag{services.credentials, services.windows, empty,
                               services.shortcuts,   nullptr,          nullptr};
  EXPECT_FALSE(get_overlay_enabled(without_flag));
  // Switching on succeeds without a flag to set; the store is still written.
  EXPECT_TRUE(set_overlay_enabled(without_flag, true));
}

}  // namespace
}  // namespace orvia
