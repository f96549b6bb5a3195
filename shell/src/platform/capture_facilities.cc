#include "platform/capture_facilities.h"

#include "engine/engine_link.h"

namespace orvia::platform {

CaptureFacilities::CaptureFacilities(ManagedState& state, WindowHost& windows,
                                     capture::SpawnTask spawn_blocking, bridge::EventHub& events)
    : commands({state, windows, screen,
                [] { return loopback_port_accepts(kEnginePort, capture::kEngineProbeTimeout); },
                events}),
      shortcuts([this](std::string_view, capture::KeyState key) {
        capture::on_region_hotkey(commands.services(), spawn_blocking_, key);
      }),
      spawn_blocking_(std::move(spawn_blocking)) {}

}  // namespace orvia::platform
