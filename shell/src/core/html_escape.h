// Text put into markup (the boot-error page, a notification body the desktop reads as
// markup) shows as itself.
#pragma once

#include <string>
#include <string_view>

namespace orvia {

// "&", "<" and ">" as character references; quotes stay.
std::string escape_html(std::string_view text);

}  // namespace orvia
