/*
 * Turns two JSON documents into the tables that permission checks read. Manifests come first and
 * give each command an allow and a deny permission; a Resolver then expands the references of each
 * grant to command keys. An allowed key gets one entry per page context of the grant, while denied
 * keys go into one set without window or page. Bad data is reported by throwing, which
 * `load_permission_tables` turns into an empty result and a message.
 */
#include "permissions/permission_tables.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "log/log.h"
#include "permissions/permission_data.h"

namespace orvia::permissions {
namespace {

using nlohmann::json;

constexpr std::string_view kAllow = "allow-";
constexpr std::string_view kDeny = "deny-";
// Contexts and windows of one grant, shared by every key it resolves to.
struct GrantScope {
  bool local = false;
  std::vector<UrlPattern> remote;
  std::vector<std::string> windows;
};

std::vector<std::string> string_list(const json& value, std::string_view what) {
  if (!value.is_array()) throw std::runtime_error(std::string(what) + " is not a list");
  std::vector<std::string> out;
  // `get` throws for an item that is not a string, so a list is taken whole or not at all.
  for (const json& item : value) out.push_back(item.get<std::string>());
  return out;
}

Manifest read_manifest(const json& data) {
  Manifest manifest;
  manifest.name = data.at("name").get<std::string>();
  manifest.commands = string_list(data.at("commands"), manifest.name + " commands");
  for (const std::string& command : manifest.commands) {
    // "restart_app" yields "allow-restart-app", which allows it, and "deny-restart-app", which
    // denies it. Both hold the command name as written, since the identifier has lost its
    // underscores.
    for (std::string_view prefix : {kAllow, kDeny}) {
      Permission permission;
      permission.identifier = permission_identifier(prefix, command);
      (prefix == kAllow ? permission.allow : permission.deny).push_back(command);
      // `emplace` keeps the first entry, so a command listed twice adds nothing. The key is copied
      // before the permission is moved from.
      manifest.permissions.emplace(permission.identifier, std::move(permission));
    }
  }
  // No "default" leaves the set absent, which differs from an empty list: a reference to an absent
  // set is an unknown permission, one to an empty set resolves to nothing.
  if (data.contains("default"))
    manifest.default_set =
        PermissionSet{"default", string_list(data.at("default"), manifest.name + " default")};
  return manifest;
}

// Resolves permission references ("allow-x", "log:default", "core:window:allow-close")
// to allowed and denied command keys.
class Resolver {
 public:
  // Keeps a reference, so the manifests must outlive the resolver.
  explicit Resolver(const std::vector<Manifest>& manifests) : manifests_(manifests) {}

  void resolve(std::string_view reference, std::string_view context_manifest,
               std::set<std::string>& allowed, std::set<std::string>& denied, int depth = 0) const {
    // Ends sets that refer to each other in a circle. Depths 0 to 8 are allowed; the next one
    // fails the whole load.
    if (depth > 8)
      throw std::runtime_error("permission sets nest too deep at " + std::string(reference));
    std::string_view manifest_name = context_manifest;
    std::string_view identifier = reference;
    // The last colon divides, because manifest names can contain one: "core:window:allow-close" is
    // "allow-close" in "core:window". Without a colon the reference belongs to the context
    // manifest.
    if (const std::size_t colon = reference.rfind(':'); colon != std::string_view::npos) {
      manifest_name = reference.substr(0, colon);
      identifier = reference.substr(colon + 1);
    }
    const Manifest& manifest = find(manifest_name, reference);
    // Members are resolved with this manifest as context, so a bare "allow-close" in the default
    // set of "core:window" is looked up there and not in the application's manifest.
    if (manifest.default_set && identifier == manifest.default_set->identifier) {
      for (const std::string& member : manifest.default_set->permissions)
        resolve(member, manifest.name, allowed, denied, depth + 1);
      return;
    }
    const auto permission = manifest.permissions.find(identifier);
    if (permission == manifest.permissions.end())
      throw std::runtime_error("unknown permission " + std::string(reference));
    for (const std::string& command : permission->second.allow)
      allowed.insert(command_key(manifest.name, command));
    for (const std::string& command : permission->second.deny)
      denied.insert(command_key(manifest.name, command));
  }

