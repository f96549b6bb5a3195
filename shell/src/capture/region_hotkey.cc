/*
 * Connects the shortcut to region capture: the handler only spawns the task, and the task has no
 * caller to answer, so its failures end in the log.
 */
#include "capture/region_hotkey.h"

#include "log/log.h"

namespace orvia::capture {

void on_region_hotkey(CaptureServices& services, const SpawnTask& spawn, KeyState state) {
  if (state != KeyState::Pressed) return;
  spawn([&services] { hotkey_region_select_task(services); });
}

void hotkey_region_select_task(CaptureServices& services) {
  if (const Status opened = open_region_select(services); !opened)
    log::warn("open_region_select (hotkey) failed: " + opened.error());
}

}  // namespace orvia::capture
