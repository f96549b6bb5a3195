#include "app/run.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "app/application.h"
#include "app/command_table.h"
#include "app/setup.h"
#include "app/sidecar_lookup.h"
#include "app/single_instance.h"
#include "app/tray_events.h"
#include "bridge/command_bridge.h"
#include "core/fatal.h"
#include "engine/web_process_recovery.h"
#include "log/log.h"
#include "permissions/permission_tables.h"
#include "platform/capture_facilities.h"
#include "platform/child_process.h"
#include "platform/credential_store_secret.h"
#include "platform/curl_release_feed.h"
#include "platform/engine_address_filter.h"
#include "platform/event_loop.h"
#include "platform/gtk_windows.h"
#include "platform/instance_lock.h"
#include "platform/main_thread.h"
#include "platform/relaunch.h"
#include "platform/shell_bridge.h"
#include "platform/tray.h"
#include "updater/signature_check.h"
#include "updater/tarball_installer.h"
#include "updater/update_service.h"

namespace orvia {
namespace {

constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;

struct ContextJob {
  std::optional<config::AppContext> context;
  std::string failure;
};

// Builds the context on a thread with an 8 MiB stack and joins it.
config::AppContext build_context_on_thread() {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextStackBytes);
  ContextJob job;
  pthread_t thread;
  const int failed = pthread_create(
      &thread, &attributes,
      [](void* data) -> void* {
        auto* j = static_cast<ContextJob*>(data);
        auto built = config::app_context();
        if (built)
          j->context = std::move(built.value());
        else
          j->failure = built.error();
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (failed != 0) fatal("unable to create thread with 8MiB stack");
  pthread_join(thread, nullptr);
  if (!job.context) {
    std::fprintf(stderr, "the generated application context failed during creation: %s\n",
                 job.failure.c_str());
    std::fflush(stderr);
    std::_Exit(101);
  }
  return std::move(*job.context);
}

std::optional<std::filesystem::path> executable_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return std::nullopt;
  return exe.parent_path();
}

// Everything the application refers to. Never freed: the supervisor and the engine-output
// tasks run on detached threads and keep using it until the process ends.
struct Runtime {
  explicit Runtime(config::AppContext built)
      : context(std::move(built)),
        paths{platform::app_data_dir(context.identity.identifier),
              std::filesystem::path(ORVIA_RESOURCE_DIR), executable_dir()},
        processes([this](std::string_view name) { return locate_sidecar(paths, name); },
                  {std::string(kUpdateTokenVariable)}),
        windows([this](std::string_view label,
                       WindowEvent event) { return on_window_event(app, label, event); },
                [this] { loop.quit(0); },
                [this](std::string_view label, std::string_view reason) {
                  recovery.terminated(label, reason);
                }),
        app{
            .context = context,
            .paths = paths,
            .state = {},
            .windows = windows,
            .tray = tray,
            .processes = processes,
            .engine = *engine,
            .clock = clock,
            .exit = [this](int code) { loop.quit(code); },
            .relaunch_after_exit = platform::request_relaunch,
            .spawn_blocking =
                [](std::function<void()> job) { std::thread(std::move(job)).detach(); },
            .start_output_task =
                [](std::shared_ptr<ProcessEventChannel> events,
                   std::shared_ptr<EngineOutput> output) {
                  std::thread(pump_sidecar_output, std::move(events), std::move(output)).detach();
                },
        },
        recovery(windows, clock,
                 {platform::app_page_url(context.main_window.url),
                  shell_page_address(context.identity.version)},
                 [this] {
                   const auto trust = app.state.get<EngineTrust>();
                   return trust && trust->confirmed();
                 }) {}

  platform::EventLoop loop;  // initialises GTK, so it comes first
  const config::AppContext context;
  const AppPaths paths;
  platform::LinuxProcessRunner processes;
  const std::unique_ptr<EnginePort> engine = EnginePort::system(::geteuid());
  SystemClock clock;
  platform::IndicatorTrayHost tray;
  platform::GtkWindowHost windows;
  Application app;
  WebProcessRecovery recovery;
};

// Asks for the restart; once the answer has reached the page the program ends like "Quit
// orvia" (the page may keep it while its work is not saved), the engine asked to stop first, and
// starts again.
std::function<void()> restart_request(Application& app) {
  return [&app] {
    platform::post_to_main_thread(
        [&app] { end_app(app, {.page_may_keep = true, .relaunch = true}); });
  };
}

// The page's exit, the same way, with the page's code; it answers an end the page kept.
std::function<void(int)> exit_request(Application& app) {
  return [&app](int code) {
    platform::post_to_main_thread(
        [&app, code] { end_app(app, {.code = code, .answers_kept_end = true}); });
  };
}

// The environment's update token, read once and dropped from the environment at once, so
// that no child (the engine, the web view's processes) inherits it.
std::optional<std::string> take_update_token_variable() {
  const std::string name(kUpdateTokenVariable);
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  std::string token(value);
  ::unsetenv(name.c_str());
  return token;
}

UpdateChannel build_channel(const config::AppContext& context, const ChannelOverride& override) {
  UpdateChannel channel;
  const auto& endpoints = context.updater.at("endpoints");
  if (!endpoints.empty()) channel.endpoint = endpoints.at(0).get<std::string>();
  channel.pubkey = context.updater.at("pubkey").get<std::string>();
  if (override) override(channel);
  return channel;
}

// The updater's facilities. The install root is the folder of the running program.
struct UpdaterSide {
  UpdaterSide(Application& app, const UpdateChannel& channel)
      : feed(channel.ca_file),
        signatures(channel.pubkey),
        installer(app.paths.executable_dir.value_or(std::filesystem::path()), renames),
        updates(channel.endpoint, app.context.identity.version, feed, signatures, installer),
        services{updates, platform::bridge_events(), app.spawn_blocking,
                 [](std::function<void()> job) { platform::post_to_main_thread(std::move(job)); }} {
  }

