#include "app/single_instance.h"

namespace orvia {

Result<StartRole> claim_or_hand_over(InstanceLock& lock) {
  const auto first = lock.claim();
  if (first && first.value() == InstanceLock::Claim::Held) return StartRole::Program;
  // A lock that cannot be taken may still be held by a running program that answers.
  const Status handed = lock.hand_over();
  if (handed) return StartRole::HandedOver;
  if (!first)
    return Error{"orvia cannot start: its instance lock cannot be taken (" + first.error() +
                 ") and no running orvia answered (" + handed.error() + ")"};
  // The running program may have been on its way out (a quit blocks its loop for a while).
  const auto again = lock.claim();
  if (again && again.value() == InstanceLock::Claim::Held) return StartRole::Program;
  return Error{"orvia is already running and did not answer: " + handed.error()};
}

}  // namespace orvia
