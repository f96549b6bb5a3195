/*
 * Checks the parsing, the refusal and the order of versions, each from a table of short texts.
 */
#include "core/semver.h"

#include <gtest/gtest.h>

namespace orvia {
namespace {

TEST(SemVer, ParsesEachPart) {
  struct Case {
    const char* text;
    SemVer parsed;
  };
  // In the third case the dash after the plus starts no pre-release, and "001" is allowed because
  // only pre-release numbers are checked for leading zeros.
  for (const auto& [text, parsed] : std::initializer_list<Case>{
           {"2.7.1", {2, 7, 1, "", ""}},
           {"1.20.3-rc.1+build.7", {1, 20, 3, "rc.1", "build.7"}},
           {"0.0.0-0.x-y+b-1.001", {0, 0, 0, "0.x-y", "b-1.001"}},
       }) {
    const auto version = parse_semver(text);
    ASSERT_TRUE(version) << text << ": " << version.error();
    EXPECT_EQ(version.value(), parsed) << text;
  }
}

TEST(SemVer, RejectsWhatIsNotAVersion) {
  // In "1.2.-3" the dash is taken as the start of a pre-release "3", which leaves "1.2." with an
  // empty third number.
  for (const char* text :
       {"", "0.3", "1.2", "2.7.1.5", "1.2.3.4", "01.2.3", "a.b.c", "1.2.x", "1.2.-3", "1.2.3-",
        "1.2.3-a..b", "1.2.3-01", "1.2.3+", "latest", "v1.2.3"}) {
    const auto version = parse_semver(text);
    ASSERT_FALSE(version) << text;
    EXPECT_EQ(version.error(), "invalid semantic version \"" + std::string(text) + "\"");
  }
}

// Both texts must be valid versions, as value() throws after a failed parse.
int order(const char* a, const char* b) {
  return compare_semver(parse_semver(a).value(), parse_semver(b).value());
}

TEST(SemVer, OrdersByPrecedence) {
  struct Case {
    const char* lower;
    const char* higher;
  };
  // Compared as plain text, "0.3.10" would sort before "0.3.9" and "alpha.10" before "alpha.2".
  for (const auto& [lower, higher] :
       std::initializer_list<Case>{{"0.3.1", "0.3.2"},
                                   {"0.3.9", "0.3.10"},
                                   {"0.9.0", "1.0.0"},
                                   {"1.0.0-rc.1", "1.0.0"},
                                   {"1.0.0-alpha", "1.0.0-alpha.1"},
                                   {"1.0.0-alpha.2", "1.0.0-alpha.10"},
                                   {"1.0.0-2", "1.0.0-alpha"}}) {
    EXPECT_LT(order(lower, higher), 0) << lower << " < " << higher;
    EXPECT_GT(order(higher, lower), 0) << higher << " > " << lower;
  }
  // Build metadata does not count.
  EXPECT_EQ(order("1.2.3", "1.2.3+build.7"), 0);
}

}  // namespace
}  // namespace orvia
