/*
 * Checks the encoder against short texts of known encoding and against one buffer that holds each
 * byte value once.
 */
#include "core/base64.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvia {
namespace {

TEST(Base64Encode, StandardAlphabetWithPadding) {
  // One, two and three bytes of input give two, one and no padding signs. The last case, FB FF BF,
  // splits into the six-bit values 62, 63, 62 and 63 and so reaches both "+" and "/".
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "+/+/"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(base64_encode(text), expected) << text;
}

TEST(Base64Encode, EveryByteValueInOrder) {
  std::vector<std::uint8_t> bytes(256);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  // 256 bytes make 85 groups of three with one byte over, hence the two padding signs.
  EXPECT_EQ(
      base64_encode(bytes),
      "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNE"
      "RUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJ"
      "iouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3O"
      "z9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==");
}

}  // namespace
}  // namespace orvia
