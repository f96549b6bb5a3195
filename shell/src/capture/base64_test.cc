/*
 * Compares base64_encode with known results for inputs of zero to six bytes, which covers each
 * possible padding.
 */
#include "capture/base64.h"

#include <gtest/gtest.h>

namespace orvia::capture {
namespace {

std::string encode(std::string_view text) {
  return base64_encode({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(Base64Encode, StandardAlphabetWithPadding) {
  // The last case splits into 62, 63, 62, 63 and so reaches both symbols of the alphabet.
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
  for (const auto& [text, expected] : cases) EXPECT_EQ(encode(text), expected) << text;
}

}  // namespace
}  // namespace orvia::capture