  platform::CurlReleaseFeed feed;
  updater::MinisignCheck signatures;
  updater::SystemRenames renames;
  updater::TarballInstaller installer;
  updater::UpdateService updates;
  updater::UpdaterServices services;
};

// What pages reach through the command bridge. Built once the loop runs (the X11 facilities
// need it), before the first window; kept to the end of the process.
struct CommandSide {
  CommandSide(Application& app, const UpdateChannel& channel,
              const std::optional<std::string>& token_variable)
      : updater(app, channel),
        capture(app.state, app.windows, app.spawn_blocking, platform::bridge_events(),
                [&app] { return app.engine.port_open(capture::kEngineProbeTimeout); }),
        services{credentials,
                 app.windows,
                 app.state,
                 capture.shortcuts,
                 restart_request(app),
                 [&token_variable](std::string_view name) {
                   return name == kUpdateTokenVariable ? token_variable : std::nullopt;
                 }},
        toolkit{platform::bridge_events(),
                {app.context.identity.product_name, app.context.identity.version,
                 app.context.identity.identifier, platform::web_view_version()},
                restart_request(app),
                exit_request(app)},
        table(build_command_table(toolkit, services, &capture.commands, updater.services)),
        bridge(permissions::packaged_permission_tables().grants, table, [&app] {
          const auto trust = app.state.get<EngineTrust>();
          return trust && trust->confirmed();
        }) {}

  UpdaterSide updater;
  platform::SecretServiceStore credentials;
  platform::CaptureFacilities capture;
  CommandServices services;
  bridge::ToolkitServices toolkit;
  bridge::CommandTable table;
  bridge::CommandBridge bridge;
};

}  // namespace

int run(const ChannelOverride& override_channel) {
  platform::remember_start_path();
  // Before any thread starts: the environment is not changed safely beside other threads.
  static const std::optional<std::string> token_variable = take_update_token_variable();
  config::AppContext context = build_context_on_thread();
  // Before anything else of the program: a second start must not touch the engine or its port.
  static platform::UserInstanceLock instance(context.identity.identifier);
  const auto role = claim_or_hand_over(instance);
  if (!role) {
    if (const auto data_dir = platform::app_data_dir(context.identity.identifier))
      open_log_file(*data_dir);
    log::error(role.error());
    std::fprintf(stderr, "%s\n", role.error().c_str());
    return 1;
  }
  if (role.value() == StartRole::HandedOver) return 0;
  auto* runtime = new Runtime(std::move(context));
  // Placed before the supervisor can place one of its own: the windows' pages reach the engine
  // port only while this says the engine is confirmed. Posted, not waited for: the engine's
  // end is told on the thread that reaps it, which the main thread may be waiting for. The
  // ended engine's listening socket is let go once no page can reach the port any more.
  runtime->app.state.manage(std::make_shared<EngineTrust>([runtime] {
    platform::post_ahead_to_main_thread([runtime] {
      const auto trust = runtime->app.state.get<EngineTrust>();
      platform::engine_confirmation_changed(trust && trust->confirmed(), [runtime] {
        runtime->app.spawn_blocking([runtime] { runtime->engine->let_go_of_ended_listeners(); });
      });
    });
  }));
  const UpdateChannel channel = build_channel(runtime->context, override_channel);
  runtime->loop.on_end_signal([runtime] { end_app(runtime->app, {}); });
  const int code = runtime->loop.run([runtime, &channel] {
    if (auto done = setup_app(runtime->app); !done)
      fatal("error while running orvia application: " + done.error());
    platform::install_command_bridge(
        (new CommandSide(runtime->app, channel, token_variable))->bridge);
    platform::prepare_engine_address_filter();
    runtime->windows.create_window(runtime->context.main_window,
                                   *runtime->context.default_window_icon);
    instance.serve([runtime] { show_main_window(runtime->app); });
  });
  end_engine(runtime->app.state);
  // While the engine's socket is still held: no web view process of this run is left to reach
  // whoever takes the port once it is let go (a connection the port's full backlog dropped is
  // tried again by the system for as long as its process lives).
  platform::end_children();
  // The new run reads the token where this one found it; the children are ended by then.
  if (token_variable)
    ::setenv(std::string(kUpdateTokenVariable).c_str(), token_variable->c_str(), 1);
  platform::relaunch_if_requested();
  return code;
}

int app_main() { return run(); }

}  // namespace orvia
