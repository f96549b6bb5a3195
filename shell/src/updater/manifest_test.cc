/*
 * Checks which manifests yield a release, which yield none and which an error. Where no error is
 * expected, a test asserts that first and only then looks into the optional, since "no update" is
 * a success with nothing inside.
 */
#include "updater/manifest.h"

#include <gtest/gtest.h>

namespace orvia::updater {
namespace {

// The version has a leading "v" so that the "0.4.0" expected below also proves that it is cut.
constexpr const char* kManifest =
    R"({"version": "v0.4.0", "notes": "Fixes", "pub_date": "2026-12-01T00:00:00Z",
  "platforms": {"linux-x86_64": {"url": "https://releases.example/orvia-0.4.0.tar.gz", "signature": "c2ln"}}})";

TEST(Manifest, GivesTheReleaseOnlyWhenStrictlyNewer) {
  const auto newer = newer_release(kManifest, "0.3.1");
  ASSERT_TRUE(newer) << newer.error();
  ASSERT_TRUE(newer.value());
  EXPECT_EQ(newer.value()->version, "0.4.0");
  EXPECT_EQ(newer.value()->body, "Fixes");
  EXPECT_EQ(newer.value()->date, "2026-12-01T00:00:00Z");
  EXPECT_EQ(newer.value()->signature, "c2ln");
  // The same version and a newer running one both give a success without a release.
  for (const char* current : {"0.4.0", "0.5.0"}) {
    const auto none = newer_release(kManifest, current);
    ASSERT_TRUE(none) << none.error();
    EXPECT_FALSE(none.value()) << current;
  }
}

TEST(Manifest, ReadsARunningVersionWrittenWithALeadingV) {
  const auto newer = newer_release(kManifest, "v0.3.1");
  ASSERT_TRUE(newer) << newer.error();
  EXPECT_TRUE(newer.value());
  // Build metadata does not count in the order: 0.4.0+build.7 ranks with the offered 0.4.0, so
  // nothing is newer.
  const auto none = newer_release(kManifest, "V0.4.0+build.7");
  ASSERT_TRUE(none) << none.error();
  EXPECT_FALSE(none.value());
}

TEST(Manifest, OffersAPreReleaseOnlyToAPreRelease) {
  struct Case {
    const char* offered;
    const char* current;
    bool offered_to_it;
  };
  // The running pre-release need not belong to the same version: 0.3.9-beta is offered 0.4.0-rc.1.
  // A full release ranks above its own candidates, so 0.4.0 goes to 0.4.0-rc.1. The last case is
  // higher than 0.9.0 and is still held back.
  const std::vector<Case> cases = {
      {"0.4.0-rc.1", "0.3.1", false},      {"0.4.0-rc.1", "0.4.0-rc.0", true},
      {"0.4.0-rc.1", "0.3.9-beta", true},  {"0.4.0", "0.4.0-rc.1", true},
      {"0.4.0-rc.1", "0.4.0-rc.1", false}, {"1.0.0-alpha+b.1", "0.9.0", false},
  };
  for (const auto& c : cases) {
    const std::string manifest = std::string(R"({"version": ")") + c.offered +
                                 R"(", "platforms": {"linux-x86_64": {"url": "https://r.example/p",
                                 "signature": "s"}}})";
    const auto found = newer_release(manifest, c.current);
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(found.value().has_value(), c.offered_to_it) << c.offered << " to " << c.current;
  }
}

TEST(Manifest, NamesTheCauseOfAFailure) {
  struct Case {
    std::string document;
    const char* error;
  };
  // Some documents have two faults, which pins the order of the checks: "soon" also lacks the
  // platform entry, and the oversized text of spaces is not JSON either, yet version and size are
  // named.
  const std::vector<Case> cases = {
      {"{not json", "update check failed: manifest is not valid JSON"},
      {R"({"version": "soon", "platforms": {}})",
       "update check failed: manifest has no valid version"},
      {R"({"version": "1.0.0", "platforms": {"windows-x86_64": {"url": "u", "signature": "s"}}})",
       "update check failed: manifest has no linux-x86_64 entry"},
      {R"({"version": "1.0.0", "platforms": {"linux-x86_64": {"url": "u"}}})",
       "update check failed: manifest's linux-x86_64 entry needs url and signature"},
      {std::string(kManifestMaxBytes + 1, ' '), "update check failed: manifest larger than 1 MiB"},
  };
  for (const auto& [document, error] : cases) {
    const auto parsed = parse_manifest(document);
    ASSERT_FALSE(parsed) << error;
    EXPECT_EQ(parsed.error(), error);
  }
}

}  // namespace
}  // namespace orvia::updater
