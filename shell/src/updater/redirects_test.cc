/*
 * Checks how addresses are split into origins, and then the two users of that comparison: the
 * redirect chain and the single request to a release host. Both are given the same headers, with
 * Accept as the control that must survive when Authorization is dropped.
 */
#include "updater/redirects.h"

#include <gtest/gtest.h>

namespace orvia::updater {
namespace {

const Headers kHeaders = {{"Accept", "application/octet-stream"}, {"Authorization", "Bearer t"}};

TEST(Origin, ReadsSchemeHostAndPort) {
  struct Case {
    const char* url;
    std::optional<Origin> origin;
  };
  // The "?" ends the authority even without a "/", and the colon in "user:pw@" is not taken for a
  // port. A port that is not a number or an empty host gives no origin at all.
  const std::vector<Case> cases = {
      {"https://Releases.Example/a/b", Origin{"https", "releases.example", 443}},
      {"https://releases.example:8443?x", Origin{"https", "releases.example", 8443}},
      {"https://user:pw@releases.example/", Origin{"https", "releases.example", 443}},
      {"https://[::1]:9000/p", Origin{"https", "[::1]", 9000}},
      {"HTTP://releases.example/", Origin{"http", "releases.example", 80}},
      {"https://releases.example:x/", std::nullopt},
      {"https:///path", std::nullopt},
      {"releases.example/path", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(origin_of(c.url), c.origin) << c.url;
}

TEST(RedirectChain, KeepsAuthorizationOnlyOnTheFirstOrigin) {
  struct Case {
    const char* name;
    std::vector<std::string> hops;
    bool authorization;
  };
  // Hops are compared with the first address, not the previous one. In "away and back" the last
  // hop matches it again, but the header went at the first hop and stays gone.
  const std::vector<Case> cases = {
      {"same origin", {"https://releases.example/other"}, true},
      {"same origin, port written", {"https://releases.example:443/x"}, true},
      {"another host", {"https://cdn.example/p"}, false},
      {"another port", {"https://releases.example:8443/p"}, false},
      {"away and back", {"https://cdn.example/p", "https://releases.example/p"}, false},
  };
  for (const auto& c : cases) {
    RedirectChain chain("https://releases.example/p", kHeaders);
    for (const auto& hop : c.hops) ASSERT_TRUE(chain.follow(hop)) << c.name;
    EXPECT_EQ(chain.url(), c.hops.back()) << c.name;
    EXPECT_EQ(chain.headers().contains("Authorization"), c.authorization) << c.name;
    EXPECT_TRUE(chain.headers().contains("Accept")) << c.name;
  }
}

TEST(ForReleaseHost, TheTokenGoesOnlyToTheEndpointsOrigin) {
  struct Case {
    const char* url;
    bool authorization;
  };
  // Hosts must match whole, so one that merely begins with the endpoint's name is foreign. In the
  // address with "@", the part before it is user information and the host is what follows.
  const std::vector<Case> cases = {
      {"https://releases.example/orvia-0.4.0.tar.gz", true},
      {"https://RELEASES.example:443/p", true},
      {"https://cdn.example/orvia-0.4.0.tar.gz", false},
      {"https://releases.example:8443/p", false},
      {"https://releases.example.evil.example/p", false},
      {"https://releases.example@evil.example/p", false},
      {"not an address", false},
  };
  for (const auto& c : cases) {
    const Headers sent =
        for_release_host(kHeaders, c.url, "https://releases.example/main/latest.json");
    EXPECT_EQ(sent.contains("Authorization"), c.authorization) << c.url;
    EXPECT_EQ(sent.at("Accept"), "application/octet-stream") << c.url;
  }
}

TEST(RedirectChain, Refusals) {
  RedirectChain plain("https://releases.example/p", kHeaders);
  // The host is the same, but the scheme alone is enough to refuse the hop.
  EXPECT_EQ(plain.follow("http://releases.example/p").error(),
            "redirected to an address that is not HTTPS");

  RedirectChain many("https://releases.example/p", kHeaders);
  // Five hops are allowed, so the loop uses them all and the sixth must fail, even on the same
  // origin.
  for (int i = 0; i < kMaxRedirects; ++i) ASSERT_TRUE(many.follow("https://releases.example/n"));
  EXPECT_EQ(many.follow("https://releases.example/n").error(), "too many redirects");
}

}  // namespace
}  // namespace orvia::updater
