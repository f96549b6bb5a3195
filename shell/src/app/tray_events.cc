#include "app/tray_events.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "app/application.h"
#include "core/overlay_flag.h"
#include "app/setup.h"
#include "engine/engine_boot.h"
#include "log/log.h"

namespace orvia {
namespace {

constexpr auto kPortWait = std::chrono::seconds(2);
// How long the page may take to send what it has not saved before the engine is stopped. The
// page answers after at most its own wait for the write (1.5 s); the rest is for a loaded
// machine, so that only a page that cannot answer meets this limit.
constexpr auto kPageFlushLimit = std::chrono::seconds(10);
// How long the engine's group has to stop on SIGTERM before it is killed.
constexpr auto kTerminateGrace = std::chrono::seconds(2);

// How long the web processes may take to show the block of the engine address in force.
constexpr auto kBlockLimit = std::chrono::seconds(2);

// The engine's listening socket stays held until the program exits, so the port is never free
// for someone else while a page could still reach it: the pages are blocked first, and what is
// waited for is the engine's process, not the port.
void stop_engine(Application& app) {
  app.engine.keep_listeners_to_the_end();
  app.engine.request_shutdown();
  const auto record = app.state.get<EngineProcess>();
  if (!record) return;
  std::lock_guard lock(record->mutex);
  if (record->handle) record->handle->wait_ended(kPortWait);
}

// Stopping the engine drops what the page has not yet written to it (its chat tree): the page
// is given its moment first, and may keep an end that allows it from happening; its window then
// comes into sight with the page's offer, wherever it was (hidden in the tray, minimised, behind
// another). An end asked for while one waits for the page is not carried out; one the page may not
// keep only takes that choice away. Once the page has let the end go, its loads of the engine
// address are blocked, then the engine is stopped, then `then` runs.
void after_page_flush(Application& app, bool page_may_keep, bool relaunch,
                      std::function<void()> then) {
  if (app.ending) {
    if (!page_may_keep) app.end_may_be_kept = false;
    return;
  }
  app.ending = true;
  app.end_may_be_kept = page_may_keep;
  app.windows.flush_page(
      "main", kPageFlushLimit, [&app, relaunch, then = std::move(then)](PageAnswer answer) {
        if (answer == PageAnswer::Keep && app.end_may_be_kept) {
          app.ending = false;
          log::info("end kept: the page holds work it could not save and asks the user");
          app.kept_end_relaunches = relaunch;
          show_main_window(app);
          return;
        }
        // The page's last writes have reached the engine: from here on no page reaches the port.
        app.windows.block_engine_address(kBlockLimit, [&app, then] {
          app.ending = false;
          stop_engine(app);
          then();
        });
      });
}

}  // namespace

void on_tray_menu_event(Application& app, std::string_view item_id) {
  if (item_id == "show")
    show_main_window(app);
  else if (item_id == "quit")
    quit_app(app);
}

void show_main_window(Application& app) {
  if (!app.windows.window_exists("main")) return;
  app.windows.show("main");
  app.windows.focus("main");
}

void end_app(Application& app, EndRequest request) {
  after_page_flush(app, request.page_may_keep, request.relaunch, [&app, request] {
    const bool relaunch = request.relaunch || (request.answers_kept_end && app.kept_end_relaunches);
    end_engine(app.state);
    if (relaunch && app.relaunch_after_exit) app.relaunch_after_exit();
    app.exit(request.code);
  });
}

void quit_app(Application& app) { end_app(app, {.code = 0, .page_may_keep = true}); }

void end_engine(ManagedState& state) {
  state.manage(std::make_shared<EngineProcess>());
  const auto record = state.get<EngineProcess>();
  std::unique_ptr<ChildProcess> process;
  {
    std::lock_guard lock(record->mutex);
    record->closed = true;
    process = std::move(record->handle);
  }
  if (!process) return;
  // The group is signalled whether or not the engine is still there: its helpers may be.
  process->terminate();
  process->wait_ended(kTerminateGrace);
  process->kill();  // nothing left to end is no error
  process->wait_ended(kPortWait);
}

bool on_window_event(Application& app, std::string_view label, WindowEvent event) {
  switch (event) {
    case WindowEvent::CloseRequested: {
      const auto overlay = app.state.get<OverlayFlag>();
      if (label == "main" && overlay && overlay->enabled.load()) {
        app.windows.hide("main");
        return true;
      }
      // Closed once the page and the engine are done, unless the page keeps it open.
      after_page_flush(app, true, false,
                       [&app, closing = std::string(label)] { app.windows.close(closing); });
      return true;
    }
    case WindowEvent::Destroyed: {
      const auto record = app.state.get<EngineProcess>();
      if (!record) return false;
      std::unique_ptr<ChildProcess> process;
      {
        std::lock_guard lock(record->mutex);
        process = std::move(record->handle);
      }
      if (process) process->kill();  // an engine that has already ended is no error
      return false;
    }
    case WindowEvent::Other:
      return false;
  }
  return false;
}

}  // namespace orvia
