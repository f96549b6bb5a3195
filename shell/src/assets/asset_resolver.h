// Answers requests for the program's own pages (scheme `orvia`, host `app`) from the
// embedded asset store. Every path of the single-page application that names no file is
// answered with "index.html", so the page's own routing decides what to show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "assets/asset_store.h"

namespace orvia::assets {

struct ServedAsset {
  std::string path;  // the key that was served, e.g. "/index.html"
  std::string mime_type;
  std::string body;
};

// Resolves a request path of the program's own scheme (e.g. "/", "/index.html",
// "/assets/x.js", percent-encoded allowed) against the embedded store; nullopt when not found.
std::optional<ServedAsset> serve_embedded(std::string_view request_path);

// The same resolution against any store: the key itself, then with ".html", then with
// "/index.html", then "/index.html" (with a Debug record), else nullopt.
std::optional<ServedAsset> resolve_asset(const AssetStore& store, std::string_view request_path);

// Percent-decodes `path` and puts it into key form: one leading "/", single "/" between
// folders, no trailing "/". The empty path and "/" become "/index.html".
std::string request_path_to_key(std::string_view path);

// The Content-Type for a key, by its extension; "application/octet-stream" when unknown.
std::string_view mime_type_for(std::string_view key);

}  // namespace orvia::assets
