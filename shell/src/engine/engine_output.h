// The record of one engine start: the tail of its output and whether it has ended, fed by
// that start's output task and read by the boot supervisor.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/process_events.h"

namespace orvia {

struct EngineOutput {
  // The tail of the start's event channel, which its reader fills (ProcessEventChannel::tail).
  explicit EngineOutput(std::shared_ptr<OutputTail> output_tail = std::make_shared<OutputTail>())
      : tail(std::move(output_tail)) {}

  const std::shared_ptr<OutputTail> tail;
  // The start's Terminated event has come: its output is complete.
  std::atomic<bool> exited{false};
  // The process has ended: set the moment the runner sees it exit, `exited` may come later.
  std::atomic<bool> ended{false};
  // Runs once `ended` is set, on the thread that set it; set before the process can end.
  std::function<void()> on_exit;

  std::string copy_tail() const { return tail->copy(); }
};

// The process has ended (ProcessEventChannel::when_ended); its last output may still come.
void record_engine_end(EngineOutput& output);
// The Terminated event has come: the output is complete, and the process ended.
void record_engine_exit(EngineOutput& output);

// Logs one runner event with its "[sidecar] …" record; the end sets `exited`.
void handle_engine_event(EngineOutput& output, const ProcessEvent& event);

// Runs until the runner closes `events`: every event goes through handle_engine_event.
// Blocking; the caller runs it on a thread of its own.
void pump_sidecar_output(const std::shared_ptr<ProcessEventChannel>& events,
                         const std::shared_ptr<EngineOutput>& output);

}  // namespace orvia
