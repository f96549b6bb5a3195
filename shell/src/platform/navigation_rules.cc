/*
 * Judges an address by its prefix and by how the navigation came about, keeping no state between
 * calls. Both window rules share one answer for web addresses they do not load themselves: the
 * browser for a GET the user asked for, refusal otherwise. The rule for new windows looks instead
 * at which page made a blob: address.
 */
#include "platform/navigation_rules.h"

#include "bridge/command_bridge.h"
#include "permissions/acl_checker.h"

namespace orvia::platform {
namespace {

bool is_web_address(std::string_view address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

// Documents that live inside the page itself rather than being fetched from a site.
bool is_inline_address(std::string_view address) {
  return address.starts_with("data:") || address.starts_with("about:") ||
         address.starts_with("blob:");
}

NavigationVerdict to_browser_if_asked(const NavigationAction& action) {
  return action.user_asked && action.get ? NavigationVerdict::ToBrowser : NavigationVerdict::Refuse;
}

}  // namespace

NavigationVerdict main_window_navigation(const NavigationAction& action) {
  const std::string_view address = action.address;
  if (!is_web_address(address)) return NavigationVerdict::Allow;
  if (bridge::is_engine_address(address)) return NavigationVerdict::Allow;
  return to_browser_if_asked(action);
}

NavigationVerdict document_window_navigation(const NavigationAction& action) {
  if (is_inline_address(action.address)) return NavigationVerdict::Allow;
  if (is_web_address(action.address)) return to_browser_if_asked(action);
  return NavigationVerdict::Refuse;
}

bool opens_document_window(std::string_view label, std::string_view address,
                           bool engine_confirmed) {
  if (label != "main" || !address.starts_with("blob:")) return false;
  const std::string_view maker = address.substr(5);
  return permissions::is_own_page_address(maker) ||
         (engine_confirmed && bridge::is_engine_address(maker));
}

}  // namespace orvia::platform
