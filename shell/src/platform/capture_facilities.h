// Region capture as one program run uses it: the X11 screen, the capture commands for the
// bridge and the global shortcut whose presses start a capture. Lives as long as the
// bridge; main thread only, apart from the capture tasks it starts.
#pragma once

#include "capture/region_select.h"
#include "platform/hotkey_x11.h"
#include "platform/screen_x11.h"

namespace orvia::platform {

struct CaptureFacilities {
  // All four must outlive the facilities. `engine_answers` probes the engine port through its
  // owner check (EnginePort::port_open).
  CaptureFacilities(ManagedState& state, WindowHost& windows, capture::SpawnTask spawn_blocking,
                    bridge::EventHub& events, std::function<bool()> engine_answers);
  CaptureFacilities(const CaptureFacilities&) = delete;
  CaptureFacilities& operator=(const CaptureFacilities&) = delete;

  X11Screen screen;
  capture::RegionCaptureCommands commands;
  X11GlobalShortcuts shortcuts;

 private:
  capture::SpawnTask spawn_blocking_;
};

}  // namespace orvia::platform
