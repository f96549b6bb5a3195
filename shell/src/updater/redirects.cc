/*
 * Reduces addresses to an Origin and uses its equality to decide whether the Authorization header
 * may go along. for_release_host decides for a single request and works on a copy of the headers.
 * RedirectChain carries the decision from hop to hop by changing its own headers, so a header once
 * dropped does not return.
 */
#include "updater/redirects.h"

#include <charconv>

#include "core/ascii.h"
#include "updater/release_check.h"

namespace orvia::updater {

bool is_authorization(std::string_view name) { return ascii_lower(name) == "authorization"; }

std::optional<Origin> origin_of(std::string_view url) {
  const auto colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  Origin origin{ascii_lower(url.substr(0, colon)), "", 0};
  std::string_view authority = url.substr(colon + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view port;
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    origin.host = ascii_lower(authority.substr(0, close + 1));
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return std::nullopt;
      port = authority.substr(close + 2);
    }
  } else {
    const auto port_at = authority.rfind(':');
    origin.host = ascii_lower(authority.substr(0, port_at));
    if (port_at != std::string_view::npos) port = authority.substr(port_at + 1);
  }
  if (origin.host.empty()) return std::nullopt;
  if (port.empty()) {
    origin.port = origin.scheme == "https" ? 443 : origin.scheme == "http" ? 80 : 0;
  } else {
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), origin.port);
    if (ec != std::errc() || end != port.data() + port.size()) return std::nullopt;
  }
  return origin;
}

namespace {

void drop_authorization(Headers& headers) {
  std::erase_if(headers, [](const auto& header) { return is_authorization(header.first); });
}

}  // namespace

Headers for_release_host(const Headers& headers, std::string_view url, std::string_view endpoint) {
  Headers out = headers;
  const auto to = origin_of(url), home = origin_of(endpoint);
  // An address that cannot be read counts as foreign; without the first two checks, two unreadable
  // ones would be dereferenced.
  if (!to || !home || *to != *home) drop_authorization(out);
  return out;
}

// first_ is declared before url_, so origin_of reads `url` before it is moved from.
RedirectChain::RedirectChain(std::string url, Headers headers)
    : first_(origin_of(url)), url_(std::move(url)), headers_(std::move(headers)) {}

Status RedirectChain::follow(const std::string& location) {
  // Counted before the address is looked at, so a refused hop uses up one of the five too.
  if (++redirects_ > kMaxRedirects) return Error{"too many redirects"};
  const auto next = origin_of(location);
  if (!is_https(location) || !next || next->scheme != "https")
    return Error{"redirected to an address that is not HTTPS"};
  if (!first_ || *next != *first_) drop_authorization(headers_);
  url_ = location;
  return {};
}

}  // namespace orvia::updater
