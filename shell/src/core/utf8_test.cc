#include "core/utf8.h"

#include <gtest/gtest.h>

namespace orvia {
namespace {

TEST(Utf8Lossy, ReplacesEachInvalidSequenceOnce) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xE2\x82", "\xEF\xBF\xBD"},  // truncated three-byte character
      {"\xE2\x82x", "\xEF\xBF\xBDx"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // over-long form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_lossy(c.in), c.out) << c.in;
}

TEST(Utf8Trim, RemovesAsciiAndUnicodeSpace) {
  EXPECT_EQ(trim_end("line \t\r\n"), "line");
  EXPECT_EQ(trim("  \xC2\xA0x y\xE3\x80\x80 "), "x y");
  EXPECT_EQ(trim(" \n "), "");
}

}  // namespace
}  // namespace orvia
