/*
 * Finds the scripts written directly into a page and turns a script's bytes into the quoted source
 * a content security policy takes. The views from inline_scripts point into the caller's `html`,
 * which must outlive them. They keep whitespace and line breaks as they stand, because the hash
 * has to cover exactly the text a browser hashes.
 */
#include "script_hashes.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <regex>

namespace orvia::tools {
namespace {

// Position of `needle` in `haystack` from `from` on, ignoring ASCII case.
std::size_t find_ignoring_case(std::string_view haystack, std::string_view needle,
                               std::size_t from) {
  const auto it = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(),
                              needle.begin(), needle.end(), [](char a, char b) {
                                // tolower is undefined for negative values, which a plain char may
                                // hold for non-ASCII bytes.
                                return std::tolower(static_cast<unsigned char>(a)) ==
                                       std::tolower(static_cast<unsigned char>(b));
                              });
  return it == haystack.end() ? std::string_view::npos
                              : static_cast<std::size_t>(it - haystack.begin());
}

bool has_src_attribute(std::string_view start_tag) {
  // The start or whitespace before `src` keeps `data-src` from matching; what follows it admits
  // `src=`, `src =` and a bare `src`.
  static const std::regex kSrc(R"((^|\s)src\s*(=|\s|$))", std::regex::icase);
  const std::string tag(start_tag);
  return std::regex_search(tag, kSrc);
}

}  // namespace

std::vector<std::string_view> inline_scripts(std::string_view html) {
  std::vector<std::string_view> scripts;
  std::size_t pos = 0;
  while ((pos = find_ignoring_case(html, "<script", pos)) != std::string_view::npos) {
    const std::size_t name_end = pos + 7;
    // "<scripts>" or "<script-x>" are other elements.
    if (name_end < html.size() && !std::isspace(static_cast<unsigned char>(html[name_end])) &&
        html[name_end] != '>' && html[name_end] != '/') {
      pos = name_end;
      continue;
    }
    const std::size_t tag_end = html.find('>', name_end);
    if (tag_end == std::string_view::npos) break;
    const std::size_t close = find_ignoring_case(html, "</script", tag_end + 1);
    if (close == std::string_view::npos) break;
    const std::string_view attributes = html.substr(name_end, tag_end - name_end);
    const std::string_view body = html.substr(tag_end + 1, close - tag_end - 1);
    if (!has_src_attribute(attributes) && !body.empty()) scripts.push_back(body);
    // Resumes behind "</script", 8 characters. For "<script>a()</script>" name_end and tag_end are
    // 7, close is 11, the body is the 3 characters from 8, and the search goes on at 19.
    pos = close + 8;
  }
  return scripts;
}

std::string csp_source_hash(std::string_view script) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(script.data()), script.size());
  // The length includes the terminating zero, which the std::string below relies on.
  char encoded[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(encoded, sizeof encoded, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(encoded) + "'";
}

}  // namespace orvia::tools
