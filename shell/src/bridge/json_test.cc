/*
 * Runs read_json on small texts and compares either the value or the exact error text. Key order
 * is checked through dump(), which writes the members in the order they are stored.
 */
#include "bridge/json.h"

#include <gtest/gtest.h>

#include <string>

namespace orvia::bridge {
namespace {

TEST(ReadJson, KeepsTheOrderOfKeysAsWritten) {
  const auto read = read_json(R"({"z":1,"a":{"y":[true,null,"x"],"b":2.5},"m":"t"})", 8);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value().dump(), R"({"z":1,"a":{"y":[true,null,"x"],"b":2.5},"m":"t"})");
}

// The new value may be of another kind: "a" goes from 1 to [2] and "b" from an object to 3, each
// in its old place.
TEST(ReadJson, AKeyWrittenTwiceKeepsItsFirstPlaceAndItsLastValue) {
  const auto read = read_json(R"({"a":1,"b":{"c":1},"a":[2],"b":3})", 8);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value().dump(), R"({"a":[2],"b":3})");
}

TEST(ReadJson, ReadsEveryKindOfValue) {
  const auto read =
      read_json(R"([-3, 18446744073709551615, 1e3, "\u00e9\ud83d\ude00", {}, []])", 8);
  ASSERT_TRUE(read.ok()) << read.error();
  const Json& v = read.value();
  EXPECT_TRUE(v[0].is_number_integer());
  EXPECT_TRUE(v[1].is_number_unsigned());
  EXPECT_DOUBLE_EQ(v[2].get<double>(), 1000.0);
  EXPECT_EQ(v[3], "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(v[4], Json::object());
  EXPECT_EQ(v[5], Json::array());
}

// If each key were compared with all those before it, this text would take about 20 billion
// comparisons.
TEST(ReadJson, ManyKeysAllArrive) {
  std::string text = "{";
  for (int i = 0; i < 200'000; ++i)
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  const auto read = read_json(text, 8);
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read.value().size(), 200'000u);
  EXPECT_EQ(read.value().begin().key(), "k0");
  EXPECT_EQ(read.value()["k199999"], 199'999);
}

TEST(ReadJson, RefusesWhatIsNotWellFormed) {
  const struct {
    std::string text, reason;
  } cases[] = {
      {R"({"a":"\ud800"})", "a string holds a lone surrogate"},
      {R"(["\udc00x"])", "a string holds a lone surrogate"},
      {R"(["\ud800\u0041"])", "a string holds a lone surrogate"},
      {"[\"\xFF\"]", "not well-formed JSON text"},
      {"{\"a\":1", "not well-formed JSON text"},
      {"{} {}", "not well-formed JSON text"},
      {"", "not well-formed JSON text"},
      {"[[[]]]", "nested deeper than 2 levels"},
      {std::string(200'000, '[') + std::string(200'000, ']'), "nested deeper than 2 levels"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_json(c.text, 2).error(), c.reason) << c.text;
}

// The object uses up the only level allowed, so counting a single bracket of the string would make
// the read fail.
TEST(ReadJson, BracketsInsideStringsAreNotNesting) {
  const auto read = read_json(R"({"a":"[[[\"{{{"})", 1);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value()["a"], "[[[\"{{{");
}

}  // namespace
}  // namespace orvia::bridge
