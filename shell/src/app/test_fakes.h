// Fakes of the outside facilities for unit tests of the supervisor and the handlers.
// A FakeClock only moves when the code under test sleeps; scripted engine output is fed
// into the attempt's EngineOutput at the fake times the script gives.
#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>

#include "app/application.h"
#include "config/app_config.h"
#include "engine/engine_link.h"
#include "engine/held_listener.h"
#include "engine/port_holder.h"

namespace orvia::testing {

using namespace std::chrono_literals;

class FakeClock final : public Clock {
 public:
  TimePoint now() override { return now_; }
  void sleep_for(std::chrono::milliseconds d) override {
    now_ += d;
    if (on_sleep) on_sleep();
  }
  std::chrono::milliseconds since_start() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now_ - TimePoint{});
  }
  std::function<void()> on_sleep;

 private:
  TimePoint now_{};
};

class FakeWindows final : public WindowHost {
 public:
  explicit FakeWindows(FakeClock& clock) : clock_(clock) {}
  struct Navigation {
    std::string label, url;
    std::chrono::milliseconds at;
  };
  bool window_exists(std::string_view label) override { return open.count(std::string(label)) > 0; }
  Status navigate(std::string_view label, std::string_view url) override {
    if (!navigation_failure.empty()) return Error{navigation_failure};
    navigations.push_back({std::string(label), std::string(url), clock_.since_start()});
    return {};
  }
  void show(std::string_view label) override { calls.push_back("show " + std::string(label)); }
  void focus(std::string_view label) override { calls.push_back("focus " + std::string(label)); }
  void hide(std::string_view label) override { calls.push_back("hide " + std::string(label)); }
  void close(std::string_view label) override { calls.push_back("close " + std::string(label)); }
  // Answers `page_answer` at once unless `hold_flushes`; a held answer waits in `flushes`.
  void flush_page(std::string_view label, std::chrono::milliseconds limit,
                  std::function<void(PageAnswer)> done) override {
    calls.push_back("flush " + std::string(label) + " " + std::to_string(limit.count()) + "ms");
    if (hold_flushes)
      flushes.push_back(std::move(done));
    else
      done(page_answer);
  }

  void block_engine_address(std::chrono::milliseconds limit,
                            std::function<void()> in_force) override {
    calls.push_back("block engine address " + std::to_string(limit.count()) + "ms");
    if (hold_blocks)
      blocks.push_back(std::move(in_force));
    else
      in_force();
  }
  // Blocks in force at once unless `hold_blocks`; a held one waits in `blocks`.
  bool hold_blocks = false;
  std::vector<std::function<void()>> blocks;

  bool hold_flushes = false;
  PageAnswer page_answer = PageAnswer::Quit;
  std::vector<std::function<void(PageAnswer)>> flushes;

  std::set<std::string> open = {"main"};
  std::string navigation_failure;
  std::vector<Navigation> navigations;
  std::vector<std::string> calls;

 private:
  FakeClock& clock_;
};

class FakeChild final : public ChildProcess {
 public:
  // `killed` gets the pid for each kill and its negation for each terminate.
  explicit FakeChild(int pid, std::vector<int>* killed) : pid_(pid), killed_(killed) {}
  int pid() const override { return pid_; }
  std::string kill() override {
    killed_->push_back(pid_);
    return {};
  }
  std::string terminate() override {
    killed_->push_back(-pid_);
    return {};
  }
  bool wait_ended(std::chrono::milliseconds) override { return true; }

 private:
  int pid_;
  std::vector<int>* killed_;
};

// Engine output of one attempt: events at times measured from the attempt's spawn.
using EngineScript = std::vector<std::pair<std::chrono::milliseconds, ProcessEvent>>;

class FakeRunner final : public ProcessRunner {
 public:
  Result<std::filesystem::path> prepare_sidecar(std::string_view name) override {
    prepared.emplace_back(name);
    if (!prepare_failure.empty()) return Error{prepare_failure};
    return std::filesystem::path("/opt/orvia/binaries/orvia-x86_64-unknown-linux-gnu");
  }
  Result<SpawnedProcess> spawn(const std::filesystem::path& program,
                               const std::vector<std::string>& args) override {
    if (!spawn_failure.empty()) return Error{spawn_failure};
    spawns.emplace_back(program, args);
    return SpawnedProcess{
        std::make_unique<FakeChild>(100 + static_cast<int>(spawns.size()), &killed),
        std::make_shared<ProcessEventChannel>()};
  }
  std::string prepare_failure, spawn_failure;
  std::vector<std::string> prepared;
  std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> spawns;
  std::vector<int> killed;
};

class FakeEngineLink final : public EngineLink {
 public:
  bool port_open(std::chrono::milliseconds) override {
    ++probes;
    return port_answers ? port_answers() : false;
  }
  void wait_port_free(std::chrono::seconds limit, const std::function<bool()>& may_probe) override {
    if (!may_probe()) return;
    calls.push_back("wait " + std::to_string(limit.count()));
    if (on_wait) on_wait();
  }
  void request_shutdown() override { calls.emplace_back("shutdown"); }
  std::function<bool()> port_answers;
  std::function<void()> on_wait;
  std::vector<std::string> calls;  // shutdown requests and waits
  int probes = 0;
};

