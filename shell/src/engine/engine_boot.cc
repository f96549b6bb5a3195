#include "engine/engine_boot.h"

#include <chrono>
#include <optional>

#include "engine/boot_error_page.h"
#include "log/log.h"

namespace orvia {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kAttempts = 2;
constexpr auto kBootDeadline = seconds(30);
constexpr auto kPollPeriod = milliseconds(100);
constexpr auto kNavigationGap = seconds(2);
constexpr auto kWaitAfterShutdown = seconds(3);
constexpr auto kWaitAfterKill = seconds(2);
constexpr std::string_view kBindFailureMarker = "address already in use";
constexpr std::string_view kProductWord = "orvia";

struct AttemptFailure {
  std::string message;
  bool bind = false;
  // Who held the port instead of the engine, when that was seen.
  std::optional<std::string> holder;
};

// What one attempt came to: success, or a failure with its text; a spawn failure ends the
// supervisor at once.
struct AttemptOutcome {
  enum Kind { Booted, Failed, SpawnFailed } kind;
  AttemptFailure failure;
};

// Only the http form with a host, as the shell page address is always written.
std::string check_url(std::string_view url) {
  constexpr std::string_view scheme = "http://";
  if (url.substr(0, scheme.size()) != scheme || url.size() == scheme.size())
    return "relative URL without a base";
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ') return "invalid character in URL";
  return {};
}

void store_engine_process(const EngineHost& app, std::unique_ptr<ChildProcess> handle) {
  app.state.manage(std::make_shared<EngineProcess>());
  auto present = app.state.get<EngineProcess>();
  std::lock_guard lock(present->mutex);
  // The program is ending: this engine must not outlive it.
  if (present->closed) {
    handle->kill();
    return;
  }
  // The previous attempt's handle is only released: that engine keeps running if it does.
  present->handle = std::move(handle);
}

AttemptOutcome run_attempt(const EngineHost& app, const std::vector<std::string>& command_line) {
  // An earlier engine's socket, still held, would keep this one from binding the port.
  app.engine.let_go_of_listeners();
  auto program = app.processes.prepare_sidecar(kEngineExecutable);
  if (!program) {
    log::error("failed to spawn orvia sidecar: " + program.error());
    return {AttemptOutcome::SpawnFailed,
            {boot_failure_message(program.error()), false, std::nullopt}};
  }
  auto spawned = app.processes.spawn(program.value(), command_line);
  if (!spawned) {
    log::error("failed to spawn orvia sidecar: " + spawned.error());
    return {AttemptOutcome::SpawnFailed,
            {boot_failure_message(spawned.error()), false, std::nullopt}};
  }
  const auto engine_pid = static_cast<std::uint32_t>(spawned.value().handle->pid());
  store_engine_process(app, std::move(spawned.value().handle));
  app.state.manage(std::make_shared<EngineTrust>());
  const auto trust = app.state.get<EngineTrust>();
  auto output = std::make_shared<EngineOutput>(spawned.value().events->tail());
  output->on_exit = [weak = std::weak_ptr<EngineTrust>(trust), ended = output.get()] {
    if (const auto held = weak.lock()) held->ended(*ended);
  };
  // Seen the moment the engine exits, not once its output has drained: from then on, whoever
  // takes the port next is not this engine.
  spawned.value().events->when_ended([output] { record_engine_end(*output); });
  app.start_output_task(spawned.value().events, output);

  const std::string address = shell_page_address(app.version);
  if (const std::string invalid = check_url(address); !invalid.empty()) {
    log::error("invalid sidecar URL " + address + ": " + invalid);
    return {AttemptOutcome::Failed, {boot_failure_message(""), false, std::nullopt}};
  }

  const auto deadline = app.clock.now() + kBootDeadline;
  std::optional<Clock::TimePoint> last_navigation;
  // Set once the port answered for someone else: their page is never loaded.
  std::optional<std::string> foreign;
  for (;;) {
    const std::string tail = output->copy_tail();
    if (output->exited.load()) {
      AttemptFailure failure{boot_failure_message(tail),
                             foreign || tail.find(kBindFailureMarker) != std::string::npos,
                             foreign};
      log::error(std::string("orvia sidecar exited before landing; boot failure (bind=") +
                 (failure.bind ? "true" : "false") + "): " + failure.message);
      return {AttemptOutcome::Failed, failure};
    }
    if (tail_shows_shell_request(tail)) {
      log::info("orvia shell loaded from sidecar at " + std::string(kEngineBaseAddress));
      return {AttemptOutcome::Booted, {}};
    }
    const auto now = app.clock.now();
    if (now >= deadline) {
      log::error("orvia shell did not load from " + std::string(kEngineBaseAddress) +
                 " within 30s");
      if (foreign) return {AttemptOutcome::Failed, {boot_failure_message(""), true, foreign}};
      return {AttemptOutcome::Failed,
              {boot_timeout_message(log::file_path()), false, std::nullopt}};
    }
    // Whole seconds only: 1.9 s after a navigation counts as 1 and is too soon.
    const bool due = !last_navigation ||
                     std::chrono::duration_cast<seconds>(now - *last_navigation) >= kNavigationGap;
    // Who listens is read from /proc before anything reaches the port: a listener that is not
    // this engine is never probed, let alone shown.
    if (due && app.windows.window_exists("main") &&
        app.engine.holding().owner != PortHolding::Free) {
      if (!app.engine.held_only_by(engine_pid)) {
        if (!foreign) {
          foreign = app.engine.holder_text();
          log::warn(*foreign + ", not by the engine orvia started; not navigating");
        }
      } else if (app.engine.port_open()) {
        // Held before the pages may reach the port, so that it stays taken after this engine.
        app.engine.hold_listeners(engine_pid);
        trust->confirm(output);
        if (const Status navigated = app.windows.navigate("main", address); navigated) {
          log::info("navigating webview to sidecar at " + address);
          last_navigation = app.clock.now();
        } else {
          log::error("failed to navigate to sidecar: " + navigated.error());
          return {AttemptOutcome::Failed,
                  {boot_failure_message(navigated.error()), false, std::nullopt}};
        }
      }
    }
    app.clock.sleep_for(kPollPeriod);
  }
}

// Frees the engine port for a second attempt: asks the holder to stop and, failing that,
// ends it by force when it is an orvia process. Another user's holder gets neither: who holds
// the port is decided before anything is sent.
std::optional<std::string> reap_stale_holder(const EngineHost& app) {
  const std::string address(kEngineSocketAddress);
  const auto left_alone = [&app] {
    std::string holder = app.engine.holder_text();
    log::warn(holder + "; neither asking it to stop nor ending it — retry will fail and surface");
    return holder;
  };
  if (app.engine.holding().owner == PortHolding::OtherUser) return left_alone();
  app.engine.request_shutdown();
  app.engine.wait_port_free(kWaitAfterShutdown);
  // Another user's process may have taken the port meanwhile.
  if (app.engine.holding().owner == PortHolding::OtherUser) return left_alone();
  if (!app.engine.port_open()) {
    log::info("sidecar port " + address + " freed after /api/shutdown");
    return std::nullopt;
  }
  const auto pid = app.engine.find_listener();
  if (!pid) return std::nullopt;
  const auto name = app.engine.image_name(*pid);
  if (!name) return std::nullopt;
  if (name->find(kProductWord) != std::string::npos) {
    log::warn("orvia holder of " + address + " did not exit on /api/shutdown; force-killing pid=" +
              std::to_string(*pid) + " cmd=" + log::one_line(*name));
    if (app.engine.force_kill(*pid)) {
      app.engine.wait_port_free(kWaitAfterKill);
      return std::nullopt;
    }
    return left_alone();
  }
  log::warn("port " + address + " held by non-orvia process pid=" + std::to_string(*pid) + " (" +
            log::one_line(*name) + "); not reaping — retry will fail and surface");
  return app.engine.holder_text();
}

// The boot-error text, naming the port's holder when it is someone else.
std::string with_holder(const AttemptFailure& failure, const std::optional<std::string>& holder) {
  const auto& known = failure.holder ? failure.holder : holder;
  return known ? failure.message + "\n" + *known + "." : failure.message;
}

}  // namespace

