// One running program per user. The first start holds the instance lock for its whole run
// and answers the hand-over requests of later starts by showing its window; a later start
// hands over and ends, starting no engine and touching no port. A program that ends, however
// it ends, lets go of the lock, so a crash does not stop the next start.
#pragma once

#include <functional>

#include "core/result.h"

namespace orvia {

class InstanceLock {
 public:
  enum class Claim { Held, Taken };
  virtual ~InstanceLock() = default;
  // Takes the lock for the rest of the run (Held; also when there is nothing to lock with,
  // such as a data folder that cannot be written), or finds it taken by a running program.
  virtual Claim claim() = 0;
  // Asks the program that holds the lock to show and focus its window; success once it has.
  virtual Status hand_over() = 0;
  // Once the lock is held: runs `show` on the main thread for each hand-over request.
  virtual void serve(std::function<void()> show) = 0;
};

enum class StartRole { Program, HandedOver };

// What this start is: the program, or a start that handed over (it then exits with 0). An
// error when the running program does not answer and still holds the lock.
Result<StartRole> claim_or_hand_over(InstanceLock& lock);

}  // namespace orvia
