// The record of one engine start: the tail of its output and whether it has ended, fed by
// that start's output task and read by the boot supervisor.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/process_events.h"

namespace orvia {

struct EngineOutput {
  static constexpr std::size_t kTailBytes = 4096;

  std::mutex tail_mutex;
  std::string tail;  // whole UTF-8 characters, at most kTailBytes bytes
  std::atomic<bool> exited{false};

  // A copy of the tail taken under its lock.
  std::string copy_tail();
};

// Appends `bytes` (decoded lossily) and keeps only the last 4096 bytes, cut forward to a
// character boundary.
void append_engine_tail(EngineOutput& output, std::string_view bytes);

void record_engine_exit(EngineOutput& output);

// Logs one runner event with its "[sidecar] …" record and folds it into `output`.
void handle_engine_event(EngineOutput& output, const ProcessEvent& event);

// Runs until the runner closes `events`: every event goes through handle_engine_event.
// Blocking; the caller runs it on a thread of its own.
void pump_sidecar_output(std::shared_ptr<ProcessEventChannel> events,
                         std::shared_ptr<EngineOutput> output);

}  // namespace orvia
