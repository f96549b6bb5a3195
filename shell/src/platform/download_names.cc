/*
 * Decides whether a page's download may be saved and under which path. safe_download_name reduces
 * the suggested name to a bare file name, and unique_download_path joins such a name to the folder
 * and numbers it while it is taken. The functions keep no state, and the check for existing files
 * is passed in, so they work without a real folder.
 */
#include "platform/download_names.h"

#include "bridge/bridge_script.h"
#include "bridge/command_bridge.h"
#include "permissions/acl_checker.h"
#include "permissions/url_pattern.h"

namespace orvia::platform {

std::string safe_download_name(std::string_view suggested) {
  const auto slash = suggested.find_last_of("/\\");
  if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);
  std::string name;
  // The cast matters for UTF-8: where char is signed, bytes from 0x80 up would be negative and be
  // dropped as control characters.
  for (const char c : suggested)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) name += c;
  // Runs after the control characters are gone, so none of them can shield a leading dot:
  // "../../.bashrc" is first cut to ".bashrc", then to "bashrc".
  const auto start = name.find_first_not_of(". ");
  name = start == std::string::npos ? "" : name.substr(start);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? "download" : name;
}

std::filesystem::path unique_download_path(
    const std::filesystem::path& folder, const std::string& name,
    const std::function<bool(const std::filesystem::path&)>& exists) {
  std::filesystem::path candidate = folder / name;
  // Only the last dot counts: "a.tar.gz" becomes "a.tar (1).gz". A name whose only dot comes first
  // has no extension.
  const auto dot = name.find_last_of('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
  for (int n = 1; exists(candidate) && n < 10000; ++n)
    candidate = folder / (stem + " (" + std::to_string(n) + ")" + extension);
  return candidate;
}

bool download_allowed(std::string_view window_label, std::string_view page, std::string_view source,
                      bool engine_confirmed) {
  if (window_label != "main") return false;
  const bool trusted_page = permissions::is_own_page_address(page) ||
                            (bridge::is_engine_address(page) && engine_confirmed);
  if (!trusted_page) return false;
  // An object URL carries its origin after "blob:". "blob:null/0f1e" leaves "null/0f1e", which has
  // none of the schemes below and is refused.
  if (source.starts_with("blob:")) source.remove_prefix(5);
  return (source.starts_with("orvia:") || source.starts_with("http:") ||
          source.starts_with("https:")) &&
         permissions::same_origin(source, page);
}

}  // namespace orvia::platform
