// What of a page's notification goes to the desktop. The session bus drops the connection
// of a program that sends it a message past its limit, so a title or body is cut to a few KB
// before it is kept; a body goes as plain text even to a desktop that reads it as markup.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvia {

inline constexpr std::size_t kNotificationTextBytes = 4096;

// `text` cut to at most kNotificationTextBytes without splitting a character, as UTF-8
// (what is not UTF-8 shows as U+FFFD).
std::string notification_text(std::string_view text);

// The body as the desktop is sent it: escaped when the desktop announces "body-markup", so
// that no link or image of the page's reaches it.
std::string notification_body(std::string_view body, bool desktop_reads_markup);

}  // namespace orvia
