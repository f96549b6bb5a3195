// The credential store on the Secret Service (libsecret): one item per entry, found by
// the attributes "service" and "username". Opening an entry connects to the service; an
// unreachable service means the entry cannot be opened. Main thread only (calls block).
#pragma once

#include "commands/credential_store.h"

namespace orvia::platform {

class SecretServiceStore final : public CredentialStore {
 public:
  std::unique_ptr<CredentialEntry> open(std::string_view service, std::string_view user) override;
};

}  // namespace orvia::platform