std::string shell_page_address(std::string_view version) {
  return std::string(kEngineBaseAddress) + "/?desktop=1&v=" + std::string(version);
}

bool tail_shows_shell_request(std::string_view tail) {
  while (!tail.empty()) {
    const auto nl = tail.find('\n');
    std::string_view line = tail.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find("component=request") != std::string_view::npos &&
        line.find("method=GET") != std::string_view::npos &&
        line.find("desktop=1") != std::string_view::npos)
      return true;
    if (nl == std::string_view::npos) break;
    tail.remove_prefix(nl + 1);
  }
  return false;
}

void engine_boot(const EngineHost& app, const std::vector<std::string>& command_line) {
  std::optional<std::string> holder;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt > 0 && !app.windows.window_exists("main")) {
      log::info("orvia window closed during boot; aborting before retry");
      return;
    }
    const AttemptOutcome outcome = run_attempt(app, command_line);
    if (outcome.kind == AttemptOutcome::Booted) return;
    if (outcome.kind == AttemptOutcome::SpawnFailed) {
      show_boot_error(app.windows, outcome.failure.message);
      return;
    }
    if (outcome.failure.bind && attempt == 0) {
      log::warn("orvia sidecar bind-failure on attempt " + std::to_string(attempt) +
                "; reaping stale holder of " + std::string(kEngineSocketAddress) +
                " and retrying once");
      holder = reap_stale_holder(app);
      continue;
    }
    const std::string message = with_holder(outcome.failure, holder);
    log::error("orvia never reached the sidecar; surfacing boot error to the webview: " + message);
    show_boot_error(app.windows, message);
    return;
  }
}

}  // namespace orvia
