// Decides whether a page may invoke a command, from the resolved grants, before any handler
// runs. A refusal changes nothing; the page's call is rejected with the refusal text.
#pragma once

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
};

// Success when some grant entry for the command lets it through; otherwise the refusal
// "Command {command} not allowed by ACL".
Status check_invocation(const ResolvedGrants& grants, const Invocation& invocation);

// True for addresses of the shell asset origin: scheme `orvia`, host `app`.
bool is_own_page_address(std::string_view address);

}  // namespace orvia::permissions
