// The JSON documents of shell/config/permissions/, compiled in (generated source).
#pragma once

#include <string_view>

namespace orvia::permissions {

std::string_view packaged_manifests_json();
std::string_view packaged_grants_json();

}  // namespace orvia::permissions