// The user the fakes' program runs as, and another user.
inline constexpr std::uint32_t kThisUser = 1000;
inline constexpr std::uint32_t kOtherUser = 65534;

class FakePortHolders final : public PortHolders {
 public:
  std::optional<std::uint32_t> find_listener(std::uint16_t port) override {
    searched_ports.push_back(port);
    return pid;
  }
  std::vector<PortListener> listeners(std::uint16_t) override { return port_listeners; }
  std::optional<std::uint32_t> process_owner(std::uint32_t) override { return owner; }
  std::optional<std::string> image_name(std::uint32_t) override { return name; }
  std::optional<std::string> user_name(std::uint32_t uid) override {
    if (uid == kOtherUser) return "nobody";
    return std::nullopt;
  }
  void force_kill(std::uint32_t p) override { killed.push_back(p); }
  bool held_only_by(std::uint16_t, std::uint32_t) override { return engine_holds_port; }
  std::vector<ListenerDescriptor> listener_descriptors(std::uint16_t,
                                                       std::uint32_t ancestor) override {
    descriptors_asked_for.push_back(ancestor);
    return descriptors;
  }
  // A duplicate whose process is an event descriptor the test sets (end_source) to end it.
  TakenListener take_listener(const ListenerDescriptor& descriptor) override {
    taken.push_back(descriptor);
    if (!refusal.empty()) return {std::nullopt, refusal};
    UniqueFd process(::eventfd(0, EFD_CLOEXEC));
    sources.emplace_back(::dup(process.get()));
    return {HeldListener(std::move(process), UniqueFd(), descriptor.inode), {}};
  }
  void end_source(std::size_t index) {
    const std::uint64_t one = 1;
    static_cast<void>(::write(sources.at(index).get(), &one, sizeof one));
  }
  // By default one listener of this user holds the port; whether it answers is the link's.
  std::vector<PortListener> port_listeners = {{kThisUser, 4242, kThisUser}};
  std::optional<std::uint32_t> owner = kThisUser;
  bool engine_holds_port = true;
  std::optional<std::uint32_t> pid;
  std::optional<std::string> name;
  std::vector<std::uint16_t> searched_ports;
  std::vector<std::uint32_t> killed;
  std::vector<ListenerDescriptor> descriptors;
  std::string refusal;  // set: the system refuses every duplicate, so
  std::vector<std::uint32_t> descriptors_asked_for;
  std::vector<ListenerDescriptor> taken;
  std::vector<UniqueFd> sources;
};

class FakeTray final : public TrayHost {
 public:
  Status create_tray(TrayDefinition d) override {
    definitions.push_back(std::move(d));
    if (!failure.empty()) return Error{failure};
    return {};
  }
  std::vector<TrayDefinition> definitions;
  std::string failure;
};

// An application over fakes. Each spawn's output follows the next script of `scripts`.
struct FakeApp {
  FakeApp() : windows(clock), port(engine, holders, kThisUser) {
    clock.on_sleep = [this] { feed_output(); };
  }

  Application& app() {
    if (!app_) {
      // Designated initialisers need `new`: Application is neither copied nor moved.
      // NOLINTNEXTLINE(modernize-make-unique)
      app_.reset(new Application{
          .context = context,
          .paths = paths,
          .state = {},
          .windows = windows,
          .tray = tray,
          .processes = runner,
          .engine = port,
          .clock = clock,
          .exit = [this](int code) { exit_codes.push_back(code); },
          .relaunch_after_exit = [this] { ++relaunches; },
          .spawn_blocking =
              [this](std::function<void()> job) { blocking_jobs.push_back(std::move(job)); },
          .start_output_task =
              [this](std::shared_ptr<ProcessEventChannel> events,
                     std::shared_ptr<EngineOutput> output) {
                outputs.push_back({std::move(events), std::move(output), clock.now(), 0});
              },
      });
    }
    return *app_;
  }

  // Applies the due events of the current attempt's script.
  void feed_output() {
    if (outputs.empty() || outputs.size() > scripts.size()) return;
    auto& attempt = outputs.back();
    const auto& script = scripts[outputs.size() - 1];
    // Through the channel, as the runner's reader delivers it (and feeds the tail).
    while (attempt.next < script.size() &&
           clock.now() - attempt.started >= script[attempt.next].first) {
      attempt.events->push(script[attempt.next++].second);
      if (auto event = attempt.events->receive()) handle_engine_event(*attempt.output, *event);
    }
  }

  struct Attempt {
    std::shared_ptr<ProcessEventChannel> events;
    std::shared_ptr<EngineOutput> output;
    Clock::TimePoint started;
    std::size_t next;
  };

  config::AppContext context = config::app_context().value();
  AppPaths paths;
  FakeClock clock;
  FakeWindows windows;
  FakeTray tray;
  FakeRunner runner;
  FakeEngineLink engine;
  FakePortHolders holders;
  EnginePort port;
  std::vector<EngineScript> scripts;
  std::vector<Attempt> outputs;
  std::vector<int> exit_codes;
  int relaunches = 0;
  std::vector<std::function<void()>> blocking_jobs;

 private:
  std::unique_ptr<Application> app_;
};

}  // namespace orvia::testing
