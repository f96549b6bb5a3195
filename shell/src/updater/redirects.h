// Which redirects a release request follows and with which headers: at most five, only to
// https:// addresses, and the Authorization header is dropped for good once a hop leaves the
// first address's scheme, host and port, so that a token never reaches another host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "updater/release_feed.h"

namespace orvia::updater {

inline constexpr int kMaxRedirects = 5;

// True for the header that carries the token, in any case.
bool is_authorization(std::string_view name);

// Scheme, host (lower case) and port (443 when none is written) of an absolute address.
struct Origin {
  std::string scheme, host;
  int port = 0;
  bool operator==(const Origin&) const = default;
};
std::optional<Origin> origin_of(std::string_view url);

// `headers` for a request of the channel at `endpoint` to `url`: the Authorization header
// only when `url` is on the endpoint's own origin, so that neither a manifest nor the host a
// redirect led its request to can name another host that receives the token.
Headers for_release_host(const Headers& headers, std::string_view url, std::string_view endpoint);

class RedirectChain {
 public:
  RedirectChain(std::string url, Headers headers);
  const std::string& url() const { return url_; }
  const Headers& headers() const { return headers_; }
  // Moves on to `location`, an absolute address. Fails with "too many redirects" or
  // "redirected to an address that is not HTTPS".
  Status follow(const std::string& location);

 private:
  std::optional<Origin> first_;
  std::string url_;
  Headers headers_;
  int redirects_ = 0;
};

}  // namespace orvia::updater
