/*
 * Runs `check_invocation` against the grants compiled into the program and against a small set
 * built in place, and `is_own_page_address` against addresses close to the asset origin. The
 * invocations give the first four fields only, so `page_trusted` stays true and there is no
 * document address. Their outcome therefore depends on the grants, the window, the kind of page
 * and its address.
 */
#include "permissions/acl_checker.h"

#include <gtest/gtest.h>

namespace orvia::permissions {
namespace {

// ORVIA_VERSION has to be a string literal, as it is joined to this one at compile time.
constexpr std::string_view kEnginePage = "http://127.0.0.1:7878/?desktop=1&v=" ORVIA_VERSION;
constexpr std::string_view kOwnPage = "orvia://app/index.html";
constexpr std::string_view kBootErrorPage = "data:text/html;charset=utf-8,%3Chtml%3E";

struct Case {
  std::string_view command;
  std::string_view window;
  bool local;
  std::string_view address;
  bool allowed;
};

TEST(CheckInvocation, PackagedGrants) {
  const Case cases[] = {
      {"update_pref_get", "main", false, kEnginePage, true},
      {"update_pref_get", "main", false, "http://localhost:7878/?desktop=1&v=" ORVIA_VERSION,
       false},
      {"update_pref_get", "main", false, "http://127.0.0.1:7878/settings", true},
      {"update_pref_get", "main", true, kOwnPage, true},
      {"update_pref_get", "main", false, "http://127.0.0.1:7879/", false},
      {"update_pref_get", "main", false, "https://127.0.0.1:7878/", false},
      {"update_pref_get", "main", false, "http://example.com/", false},
      {"restart_app", "main", true, kBootErrorPage, true},
      {"restart_app", "main", false, kBootErrorPage, false},
      {"plugin:window|close", "main", true, kOwnPage, false},
      {"plugin:window|close", "main", false, kEnginePage, false},
      {"plugin:window|start_dragging", "wbutton", false, kEnginePage, true},
      {"plugin:window|start_dragging", "wbutton", true, kOwnPage, true},
      {"set_overlay_enabled", "wbutton", false, kEnginePage, false},
      {"set_overlay_enabled", "main", false, kEnginePage, true},
      {"open_region_select", "region", true, kOwnPage, false},
      {"get_capture_frame", "region", false, kEnginePage, false},
      {"crop_captured_region", "region", false, kEnginePage, false},
      {"plugin:global-shortcut|register", "main", true, kOwnPage, false},
      {"plugin:global-shortcut|register", "main", false, kEnginePage, false},
      {"plugin:global-shortcut|register", "region", false, kEnginePage, false},
      {"plugin:global-shortcut|register", "wbutton", false, kEnginePage, false},
      {"plugin:app|version", "region", false, kEnginePage, true},
      {"plugin:app|version", "other", true, kOwnPage, false},
      {"plugin:event|listen", "main", false, kEnginePage, true},
      {"plugin:updater|download_and_install", "main", false, kEnginePage, true},
      {"plugin:shell|open", "main", false, kEnginePage, false},
      {"no_such_command", "main", true, kOwnPage, false},
  };
  const ResolvedGrants& grants = packaged_permission_tables().grants;
  for (const Case& c : cases) {
    const Status allowed = check_invocation(grants, {c.command, c.window, c.local, c.address});
    if (c.allowed) {
      EXPECT_TRUE(allowed) << c.command << " from " << c.window << " at " << c.address;
    } else {
      // The error is compared as a whole, so a refusal has to name the command that was asked for.
      EXPECT_EQ(allowed.error(), "Command " + std::string(c.command) + " not allowed by ACL")
          << c.command << " from " << c.window << " at " << c.address;
    }
  }
}

TEST(CheckInvocation, RefusesTheExactText) {
  EXPECT_EQ(check_invocation(packaged_permission_tables().grants,
                             {"update_pref_get", "main", false, "http://127.0.0.1:8080/"})
                .error(),
            "Command update_pref_get not allowed by ACL");
}

TEST(CheckInvocation, DenialWinsOverAGrant) {
  std::string error;
  // Builds its own tables because the packaged ones deny nothing. The first grant allows
  // restart_app in every window through "*"; the second denies it and names only "main".
  const auto tables = load_permission_tables(
      R"({"manifests": [{"name": "__app-acl__", "commands": ["restart_app"]}]})",
      R"({"grants": [{"windows": ["*"], "local": true, "permissions": ["allow-restart-app"]},
                     {"windows": ["main"], "permissions": ["deny-restart-app"]}]})",
      &error);
  ASSERT_TRUE(tables) << error;
  EXPECT_FALSE(check_invocation(tables->grants, {"restart_app", "main", true, kOwnPage}));
  // Refused in "other" as well: denied keys are kept in one set without windows, so the window
  // list of the denying grant does not limit it.
  EXPECT_FALSE(check_invocation(tables->grants, {"restart_app", "other", true, kOwnPage}));
}

TEST(IsOwnPageAddress, OnlyTheShellAssetOrigin) {
  EXPECT_TRUE(is_own_page_address("orvia://app/index.html"));
  // The scheme and host are compared with lower-case names, so this passes only if splitting the
  // address lowers their case.
  EXPECT_TRUE(is_own_page_address("ORVIA://APP/assets/x.js?y"));
  EXPECT_FALSE(is_own_page_address("orvia://other/index.html"));
  EXPECT_FALSE(is_own_page_address("orvia://app:1/index.html"));
  // What stands before "@" is user information; the host here is "app.example", not "app".
  EXPECT_FALSE(is_own_page_address("orvia://evil@app.example/"));
  EXPECT_FALSE(is_own_page_address("http://app/index.html"));
  // The boot-error page counts as local only when the caller of the check sets the flag; its
  // address does not make it so.
  EXPECT_FALSE(is_own_page_address(kBootErrorPage));
}

}  // namespace
}  // namespace orvia::permissions
