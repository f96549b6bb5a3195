// The updater's rows of the command table: `plugin:updater|check` finds a newer release and
// keeps it as a resource, `plugin:updater|download_and_install` installs one, reporting
// Started / Progress / Finished to the page's listener of the event it names, and
// `plugin:resources|close` drops a kept release. The network and disk work runs in the
// background; answers and events are delivered on the main thread.
#pragma once

#include <functional>

#include "bridge/command_table.h"
#include "bridge/event_hub.h"
#include "updater/update_service.h"

namespace orvia::updater {

struct UpdaterServices {
  UpdateService& updates;
  bridge::EventHub& events;
  // Runs a blocking job on another thread and returns at once.
  std::function<void(std::function<void()>)> run_in_background;
  // Queues a job for the main thread; safe from any thread.
  std::function<void(std::function<void()>)> post_to_main;
};

// Adds the rows; `services` must outlive the table.
Status add_updater_commands(bridge::CommandTable& table, UpdaterServices& services);

}  // namespace orvia::updater
