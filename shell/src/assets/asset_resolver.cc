/*
 * Turns a request path into the asset to serve. The path is percent-decoded and normalised into a
 * key, then candidate keys are looked up in the store until one yields a body, with the entry page
 * as the last resort. The MIME type comes from the key that matched, not from the requested path,
 * so "/docs" answered by "/docs.html" is sent as HTML.
 */
#include "assets/asset_resolver.h"

#include <array>
#include <utility>

#include "log/log.h"

namespace orvia::assets {
namespace {

constexpr std::string_view kEntryPage = "/index.html";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: in "/%" the sign is at index 1 and 1 + 2 is not below
    // 2, so it is copied.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        // Skips the two digits. Decoded output is not scanned again, so "%252F" ends as "%2F", not
        // "/".
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::optional<ServedAsset> serve_key(const AssetStore& store, std::string key) {
  std::optional<std::string> body = store.get(key);
  if (!body) return std::nullopt;
  std::string mime(mime_type_for(key));
  return ServedAsset{std::move(key), std::move(mime), std::move(*body)};
}

}  // namespace

std::string request_path_to_key(std::string_view path) {
  // Decoding comes first so that encoded slashes collapse too: "/%2Fassets%2fx.js" becomes
  // "//assets/x.js", then "/assets/x.js".
  const std::string decoded = percent_decode(path);
  std::string key;
  key.reserve(decoded.size() + 1);
  for (char c : decoded) {
    if (c == '/' || c == '\\') {
      if (key.empty() || key.back() != '/') key.push_back('/');
    } else {
      if (key.empty()) key.push_back('/');
      key.push_back(c);
    }
  }
  if (key.size() > 1 && key.back() == '/') key.pop_back();
  if (key.empty() || key == "/") return std::string(kEntryPage);
  return key;
}

std::optional<ServedAsset> resolve_asset(const AssetStore& store, std::string_view request_path) {
  const std::string key = request_path_to_key(request_path);
  // A candidate whose stream does not decode is passed over just like a missing one.
  for (std::string candidate : {key, key + ".html", key + "/index.html"}) {
    if (auto served = serve_key(store, std::move(candidate))) return served;
  }
  log::debug("asset " + key + " not found, serving index.html instead");
  return serve_key(store, std::string(kEntryPage));
}

std::optional<ServedAsset> serve_embedded(std::string_view request_path) {
  // Built once, on the first call; later calls share it.
  static const AssetStore store(embedded_asset_table());
  return resolve_asset(store, request_path);
}

std::string_view mime_type_for(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain"},
  }};
  const std::size_t slash = key.rfind('/');
  const std::size_t dot = key.rfind('.');
  // A dot before the last slash belongs to a folder: "/v1.2/LICENSE" has its dot at 3 and slash at
  // 5.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return "application/octet-stream";
  std::string extension(key.substr(dot));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const auto& [ext, type] : kTypes) {
    if (extension == ext) return type;
  }
  return "application/octet-stream";
}

}  // namespace orvia::assets
