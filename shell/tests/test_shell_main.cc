// orvia_test_shell: the program as shipped, except that the update channel may be replaced
// through the environment so that the integration tests can serve releases locally. Built
// only with the tests; never installed.
#include <cstdlib>

#include "app/run.h"

namespace {

void channel_from_environment(orvia::UpdateChannel& channel) {
  if (const char* endpoint = std::getenv("ORVIA_TEST_UPDATE_ENDPOINT")) channel.endpoint = endpoint;
  if (const char* pubkey = std::getenv("ORVIA_TEST_UPDATE_PUBKEY")) channel.pubkey = pubkey;
  if (const char* ca_file = std::getenv("ORVIA_TEST_UPDATE_CA_FILE")) channel.ca_file = ca_file;
}

}  // namespace

int main() { return orvia::run(channel_from_environment); }