 private:
  const Manifest& find(std::string_view name, std::string_view reference) const {
    const auto it = std::find_if(manifests_.begin(), manifests_.end(),
                                 [&](const Manifest& m) { return m.name == name; });
    if (it == manifests_.end())
      throw std::runtime_error("unknown manifest in " + std::string(reference));
    return *it;
  }

  const std::vector<Manifest>& manifests_;
};

GrantScope read_scope(const json& grant) {
  GrantScope scope;
  // Both contexts are optional: a missing "local" is false and a missing "remote" is an empty
  // list.
  scope.local = grant.value("local", false);
  scope.windows = string_list(grant.at("windows"), "windows");
  for (const std::string& pattern : string_list(grant.value("remote", json::array()), "remote")) {
    std::string error;
    auto parsed = UrlPattern::parse(pattern, &error);
    if (!parsed) throw std::runtime_error(error);
    scope.remote.push_back(std::move(*parsed));
  }
  return scope;
}

void add_entries(ResolvedGrants& grants, const std::string& key, const GrantScope& scope) {
  // Creates the key even when the grant has neither context; its empty list then lets no caller
  // through. Entries are appended, so several grants can serve one key.
  auto& entries = grants.allowed[key];
  if (scope.local) entries.push_back({std::nullopt, scope.windows});
  for (const UrlPattern& pattern : scope.remote) entries.push_back({pattern, scope.windows});
}

}  // namespace

std::string permission_identifier(std::string_view prefix, std::string_view command) {
  std::string identifier(prefix);
  for (char c : command) identifier.push_back(c == '_' ? '-' : c);
  return identifier;
}

std::string command_key(std::string_view manifest, std::string_view command) {
  if (manifest == kAppManifest) return std::string(command);
  std::string_view group = manifest;
  // Drops the five characters of "core:", so "core:window" becomes "window"; names without that
  // prefix stay whole.
  if (group.starts_with("core:")) group.remove_prefix(5);
  return "plugin:" + std::string(group) + "|" + std::string(command);
}

std::optional<PermissionTables> load_permission_tables(std::string_view manifests_json,
                                                       std::string_view grants_json,
                                                       std::string* error) {
  // `error` is written only on failure and must point to a string then. Errors of the JSON
  // library, such as malformed text or a missing key, arrive by the same path as those thrown
  // above.
  try {
    PermissionTables tables;
    const json manifests_document = json::parse(manifests_json);
    const json grants_document = json::parse(grants_json);
    for (const json& manifest : manifests_document.at("manifests"))
      tables.manifests.push_back(read_manifest(manifest));
    // Made after all manifests are read, since a set may name a manifest that comes later in the
    // data.
    const Resolver resolver(tables.manifests);
    for (const json& grant : grants_document.at("grants")) {
      const GrantScope scope = read_scope(grant);
      // Sets, so that a key reached through two references of one grant gets its entries once.
      std::set<std::string> allowed;
      std::set<std::string> denied;
      for (const std::string& reference : string_list(grant.at("permissions"), "permissions"))
        resolver.resolve(reference, kAppManifest, allowed, denied);
      for (const std::string& key : allowed) add_entries(tables.grants, key, scope);
      tables.grants.denied.insert(denied.begin(), denied.end());
    }
    return tables;
  } catch (const std::exception& e) {
    *error = e.what();
    return std::nullopt;
  }
}

const PermissionTables& packaged_permission_tables() {
  // The initializer of a local static runs once, even when several threads make the first call.
  static const PermissionTables tables = [] {
    std::string error;
    auto loaded = load_permission_tables(packaged_manifests_json(), packaged_grants_json(), &error);
    if (loaded) return std::move(*loaded);
    log::error("permission tables could not be loaded, every command is refused: " + error);
    // Empty tables hold no allowed key, so `check_invocation` finds nothing to let through.
    return PermissionTables{};
  }();
  return tables;
}

}  // namespace orvia::permissions
