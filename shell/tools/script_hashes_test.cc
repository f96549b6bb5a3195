/*
 * Checks which script bodies are picked out of a page, and in what form, and the exact text of a
 * hash source.
 */
#include "script_hashes.h"

#include <gtest/gtest.h>

namespace orvia::tools {
namespace {

TEST(InlineScripts, TakesOnlyNonEmptyScriptsWithoutSrc) {
  // `data-src` must not count as `src`, and the last body keeps its line breaks.
  const std::string_view html =
      "<html><head><SCRIPT>one()</SCRIPT>"
      "<script type=\"module\" crossorigin src=\"/assets/index.js\"></script>"
      "<script src=/x.js>ignored()</script>"
      "<script></script>"
      "<scripts>not a script</scripts>"
      "<script data-src=\"kept\">two()</script></head>"
      "<body><script type=\"module\">\n  three();\n</script></body></html>";
  const std::vector<std::string_view> expected{"one()", "two()", "\n  three();\n"};
  EXPECT_EQ(inline_scripts(html), expected);
}

TEST(InlineScripts, StopsAtAnUnclosedScript) {
  // The second script has no end tag, so the scan stops there and keeps the first.
  EXPECT_EQ(inline_scripts("<script>a()</script><script>b()"),
            std::vector<std::string_view>{"a()"});
}

TEST(CspSourceHash, IsQuotedSha256InStandardBase64) {
  const std::string hash = csp_source_hash("alert('Hello, world.');");
  EXPECT_EQ(hash, "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
  // 8 characters for "'sha256-", 44 for the Base64 of 32 bytes, 1 for the closing quote.
  EXPECT_EQ(hash.size(), 53u);
}

}  // namespace
}  // namespace orvia::tools
