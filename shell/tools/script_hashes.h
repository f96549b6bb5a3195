// Content-security-policy source hashes of the inline scripts of an HTML page, as the
// asset-table generator records them beside the embedded files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvia::tools {

// The text of every <script> element of `html` that has no `src` attribute and is not
// empty, in document order.
std::vector<std::string_view> inline_scripts(std::string_view html);

// "'sha256-" + Base64 (standard, padded) of the SHA-256 of `script` + "'".
std::string csp_source_hash(std::string_view script);

}  // namespace orvia::tools
