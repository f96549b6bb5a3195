// One running program per user, whatever its data folder (the engine's port is one for the
// whole machine). The first start holds the instance lock for its whole run and answers the
// hand-over requests of later starts by showing its window; a later start hands over and ends,
// starting no engine and touching no port. A program that ends, however it ends, lets go of
// the lock, so a crash does not stop the next start.
#pragma once

#include <functional>

#include "core/result.h"

namespace orvia {

class InstanceLock {
 public:
  enum class Claim { Held, Taken };
  virtual ~InstanceLock() = default;
  // Takes the lock for the rest of the run (Held), or finds it taken by a running program. An
  // error when the lock cannot be taken at all: the start must then not run unguarded.
  virtual Result<Claim> claim() = 0;
  // Asks the program that holds the lock to show and focus its window; success once it has.
  virtual Status hand_over() = 0;
  // Once the lock is held: runs `show` on the main thread for each hand-over request.
  virtual void serve(std::function<void()> show) = 0;
};

}  // namespace orvia
