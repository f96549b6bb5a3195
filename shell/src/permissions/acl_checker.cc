/*
 * Decides whether a page's call to a command goes ahead. `check_invocation` first settles whether
 * the caller may ask at all, then looks for a denial of the command, then for one grant entry that
 * fits both window and page. Whatever does not pass ends in the same refusal text, which does not
 * tell the reason.
 */
#include "permissions/acl_checker.h"

#include <algorithm>

namespace orvia::permissions {
namespace {

bool entry_lets_through(const GrantEntry& entry, const Invocation& invocation) {
  const bool window_matches = std::any_of(
      entry.windows.begin(), entry.windows.end(),
      [&](const std::string& pattern) { return glob_match(pattern, invocation.window_label); });
  if (!window_matches) return false;
  // Local pages pass only through entries without a pattern and other pages only through entries
  // with one, so neither kind uses the other's grants.
  if (invocation.page_is_local) return !entry.remote.has_value();
  return entry.remote.has_value() && entry.remote->matches(invocation.page_address);
}

}  // namespace

Error refusal(std::string_view command) {
  return Error{"Command " + std::string(command) + " not allowed by ACL"};
}

Status check_invocation(const ResolvedGrants& grants, const Invocation& invocation) {
  if (!invocation.page_trusted ||
      (invocation.document_address &&
       !same_origin(*invocation.document_address, invocation.page_address)))
    return refusal(invocation.command);
  if (!grants.denied.contains(invocation.command)) {
    const auto entries = grants.allowed.find(invocation.command);
    if (entries != grants.allowed.end() &&
        std::any_of(entries->second.begin(), entries->second.end(),
                    [&](const GrantEntry& entry) { return entry_lets_through(entry, invocation); }))
      return {};
  }
  return refusal(invocation.command);
}

bool is_own_page_address(std::string_view address) {
  const auto parts = split_url(address);
  return parts && parts->scheme == "orvia" && parts->host == "app" && parts->port.empty();
}

}  // namespace orvia::permissions
