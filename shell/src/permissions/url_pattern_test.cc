#include "permissions/url_pattern.h"

#include <gtest/gtest.h>

namespace orvia::permissions {
namespace {

UrlPattern pattern(std::string_view text) {
  std::string error;
  auto parsed = UrlPattern::parse(text, &error);
  EXPECT_TRUE(parsed) << text << ": " << error;
  return parsed ? *parsed : UrlPattern{};
}

TEST(UrlPattern, MatchesLiteralsAndWildcards) {
  struct Case {
    std::string_view pattern;
    std::string_view url;
    bool matches;
  };
  const Case cases[] = {
      {"http://127.0.0.1:7878/", "http://127.0.0.1:7878/", true},
      {"http://127.0.0.1:7878/", "http://127.0.0.1:7878", true},
      {"http://127.0.0.1:7878/", "http://127.0.0.1:7878/?desktop=1&v=" ORVIA_VERSION, true},
      {"http://127.0.0.1:7878/", "http://127.0.0.1:7878/#top", true},
      {"http://127.0.0.1:7878/", "HTTP://127.0.0.1:7878/", true},
      {"http://127.0.0.1:7878/", "http://127.0.0.1:7878/settings", false},
      {"http://127.0.0.1:7878/*", "http://127.0.0.1:7878/settings/sap?x=1", true},
      {"http://127.0.0.1:7878/*", "http://127.0.0.1:7878/", true},
      {"http://127.0.0.1:7878/*", "http://127.0.0.1:7879/", false},
      {"http://127.0.0.1:7878/*", "http://127.0.0.1/", false},
      {"http://127.0.0.1:7878/*", "https://127.0.0.1:7878/", false},
      {"http://127.0.0.1:7878/*", "http://127.0.0.2:7878/", false},
      {"http://127.0.0.1:7878/*", "http://127.0.0.1:7878@evil.example/", false},
      {"http://127.0.0.1:7878/*", "http://evil.example\\@127.0.0.1:7878/", false},
      {"http://127.0.0.1:7878/*", "http://evil.example/http://127.0.0.1:7878/", false},
      {"http://127.0.0.1:7878/*", "http://user@127.0.0.1:7878/", true},
      {"http://localhost:7878/*", "http://LOCALHOST:7878/x", true},
      {"http://localhost:7878/*", "http://localhost.evil.example:7878/x", false},
      {"http://localhost/*", "http://localhost:80/x", true},
      {"http://*:7878/*", "http://anything:7878/x", true},
      {"http://127.0.0.1:7878/*", "data:text/html,hello", false},
      {"http://127.0.0.1:7878/*", "not a url", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pattern(c.pattern).matches(c.url), c.matches) << c.pattern << " vs " << c.url;
}

TEST(UrlPattern, RefusesSyntaxItDoesNotImplement) {
  for (std::string_view text :
       {"http://127.0.0.1:7878/:id", "http://127.0.0.1:7878/(a|b)", "http://host/x?",
        "http://host/{a}", "http://host:port/", "127.0.0.1:7878/", "/relative/*"}) {
    std::string error;
    EXPECT_FALSE(UrlPattern::parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(SplitUrl, NormalisesSchemeHostAndDefaultPort) {
  const auto parts = split_url("HTTPS://Example.COM:443/a/b?q#f");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->scheme, "https");
  EXPECT_EQ(parts->host, "example.com");
  EXPECT_EQ(parts->port, "");
  EXPECT_EQ(parts->path, "/a/b");
  const auto v6 = split_url("http://[::1]:7878/x");
  ASSERT_TRUE(v6);
  EXPECT_EQ(v6->host, "[::1]");
  EXPECT_EQ(v6->port, "7878");
  EXPECT_FALSE(split_url("data:text/html;charset=utf-8,<p>x</p>"));
  EXPECT_FALSE(split_url("http://:7878/"));
}

TEST(GlobMatch, WholeLabel) {
  EXPECT_TRUE(glob_match("main", "main"));
  EXPECT_FALSE(glob_match("main", "main2"));
  EXPECT_FALSE(glob_match("main", "mai"));
  EXPECT_TRUE(glob_match("w*", "wbutton"));
  EXPECT_TRUE(glob_match("*", ""));
  EXPECT_TRUE(glob_match("re?ion", "region"));
  EXPECT_FALSE(glob_match("re?ion", "reion"));
}

TEST(SameOrigin, SchemeHostAndPortOrTheWholeAddressWithoutAnAuthority) {
  EXPECT_TRUE(same_origin("http://127.0.0.1:7878/?desktop=1", "http://127.0.0.1:7878/other#x"));
  EXPECT_TRUE(same_origin("orvia://app/index.html", "orvia://app/"));
  EXPECT_FALSE(same_origin("http://127.0.0.1:7878/", "http://127.0.0.1:7879/"));
  EXPECT_FALSE(same_origin("http://127.0.0.1:7878/", "data:text/html,x"));
  EXPECT_TRUE(same_origin("data:text/html,x", "data:text/html,x#top"));
  EXPECT_FALSE(same_origin("", "orvia://app/"));
}

}  // namespace
}  // namespace orvia::permissions
