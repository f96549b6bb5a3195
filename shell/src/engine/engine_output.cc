/*
 * Turns the events of one engine start into log records and marks in EngineOutput when the process
 * and its output have ended. The pump takes events from the channel until it closes and passes
 * each to the handler. The end can be recorded directly or through Terminated, and `ended` makes
 * on_exit run once whichever comes first.
 */
#include "engine/engine_output.h"

#include "core/utf8.h"
#include "log/log.h"

namespace orvia {
namespace {

std::string optional_number(const std::optional<int>& value) {
  return value ? "Some(" + std::to_string(*value) + ")" : "None";
}

void log_output_line(log::Level level, std::string_view bytes) {
  // Checked first so that a disabled level costs no UTF-8 conversion.
  if (!log::enabled(level)) return;
  std::string line = utf8_lossy(bytes);
  // Trimming comes before one_line: the line's own ending vanishes, while a control character
  // inside it is escaped.
  log::write(level, "[sidecar] " + log::one_line(trim_end(line)));
}

}  // namespace

void record_engine_end(EngineOutput& output) {
  // exchange returns false to a single caller, even when two threads race here.
  if (!output.ended.exchange(true) && output.on_exit) output.on_exit();
}

void record_engine_exit(EngineOutput& output) {
  // Stored before the end is recorded, so an on_exit run from here already sees `exited` true.
  output.exited.store(true);
  record_engine_end(output);
}

void handle_engine_event(EngineOutput& output, const ProcessEvent& event) {
  if (const auto* out = std::get_if<StdoutBytes>(&event)) {
    log_output_line(log::Level::Info, out->bytes);
  } else if (const auto* err = std::get_if<StderrBytes>(&event)) {
    log_output_line(log::Level::Warn, err->bytes);
  } else if (const auto* failure = std::get_if<RunnerError>(&event)) {
    log::warn("[sidecar] error: " + failure->message);
  } else if (const auto* dropped = std::get_if<DroppedLines>(&event)) {
    log::warn("[sidecar] output queue full: " + std::to_string(dropped->count) + " lines dropped");
  } else if (const auto* end = std::get_if<Terminated>(&event)) {
    log::warn("[sidecar] exited code=" + optional_number(end->code) +
              " signal=" + optional_number(end->signal));
    record_engine_exit(output);
  }
}

void pump_sidecar_output(const std::shared_ptr<ProcessEventChannel>& events,
                         const std::shared_ptr<EngineOutput>& output) {
  while (auto event = events->receive()) handle_engine_event(*output, *event);
}

}  // namespace orvia
