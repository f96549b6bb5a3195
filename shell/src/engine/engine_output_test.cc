/*
 * Checks the bounded output tail, the event channel's queue and the log records made from its
 * events. The pump tests push events, close the channel and then pump on the same thread; without
 * the close, the pump would block on an empty queue. ScopedLogCapture collects the records for
 * comparison, and the tail is read separately because it keeps text that the log trims or the
 * queue drops. Counters in the hooks show that an end is told once, whatever the order.
 */
#include "engine/engine_output.h"

#include <gtest/gtest.h>

#include "log/log.h"

namespace orvia {
namespace {

TEST(EngineTail, AsciiOverflowKeepsTheLast4096Bytes) {
  OutputTail output;
  std::string chunk;
  for (int i = 0; i < 5000; ++i) chunk += static_cast<char>('a' + i % 26);
  output.append(chunk);
  // The first 904 bytes (5000 - 4096) are the ones to go.
  EXPECT_EQ(output.copy(), chunk.substr(5000 - 4096));
}

TEST(EngineTail, CutInsideAMultiByteCharacterMovesToTheNextCharacter) {
  // "€" is three bytes; 2000 of them are 6000 bytes, so the cut at 1904 falls on a
  // character start only every third byte.
  for (int shift = 0; shift < 3; ++shift) {
    // The cut is at 1904 + shift, which is 1904 bytes into the run of characters. As 1904 = 634 *
    // 3 + 2, the next character starts one byte later, leaving 4095 bytes, or 1365 whole
    // characters.
    OutputTail o;
    std::string chunk(static_cast<std::size_t>(shift), 'x');
    for (int i = 0; i < 2000; ++i) chunk += "\xE2\x82\xAC";
    o.append(chunk);
    const std::string tail = o.copy();
    EXPECT_LE(tail.size(), 4096u);
    EXPECT_GE(tail.size(), 4093u);
    EXPECT_EQ(tail.size() % 3, 0u) << "shift " << shift;
    EXPECT_EQ(tail.substr(0, 3), "\xE2\x82\xAC");
  }
}

TEST(EngineTail, LineEndsAreKeptAcrossChunks) {
  OutputTail output;
  output.append("one\r\n");
  output.append("two\n");
  EXPECT_EQ(output.copy(), "one\r\ntwo\n");
}

TEST(SidecarPump, RecordsEveryEventKindAndFeedsTheTail) {
  log::ScopedLogCapture capture;
  auto channel = std::make_shared<ProcessEventChannel>();
  // Sharing the channel's tail is essential: push fills it, while the pump only logs. With a tail
  // of its own, the output would read as empty.
  auto output = std::make_shared<EngineOutput>(channel->tail());
  channel->push(StdoutBytes{"listening on 127.0.0.1:7878  \n"});
  channel->push(StderrBytes{"bad \xFF byte\r\n"});
  channel->push(RunnerError{"read failed"});
  // Two ends are pushed to cover both forms, a code without a signal and a signal without a code.
  // on_exit is left empty here, which record_engine_end accepts.
  channel->push(Terminated{1, std::nullopt});
  channel->push(Terminated{std::nullopt, 9});
  channel->close();
  pump_sidecar_output(channel, output);

  EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                 "[INFO] [sidecar] listening on 127.0.0.1:7878",
                                 "[WARN] [sidecar] bad \xEF\xBF\xBD byte",
                                 "[WARN] [sidecar] error: read failed",
                                 "[WARN] [sidecar] exited code=Some(1) signal=None",
                                 "[WARN] [sidecar] exited code=None signal=Some(9)",
                             }));
  // The tail keeps the trailing spaces and line ends that the log drops. The invalid byte is
  // replaced here as well, and the runner's error text is added without a line end; Terminated
  // adds nothing.
  EXPECT_EQ(output->copy_tail(),
            "listening on 127.0.0.1:7878  \nbad \xEF\xBF\xBD byte\r\nread failed");
  EXPECT_TRUE(output->exited.load());
}

TEST(SidecarPump, EngineLinesCannotForgeRecords) {
  log::ScopedLogCapture capture;
  EngineOutput output;
  // Only the final newline is trimmed. The inner carriage return is written as a backslash and an
  // r, so the forged text stays within the one record.
  handle_engine_event(output, StdoutBytes{"ok\r[x][app_lib][ERROR] forged\n"});
  EXPECT_EQ(capture.lines(),
            std::vector<std::string>{"[INFO] [sidecar] ok\\r[x][app_lib][ERROR] forged"});
}

