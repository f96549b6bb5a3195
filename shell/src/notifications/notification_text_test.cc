/*
 * Compares the size limit, the replacement of bytes that are not UTF-8 and the escaping of a body
 * with fixed results.
 */
#include "notifications/notification_text.h"

#include <gtest/gtest.h>

namespace orvia {
namespace {

TEST(NotificationText, IsCutToAFewKilobytesOnACharacterBoundary) {
  const std::string euro = "\xE2\x82\xAC";
  // In the last case 4,095 bytes leave room for one more, but the euro sign takes three, so 4,095
  // remain.
  const struct {
    std::string in;
    std::size_t size;
  } cases[] = {
      {"short", 5},
      {std::string(kNotificationTextBytes, 'a'), kNotificationTextBytes},
      {std::string(150u << 20, 'a'), kNotificationTextBytes},
      // The euro sign that would cross the limit goes whole.
      {std::string(kNotificationTextBytes - 1, 'a') + euro, kNotificationTextBytes - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(notification_text(c.in).size(), c.size);
}

TEST(NotificationText, IsValidUtf8) {
  // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
  EXPECT_EQ(notification_text("a\xFF"
                              "b"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(NotificationBody, IsEscapedOnlyForADesktopThatReadsMarkup) {
  const std::string body = R"(<a href="https://x">link</a> & <img src="y">)";
  EXPECT_EQ(notification_body(body, true),
            R"(&lt;a href="https://x"&gt;link&lt;/a&gt; &amp; &lt;img src="y"&gt;)");
  EXPECT_EQ(notification_body(body, false), body);
}

}  // namespace
}  // namespace orvia
