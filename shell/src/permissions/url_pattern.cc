#include "permissions/url_pattern.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/ascii.h"

namespace orvia::permissions {
namespace {

bool is_special(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
}

std::string_view default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return "80";
  if (scheme == "https" || scheme == "wss") return "443";
  if (scheme == "ftp") return "21";
  return {};
}

bool valid_scheme(std::string_view scheme, bool allow_star) {
  if (scheme.empty()) return false;
  if (allow_star && scheme == "*") return true;
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
  return std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
}

// Wildcard match of the whole text; `any_one` also lets "?" stand for one character.
bool wildcard_match(std::string_view pattern, std::string_view text, bool any_one) {
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == text[t] || (any_one && pattern[p] == '?'))) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Splits into parts without normalising; `for_pattern` keeps "*" in scheme and port.
std::optional<UrlParts> split(std::string_view url, bool for_pattern) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  UrlParts parts;
  parts.scheme = ascii_lower(url.substr(0, colon));
  if (!valid_scheme(parts.scheme, for_pattern)) return std::nullopt;
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);

  // The authority ends at the path, query or fragment; special schemes also end it at "\".
  const bool special = is_special(parts.scheme);
  const std::size_t authority_end = rest.find_first_of(special ? "/?#\\" : "/?#");
  std::string_view authority = rest.substr(0, authority_end);
  rest = authority_end == std::string_view::npos ? std::string_view{} : rest.substr(authority_end);
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);

  std::string_view host = authority;
  std::string_view port;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      port = after.substr(1);
    }
  } else if (const std::size_t port_colon = authority.rfind(':');
             port_colon != std::string_view::npos) {
    host = authority.substr(0, port_colon);
    port = authority.substr(port_colon + 1);
  }
  if (host.empty()) return std::nullopt;
  const bool port_is_star = for_pattern && port == "*";
  if (!port_is_star &&
      !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  parts.host = ascii_lower(host);
  parts.port = std::string(port);
  if (!port_is_star && parts.port == default_port(parts.scheme)) parts.port.clear();

  const std::size_t path_end = rest.find_first_of("?#");
  std::string path(rest.substr(0, path_end));
  if (special) std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() && special) path = "/";
  parts.path = std::move(path);
  return parts;
}

}  // namespace

std::optional<UrlParts> split_url(std::string_view url) { return split(url, false); }

namespace {

std::string origin_of(std::string_view address) {
  if (const auto parts = split_url(address))
    return parts->scheme + "://" + parts->host + (parts->port.empty() ? "" : ":" + parts->port);
  return std::string(address.substr(0, address.find('#')));
}

}  // namespace

bool same_origin(std::string_view a, std::string_view b) { return origin_of(a) == origin_of(b); }

std::optional<UrlPattern> UrlPattern::parse(std::string_view pattern, std::string* error) {
  auto parts = split(pattern, true);
  if (!parts) {
    *error = "malformed URL pattern " + std::string(pattern);
    return std::nullopt;
  }
  // Characters with a meaning in URL patterns that this matcher does not implement
  // (groups, regular expressions, modifiers, named parts).
  if (pattern.find_first_of("(){}+?#\\") != std::string_view::npos ||
      parts->path.find(':') != std::string::npos) {
    *error = "unsupported URL pattern syntax in " + std::string(pattern);
    return std::nullopt;
  }
  UrlPattern result;
  result.text_ = std::string(pattern);
  result.parts_ = std::move(*parts);
  return result;
}

bool UrlPattern::matches(std::string_view url) const {
  const auto target = split_url(url);
  if (!target) return false;
  return wildcard_match(parts_.scheme, target->scheme, false) &&
         wildcard_match(parts_.host, target->host, false) &&
         wildcard_match(parts_.port, target->port, false) &&
         wildcard_match(parts_.path, target->path, false);
}

bool glob_match(std::string_view pattern, std::string_view text) {
  return wildcard_match(pattern, text, true);
}

}  // namespace orvia::permissions