TEST(ProcessEventChannel, TellsTheEndOnceWhetherTheHookCameFirstOrNot) {
  for (const bool hook_first : {true, false}) {
    SCOPED_TRACE(hook_first ? "hook first" : "end first");
    ProcessEventChannel channel;
    int told = 0;
    if (hook_first) channel.when_ended([&told] { ++told; });
    EXPECT_EQ(told, 0);
    channel.ended();
    // A hook set after the end has to run straight away, since the second ended() tells nothing
    // more.
    if (!hook_first) channel.when_ended([&told] { ++told; });
    channel.ended();
    EXPECT_EQ(told, 1);
  }
}

// The engine counts as gone from the end the runner tells, before its output is complete; its
// Terminated event later neither tells it again nor is lost without that end.
TEST(EngineOutput, TheEndComesOnceFromWhicheverWaySaysItFirst) {
  for (const bool told_first : {true, false}) {
    SCOPED_TRACE(told_first ? "told first" : "Terminated only");
    EngineOutput output;
    int ends = 0;
    output.on_exit = [&ends] { ++ends; };
    if (told_first) {
      record_engine_end(output);
      EXPECT_TRUE(output.ended.load());
      EXPECT_FALSE(output.exited.load()) << "the output is not complete yet";
    }
    handle_engine_event(output, Terminated{0, std::nullopt});
    EXPECT_TRUE(output.ended.load());
    EXPECT_TRUE(output.exited.load());
    EXPECT_EQ(ends, 1);
  }
}

TEST(ProcessEventChannel, DropsOutputBeyondItsBoundAndSaysHowMuch) {
  log::ScopedLogCapture capture;
  auto channel = std::make_shared<ProcessEventChannel>();
  const std::size_t lines = ProcessEventChannel::kMaxQueuedLines + 10;
  for (std::size_t i = 0; i < lines; ++i) channel->push(StdoutBytes{"line\n"});
  // The tail has every line, the dropped ones too: a bind failure after a burst still shows.
  channel->push(StderrBytes{"bind: address already in use\n"});
  channel->push(Terminated{0, std::nullopt});  // never dropped
  // A line that is too big for the byte bound on its own is dropped too.
  channel->close();
  auto output = std::make_shared<EngineOutput>(channel->tail());
  pump_sidecar_output(channel, output);
  const auto records = capture.lines();
  // The queued lines fill the bound; the other two records are the drop notice and the exit. The
  // notice counts 11: ten surplus stdout lines and the stderr line.
  ASSERT_EQ(records.size(), ProcessEventChannel::kMaxQueuedLines + 2);
  EXPECT_EQ(records[records.size() - 2], "[WARN] [sidecar] output queue full: 11 lines dropped");
  EXPECT_TRUE(output->copy_tail().ends_with("line\nline\nbind: address already in use\n"));
  EXPECT_EQ(records.back(), "[WARN] [sidecar] exited code=Some(0) signal=None");
  EXPECT_TRUE(output->exited.load());

  // Bytes count as well, and room comes back as the reader takes lines.
  ProcessEventChannel bytes;
  // Two halves fill the byte bound, so even a short third line is dropped. Receiving one half
  // makes room again.
  const std::string big(ProcessEventChannel::kMaxQueuedBytes / 2, 'x');
  bytes.push(StdoutBytes{big});
  bytes.push(StdoutBytes{big});
  bytes.push(StdoutBytes{"one too many"});
  ASSERT_TRUE(bytes.receive());
  bytes.push(StdoutBytes{"fits again"});
  bytes.close();
  std::vector<std::string> seen;
  while (auto e = bytes.receive()) {
    if (auto* d = std::get_if<DroppedLines>(&*e))
      seen.push_back("dropped " + std::to_string(d->count));
    if (auto* o = std::get_if<StdoutBytes>(&*e))
      seen.push_back(o->bytes.size() < 100 ? o->bytes : "big");
  }
  // The first big line was taken by the receive above. The drop notice stands where the lost line
  // would have been, before the later one.
  EXPECT_EQ(seen, (std::vector<std::string>{"big", "dropped 1", "fits again"}));
}

}  // namespace
}  // namespace orvia
