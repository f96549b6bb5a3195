// Decides whether a page may invoke a command, from the resolved grants, before any handler
// runs. A refusal changes nothing; the page's call is rejected with the refusal text.
#pragma once

#include <optional>
#include <string_view>

#include "core/result.h"
#include "permissions/permission_tables.h"

namespace orvia::permissions {

struct Invocation {
  std::string_view command;       // command key: "restart_app", "plugin:window|close"
  std::string_view window_label;  // label of the calling window
  // True for the program's own pages: those of the shell asset origin (see
  // `is_own_page_address`) and pages the shell itself loaded, such as its boot-error page.
  bool page_is_local = false;
  std::string_view page_address;  // address of the calling window's top frame
  // The address the calling document gave as its own, when it gave one. A document of another
  // origin than the top frame's is one that is leaving (its successor committed): not the top
  // frame, and refused.
  std::optional<std::string_view> document_address = std::nullopt;
  // False for a page of the engine's address while what listens there is not confirmed as the
  // engine this program started: such a page is refused everything.
  bool page_trusted = true;
};

// Success when the caller is the top frame's document, its page is trusted and some grant entry
// for the command lets it through; otherwise `refusal(command)`. The one place that decides.
Status check_invocation(const ResolvedGrants& grants, const Invocation& invocation);

// "Command {command} not allowed by ACL": the one wording of a refusal.
Error refusal(std::string_view command);

// True for addresses of the shell asset origin: scheme `orvia`, host `app`.
bool is_own_page_address(std::string_view address);

}  // namespace orvia::permissions
