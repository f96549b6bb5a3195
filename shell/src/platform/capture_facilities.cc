#include "platform/capture_facilities.h"

namespace orvia::platform {

CaptureFacilities::CaptureFacilities(ManagedState& state, WindowHost& windows,
                                     capture::SpawnTask spawn_blocking, bridge::EventHub& events,
                                     std::function<bool()> engine_answers)
    : commands({state, windows, screen, std::move(engine_answers), events}),
      shortcuts([this](std::string_view, capture::KeyState key) {
        capture::on_region_hotkey(commands.services(), spawn_blocking_, key);
      }),
      spawn_blocking_(std::move(spawn_blocking)) {}

}  // namespace orvia::platform
