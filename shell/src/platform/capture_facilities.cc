#include "platform/capture_facilities.h"

#include "app/application.h"
#include "engine/engine_link.h"

namespace orvia::platform {

CaptureFacilities::CaptureFacilities(Application& app, bridge::EventHub& events)
    : commands({app.state, app.windows, screen,
                [] { return loopback_port_accepts(kEnginePort, capture::kEngineProbeTimeout); },
                events}),
      shortcuts([this, &app](std::string_view, capture::KeyState state) {
        capture::on_region_hotkey(commands.services(), app.spawn_blocking, state);
      }) {}

}  // namespace orvia::platform
