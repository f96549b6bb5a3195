#include "app/single_instance.h"

namespace orvia {

Result<StartRole> claim_or_hand_over(InstanceLock& lock) {
  if (lock.claim() == InstanceLock::Claim::Held) return StartRole::Program;
  const Status handed = lock.hand_over();
  if (handed) return StartRole::HandedOver;
  // The running program may have been on its way out (a quit blocks its loop for a while).
  if (lock.claim() == InstanceLock::Claim::Held) return StartRole::Program;
  return Error{"orvia is already running and did not answer: " + handed.error()};
}

}  // namespace orvia
