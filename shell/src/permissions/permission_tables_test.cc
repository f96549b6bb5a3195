/*
 * Pins down the packaged tables by counts and samples, then loads small documents to check the
 * error texts and the resolving of sets. The counts follow the data: a change to the manifests or
 * grants has to be matched here. `manifest` and `keys_granted_to` serve the packaged tests, which
 * read the tables loaded once for the process.
 */
#include "permissions/permission_tables.h"

#include <gtest/gtest.h>

#include "permissions/permission_data.h"

namespace orvia::permissions {
namespace {

const Manifest& manifest(const PermissionTables& tables, std::string_view name) {
  for (const Manifest& m : tables.manifests) {
    if (m.name == name) return m;
  }
  // Marks the test as failed without ending it, so some manifest must still be returned; the list
  // must not be empty.
  ADD_FAILURE() << "no manifest " << name;
  return tables.manifests.front();
}

std::size_t keys_granted_to(const ResolvedGrants& grants, std::string_view window) {
  std::size_t count = 0;
  for (const auto& [key, entries] : grants.allowed) {
    for (const GrantEntry& entry : entries) {
      // Labels are compared as plain text, so a pattern such as "*" would not count as "main". The
      // `break` counts a key once however many of its entries name the window.
      if (std::find(entry.windows.begin(), entry.windows.end(), window) != entry.windows.end()) {
        ++count;
        break;
      }
    }
  }
  return count;
}

TEST(PackagedPermissionTables, ManifestsFollowTheNamingRule) {
  const PermissionTables& tables = packaged_permission_tables();
  // Ends the test on another count, before any manifest is looked up by name.
  ASSERT_EQ(tables.manifests.size(), 16u);
  const std::pair<std::string_view, std::size_t> command_counts[] = {
      {"__app-acl__", 10}, {"core", 0},          {"core:app", 15},    {"core:event", 4},
      {"core:image", 5},   {"core:menu", 22},    {"core:path", 8},    {"core:resources", 1},
      {"core:tray", 12},   {"core:webview", 18}, {"core:window", 78}, {"global-shortcut", 5},
      {"log", 1},          {"process", 2},       {"shell", 5},        {"updater", 4}};
  for (const auto& [name, commands] : command_counts) {
    const Manifest& m = manifest(tables, name);
    EXPECT_EQ(m.commands.size(), commands) << name;
    // Twice the commands also shows that no two share an identifier: the map would have kept only
    // one of them.
    EXPECT_EQ(m.permissions.size(), 2 * commands) << name;
    for (const std::string& command : m.commands) {
      const Permission& allow = m.permissions.at(permission_identifier("allow-", command));
      const Permission& deny = m.permissions.at(permission_identifier("deny-", command));
      EXPECT_EQ(allow.allow, std::vector<std::string>{command});
      EXPECT_TRUE(allow.deny.empty());
      EXPECT_EQ(deny.deny, std::vector<std::string>{command});
      EXPECT_TRUE(deny.allow.empty());
    }
  }
  const Manifest& app = manifest(tables, "__app-acl__");
  // Without a default set, a bare "default" in a grant is an unknown permission.
  EXPECT_FALSE(app.default_set);
  EXPECT_EQ(app.permissions.at("allow-crop-captured-region").allow,
            std::vector<std::string>{"crop_captured_region"});
  EXPECT_EQ(app.permissions.at("deny-update-pref-set").deny,
            std::vector<std::string>{"update_pref_set"});
  // "core" has no commands of its own, so these nine members can only lead to other manifests.
  EXPECT_EQ(manifest(tables, "core").default_set->permissions.size(), 9u);
  EXPECT_EQ(manifest(tables, "core:window").default_set->permissions.size(), 28u);
  EXPECT_EQ(manifest(tables, "core:app").default_set->permissions.size(), 8u);
  EXPECT_EQ(manifest(tables, "core:webview").default_set->permissions.size(), 4u);
  // The set exists but is empty: referring to it is valid and grants nothing.
  EXPECT_TRUE(manifest(tables, "global-shortcut").default_set->permissions.empty());
  EXPECT_EQ(manifest(tables, "shell").default_set->permissions,
            std::vector<std::string>{"allow-open"});
}

TEST(PackagedPermissionTables, ResolvedGrantCounts) {
  const ResolvedGrants& grants = packaged_permission_tables().grants;
  // The counts fit together: 110 keys for "main" and 96 for "region", less the 92 that both have,
  // make 114.
  EXPECT_EQ(grants.allowed.size(), 114u);
  EXPECT_TRUE(grants.denied.empty());
  EXPECT_EQ(keys_granted_to(grants, "main"), 110u);
  EXPECT_EQ(keys_granted_to(grants, "region"), 96u);
  EXPECT_EQ(keys_granted_to(grants, "wbutton"), 96u);
  std::size_t shared = 0;
  for (const auto& [key, entries] : grants.allowed) {
    // Only the engine's own address: "localhost" may name another listener (::1).
    ASSERT_TRUE(entries.size() == 3 || entries.size() == 6) << key;
    if (entries.size() == 6) ++shared;
    // Walks the entries one grant at a time. `add_entries` puts the local entry first and then one
    // per remote pattern, so a grant with two patterns adds three entries, and a key given by two
    // grants has six.
    for (std::size_t i = 0; i < entries.size(); i += 3) {
      EXPECT_FALSE(entries[i].remote) << key << ": the local context comes first";
      EXPECT_EQ(entries[i + 1].remote->text(), "http://127.0.0.1:7878/") << key;
      EXPECT_EQ(entries[i + 2].remote->text(), "http://127.0.0.1:7878/*") << key;
    }
  }
  EXPECT_EQ(shared, 92u) << "the core default commands are granted to both groups";
  for (std::string_view key :
       {"plugin:app|version", "plugin:app|toolkit_version", "plugin:event|listen",
        "plugin:webview|internal_toggle_devtools", "plugin:window|internal_toggle_maximize",
        "plugin:resources|close", "plugin:tray|set_visible", "plugin:menu|popup"})
    EXPECT_EQ(grants.allowed.find(key)->second.size(), 6u) << key;
  // Three entries mean that a single grant gives the key, so these are not shared by both groups
  // of windows.
  for (std::string_view key : {"restart_app", "plugin:log|log", "plugin:process|exit",
                               "plugin:shell|execute", "plugin:updater|download_and_install",
                               "plugin:window|close", "plugin:window|start_dragging"})
    EXPECT_EQ(grants.allowed.find(key)->second.size(), 3u) << key;
  // No grant reaches these keys, so `check_invocation` finds no entry for them and refuses.
  for (std::string_view key : {"plugin:shell|open", "plugin:app|app_hide", "plugin:window|create",
                               "plugin:global-shortcut|register", "plugin:webview|print"})
    EXPECT_FALSE(grants.allowed.contains(key)) << key;
}

TEST(LoadPermissionTables, RefusesDataThatNamesWhatDoesNotExist) {
  // The default set of "log" both allows and denies its one command, which the last part of this
  // test uses.
  const std::string_view manifests = R"({"manifests": [
      {"name": "__app-acl__", "commands": ["restart_app"]},
      {"name": "log", "commands": ["log"], "default": ["allow-log", "deny-log"]}]})";
  // An unprefixed reference is looked up in the application's manifest, which here knows only
  // restart_app and has no default set. The last case lists no permissions, so its error can only
  // come from reading the grant's scope.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"grants": [{"windows": ["main"], "permissions": ["allow-exit"]}]})",
       "unknown permission allow-exit"},
      {R"({"grants": [{"windows": ["main"], "permissions": ["process:default"]}]})",
       "unknown manifest in process:default"},
      {R"({"grants": [{"windows": ["main"], "permissions": ["default"]}]})",
       "unknown permission default"},
      {R"({"grants": [{"windows": ["main"], "remote": ["http://h/:id"], "permissions": []}]})",
       "unsupported URL pattern syntax in http://h/:id"},
  };
  for (const auto& [grants, expected] : cases) {
    std::string error;
    EXPECT_FALSE(load_permission_tables(manifests, grants, &error)) << grants;
    // The text names the reference as the grant spells it, "process:default" and not just
    // "process".
    EXPECT_EQ(error, expected);
  }
  std::string error;
  const auto tables = load_permission_tables(
      manifests,
      R"({"grants": [{"windows": ["main"], "local": true, "permissions": ["log:default", "allow-restart-app"]}]})",
      &error);
  ASSERT_TRUE(tables) << error;
  EXPECT_TRUE(tables->grants.allowed.contains("restart_app"));
  EXPECT_TRUE(tables->grants.allowed.contains("plugin:log|log"));
  // Loading keeps the key on both sides and does not weigh one against the other; the denial takes
  // effect in `check_invocation`, which looks at denied keys first.
  EXPECT_TRUE(tables->grants.denied.contains("plugin:log|log"));
}

TEST(CommandKey, NamesBuiltInGroupsWithoutCore) {
  EXPECT_EQ(command_key("__app-acl__", "restart_app"), "restart_app");
  EXPECT_EQ(command_key("core:window", "close"), "plugin:window|close");
  // "updater" has no "core:" prefix to lose, so the whole manifest name becomes the group.
  EXPECT_EQ(command_key("updater", "download_and_install"), "plugin:updater|download_and_install");
}

}  // namespace
}  // namespace orvia::permissions
