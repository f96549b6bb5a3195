/*
 * Runs check_for_update against a fake feed that returns a canned answer and records the request.
 * The cases cover a newer release, three ways to be refused and an offer that is no update.
 * Results are read in two steps: the outer one says whether the check worked, the inner one
 * whether there is a release.
 */
#include "updater/release_check.h"

#include <gtest/gtest.h>

#include "updater/test_fakes.h"

namespace orvia::updater {
namespace {

using testing::FakeFeed;

// Both arguments go into the JSON unescaped, so they must not hold quotes or backslashes.
std::string manifest(const std::string& version, const std::string& url) {
  return R"({"version": ")" + version + R"(", "platforms": {"linux-x86_64": {"url": ")" + url +
         R"(", "signature": "c2ln"}}})";
}

constexpr auto kTimeout = std::chrono::milliseconds(30'000);
const std::string kEndpoint = "https://releases.example/main/latest.json";

TEST(ReleaseCheck, SendsTheHeadersAsGivenAndFindsANewerRelease) {
  FakeFeed feed(manifest("0.4.0", "https://releases.example/orvia.tar.gz"));
  const Headers headers = {{"Accept", "application/octet-stream"},
                           {"Authorization", "Bearer t0ken"}};
  const auto found = check_for_update(feed, kEndpoint, "0.3.1", headers, kTimeout);
  ASSERT_TRUE(found) << found.error();
  ASSERT_TRUE(found.value());
  EXPECT_EQ(found.value()->version, "0.4.0");
  EXPECT_EQ(feed.last_url, kEndpoint);
  EXPECT_EQ(feed.last_headers, headers);
}

TEST(ReleaseCheck, Refusals) {
  struct Case {
    std::string endpoint;
    Result<std::string> answer;
    std::string error;
  };
  // One case for each place a check can stop: the endpoint before the fetch, the feed's own error
  // passed on unchanged, and the package address after the manifest was read.
  const std::vector<Case> cases = {
      {"http://releases.example/main/latest.json", std::string("{}"),
       "update check failed: the release endpoint is not an HTTPS address"},
      {kEndpoint, Error{"update check failed: HTTP 404"}, "update check failed: HTTP 404"},
      {kEndpoint, manifest("0.4.0", "http://releases.example/orvia.tar.gz"),
       "update check failed: the package address is not an HTTPS address"},
  };
  for (const auto& c : cases) {
    FakeFeed feed(c.answer);
    const auto found = check_for_update(feed, c.endpoint, "0.3.1", {}, kTimeout);
    ASSERT_FALSE(found) << c.error;
    EXPECT_EQ(found.error(), c.error);
  }
}

TEST(ReleaseCheck, AnEqualOrOlderReleaseIsNoUpdate) {
  FakeFeed feed(manifest("0.3.1", "https://releases.example/orvia.tar.gz"));
  const auto found = check_for_update(feed, kEndpoint, "0.3.1", {}, kTimeout);
  ASSERT_TRUE(found) << found.error();
  // No update is a success holding an empty optional, not an error.
  EXPECT_FALSE(found.value());
}

}  // namespace
}  // namespace orvia::updater
