// Where a page's navigation may go in the program's windows. Plain rules over addresses, so
// that they are tested without a web view; the web views ask them on every navigation
// action, before any request leaves.
#pragma once

#include <string_view>

namespace orvia::platform {

enum class NavigationVerdict {
  Allow,
  Refuse,     // nothing is loaded and no request leaves
  ToBrowser,  // refused here and opened in the user's browser instead
};

struct NavigationAction {
  std::string_view address;
  bool user_asked = false;  // a link click or another user gesture
  bool get = true;          // false for a form post, which is never sent again elsewhere
};

// Window main stays on the program's and the engine's pages (and inline ones: data:,
// about:, blob:); a web address of any other site is refused, in any of its frames, and
// handed to the browser when the user asked for it with a GET.
NavigationVerdict main_window_navigation(const NavigationAction& action);

// A document window shows the one document it opened with (and the frames inside it): it
// never navigates to a page, and web addresses go to the browser as in window main.
NavigationVerdict document_window_navigation(const NavigationAction& action);

// Whether window.open(`address`) from window `label` opens a document window: an object
// URL made by one of the program's own pages, or by the engine's page while the engine is
// confirmed. Anything else (a report's frame makes object URLs of an opaque origin) does not.
bool opens_document_window(std::string_view label, std::string_view address, bool engine_confirmed);

}  // namespace orvia::platform
