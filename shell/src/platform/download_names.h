// Where a download of a page is saved: under the name it suggests, reduced to a plain file
// name, inside the user's download folder and never outside it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace orvia::platform {

// The last path component of `suggested` without control characters and without leading
// dots or spaces; "download" when nothing is left.
std::string safe_download_name(std::string_view suggested);

// Whether a download may be saved: only from window `main` showing one of the program's own
// pages or the confirmed engine's (`page`), and only of a resource of that page's own
// origin (`source`; an object URL counts by the origin it was made in). An iframe holding
// an untrusted report has an origin of its own and so cannot save files.
bool download_allowed(std::string_view window_label, std::string_view page, std::string_view source,
                      bool engine_confirmed);

// `folder`/`name`, or "name (1).ext", "name (2).ext", … when `exists` says it is taken.
std::filesystem::path unique_download_path(
    const std::filesystem::path& folder, const std::string& name,
    const std::function<bool(const std::filesystem::path&)>& exists);

}  // namespace orvia::platform
