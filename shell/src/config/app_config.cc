#include "config/app_config.h"

#include <algorithm>

// The release channel is a build setting (ORVIA_UPDATE_ENDPOINT, ORVIA_UPDATE_PUBKEY in
// shell/CMakeLists.txt). A build without it has no endpoint and no key: it does not update.
#if defined(ORVIA_UPDATE_ENDPOINT) && defined(ORVIA_UPDATE_PUBKEY)
#define ORVIA_RELEASE_ENDPOINT ORVIA_UPDATE_ENDPOINT
#define ORVIA_RELEASE_PUBKEY ORVIA_UPDATE_PUBKEY
#else
#define ORVIA_RELEASE_ENDPOINT ""
#define ORVIA_RELEASE_PUBKEY ""
#endif

namespace orvia::config {
namespace {

bool is_absolute_url(std::string_view text) {
  const auto colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  const auto scheme = text.substr(0, colon);
  const bool scheme_ok = std::all_of(scheme.begin(), scheme.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
  const auto rest = text.substr(colon + 3);
  return scheme_ok && !rest.empty() && rest.front() != '/';
}

// A page of the program's own pages: a relative path without scheme or parent steps.
bool is_app_page(std::string_view path) {
  return !path.empty() && path.find("://") == std::string_view::npos && path.front() != '/' &&
         path.find("..") == std::string_view::npos;
}

}  // namespace

Result<AppContext> build_app_context() {
  AppContext c;
  // The version is the project's (shell/CMakeLists.txt), so what the program reports, the engine
  // page's address and the updater's comparison all follow it.
  c.identity = {"orvia", ORVIA_VERSION, "dev.orvia"};

  WindowConfig& w = c.main_window;
  w.label = "main";
  w.url = "index.html";
  w.title = "orvia";
  w.width = 1280;
  w.height = 800;
  w.min_width = 960;
  w.min_height = 600;
  w.drag_drop_enabled = false;
  if (!is_app_page(w.url)) return Error{"invalid window url " + w.url};

  c.build.frontend_dist = "../dist";
  c.build.dev_url = "http://localhost:5174/";
  if (!is_absolute_url(c.build.dev_url)) return Error{"invalid development url " + c.build.dev_url};
  if (c.build.frontend_dist.empty()) return Error{"invalid frontend dist path"};

  c.packaging.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                       "icons/icon.icns", "icons/icon.ico"};
  c.packaging.external_bin = {"binaries/orvia", "binaries/tov", "binaries/opencode"};

  const std::string_view endpoint = ORVIA_RELEASE_ENDPOINT;
  c.updater = {
      {"endpoints",
       endpoint.empty() ? nlohmann::json::array() : nlohmann::json::array({std::string(endpoint)})},
      {"pubkey", ORVIA_RELEASE_PUBKEY},
      {"windows", {{"installMode", "passive"}}},
  };

  auto version = parse_semver(c.identity.version);
  if (!version) return Error{version.error()};
  c.package = {"orvia", version.value(), "ORVIA is your smart SAP Companion", "app"};

  c.default_window_icon = &default_window_icon();
  return c;
}

Result<AppContext> app_context() { return build_app_context(); }

}  // namespace orvia::config
