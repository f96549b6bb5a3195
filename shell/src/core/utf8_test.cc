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

TEST(Utf8Cut, NeverEndsInsideACharacter) {
  const std::string euro = "ab\xE2\x82\xAC";  // "ab€": the euro sign is bytes 2 to 4
  struct Case {
    std::string text;
    std::size_t limit, cut;
  };
  const Case cases[] = {
      {euro, 10, 5},
      {euro, 5, 5},
      {euro, 4, 2},
      {euro, 3, 2},
      {euro, 2, 2},
      {"\xF0\x9F\x98\x80x", 3, 0},     // a four-byte character from the start
      {"\x80\x80\x80\x80\x80", 4, 4},  // not UTF-8: cut where asked
      // A limit at the text's end is no boundary when the last character is incomplete.
      {"ab\xE2\x82", 4, 2},
      {"ab\xE2\x82", 9, 2},
      {"\xF0\x9F\x98\x80", 4, 4},
      {"a\xF0\x9F\x98", 4, 1},
      {"", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_cut(c.text, c.limit), c.cut) << c.limit;
}

}  // namespace
}  // namespace orvia
