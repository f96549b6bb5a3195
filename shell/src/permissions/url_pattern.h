// The small part of URL matching that the permission tables need: URL patterns made of
// literal text and "*" wildcards (such as "http://127.0.0.1:7878/*"), and glob patterns of
// window labels.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvia::permissions {

// The parts of an absolute URL that patterns look at. Scheme and host are in lower case;
// a port that is the scheme's default is dropped, as URL serialisation does.
struct UrlParts {
  std::string scheme;
  std::string host;
  std::string port;
  std::string path;
};

// Splits an absolute "scheme://authority/path?query#fragment" address; nothing when it
// has no scheme or no authority (a "data:" address, for example).
std::optional<UrlParts> split_url(std::string_view url);

// True when both addresses have the same origin (scheme, host and port); an address
// without an authority (such as "data:") only matches itself, its fragment aside.
bool same_origin(std::string_view a, std::string_view b);

// A URL pattern of the URL Pattern standard restricted to literals and "*" (which matches
// any run of characters, "/" included) in scheme, host, port and path. Parts that the
// pattern does not give (user name, password, query, fragment) match anything, so
// "http://localhost:7878/" also matches "http://localhost:7878/?desktop=1".
class UrlPattern {
 public:
  // Nothing, with `error` set, for a pattern that is malformed or uses syntax beyond
  // literals and "*" (named groups, regular expressions, optional parts).
  static std::optional<UrlPattern> parse(std::string_view pattern, std::string* error);

  bool matches(std::string_view url) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  UrlParts parts_;  // each part a wildcard pattern
};

// Glob match of a whole label: "*" matches any run of characters, "?" any one character.
bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace orvia::permissions
