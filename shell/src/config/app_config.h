// The packaged configuration: everything the program is started with, built once from
// constants on the context thread and read-only afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "core/semver.h"
#include "config/default_icon.h"

namespace orvia::config {

struct Identity {
  std::string product_name;
  std::string version;
  std::string identifier;
};

struct WindowConfig {
  std::string label;
  bool create = true;
  std::string url;  // a page of the program's own asset store
  std::string title;
  int width = 0, height = 0;
  int min_width = 0, min_height = 0;
  // Off: files dropped onto the window reach the page's own drop handling.
  bool drag_drop_enabled = false;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool fullscreen = false, maximized = false, center = false;
  bool visible = true, decorations = true, focus = true;
  bool always_on_top = false, skip_taskbar = false;
};

struct BuildConfig {
  std::filesystem::path frontend_dist;  // relative to the shell's configuration folder
  std::string dev_url;                  // only ever used by a development-only build
};

struct Packaging {
  std::vector<std::string> icons;
  std::vector<std::string> external_bin;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string description;
  std::string crate_name;
};

struct AppContext {
  Identity identity;
  WindowConfig main_window;
  BuildConfig build;
  Packaging packaging;
  nlohmann::json updater;  // {"endpoints": [...], "pubkey": "...", "windows": {"installMode": ...}}
  PackageInfo package;
  const Icon* default_window_icon = nullptr;
};

// Builds the context; fails only when one of its constant texts does not parse.
Result<AppContext> build_app_context();
Result<AppContext> app_context();

}  // namespace orvia::config
