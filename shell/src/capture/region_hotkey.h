// The global shortcut of the screenshot overlay (kOverlayShortcut, registered while the
// overlay is on): a press starts a capture task off the main thread and returns at once;
// a release does nothing.
#pragma once

#include <functional>

#include "capture/region_select.h"

namespace orvia::capture {

enum class KeyState { Pressed, Released };

// Runs a job on a thread of its own and returns at once.
using SpawnTask = std::function<void(std::function<void()>)>;

// Main thread. On a press, spawns `hotkey_region_select_task`; `services` must outlive it.
void on_region_hotkey(CaptureServices& services, const SpawnTask& spawn, KeyState state);

// Runs `open_region_select`; a failure is only logged (Warn).
void hotkey_region_select_task(CaptureServices& services);

}  // namespace orvia::capture
