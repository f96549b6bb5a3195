// The permission tables the program is built with: the manifests (which permissions exist)
// and the resolved grants (which command key a window may invoke from which page).
//
// The data are the JSON files in shell/config/permissions/, compiled into the program at
// build time; they are parsed and resolved once and never change at run time.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "permissions/url_pattern.h"

namespace orvia::permissions {

// The application's own manifest; its permissions are named without a manifest prefix.
inline constexpr std::string_view kAppManifest = "__app-acl__";

struct Permission {
  std::string identifier;          // "allow-restart-app"
  std::vector<std::string> allow;  // command names
  std::vector<std::string> deny;
};

struct PermissionSet {
  std::string identifier;  // "default"
  // Permissions of the same manifest, or "<manifest>:<set>" of another one.
  std::vector<std::string> permissions;
};

// Permissions follow the naming rule: each command has "allow-" and "deny-" followed by
// its name with "_" replaced by "-", and nothing else.
struct Manifest {
  std::string name;
  std::vector<std::string> commands;
  std::map<std::string, Permission, std::less<>> permissions;
  std::optional<PermissionSet> default_set;
};

// One way a command key is let through: from the program's own pages (`remote` empty) or
// from pages whose address matches `remote`, in windows whose label matches one of `windows`.
struct GrantEntry {
  std::optional<UrlPattern> remote;
  std::vector<std::string> windows;
};

struct ResolvedGrants {
  std::map<std::string, std::vector<GrantEntry>, std::less<>> allowed;
  std::set<std::string, std::less<>> denied;  // refused from every window and page
};

struct PermissionTables {
  std::vector<Manifest> manifests;  // in the order of the data
  ResolvedGrants grants;
};

// "allow-update-pref-set" for ("allow-", "update_pref_set").
std::string permission_identifier(std::string_view prefix, std::string_view command);

// "restart_app" for the application's manifest, "plugin:window|close" for ("core:window",
// "close"), "plugin:log|log" for ("log", "log").
std::string command_key(std::string_view manifest, std::string_view command);

// Parses both documents and resolves the grants. Nothing, with `error` set, when the data
// are malformed or name a manifest, set or permission that does not exist.
std::optional<PermissionTables> load_permission_tables(std::string_view manifests_json,
                                                       std::string_view grants_json,
                                                       std::string* error);

// The tables compiled into the program. Should their data not load (a build fault), the
// error is logged and every invocation is refused.
const PermissionTables& packaged_permission_tables();

}  // namespace orvia::permissions
