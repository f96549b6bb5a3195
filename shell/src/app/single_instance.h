// What a start of the program is, decided by the instance lock before anything else runs.
#pragma once

#include "core/instance_lock.h"
#include "core/result.h"

namespace orvia {

enum class StartRole { Program, HandedOver };

// What this start is: the program, or a start that handed over (it then exits with 0). An
// error when no running program answers and the lock is still held or cannot be taken: such a
// start ends, leaving the engine of a running program alone.
Result<StartRole> claim_or_hand_over(InstanceLock& lock);

}  // namespace orvia
