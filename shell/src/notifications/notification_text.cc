/*
 * Cuts and decodes notification text, and escapes bodies for desktops that read markup.
 */
#include "notifications/notification_text.h"

#include "core/html_escape.h"
#include "core/utf8.h"

namespace orvia {

std::string notification_text(std::string_view text) {
  // Cutting first means that only the kept bytes are decoded.
  return utf8_lossy(text.substr(0, utf8_cut(text, kNotificationTextBytes)));
}

std::string notification_body(std::string_view body, bool desktop_reads_markup) {
  return desktop_reads_markup ? escape_html(body) : std::string(body);
}

}  // namespace orvia
