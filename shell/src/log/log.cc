#include "log/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>

#include "core/utf8.h"

namespace orvia::log {
namespace {

constexpr Level kConfiguredLevel = Level::Info;
constexpr std::string_view kTarget = "app_lib";
// The file is begun anew rather than passing this size.
constexpr std::uintmax_t kMaxFileBytes = 40'000;

struct Sink {
  std::mutex mutex;
  std::filesystem::path path;
  std::uintmax_t size = 0;
  std::vector<std::string>* capture = nullptr;
};

// Never destroyed: threads that outlive main (engine output, supervisor) may still log.
Sink& sink() {
  static Sink* instance = new Sink;
  return *instance;
}

std::string timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "[%Y-%m-%d][%H:%M:%S]", &local);
  return text;
}

// Appends one record to the file, deleting and restarting it when the record would take
// it past the size limit. Caller holds the sink's lock.
void append_to_file(Sink& s, const std::string& record) {
  if (s.path.empty()) return;
  if (s.size + record.size() > kMaxFileBytes) {
    std::error_code ignored;
    std::filesystem::remove(s.path, ignored);
    s.size = 0;
  }
  std::ofstream out(s.path, std::ios::binary | std::ios::app);
  if (!out) return;
  out.write(record.data(), static_cast<std::streamsize>(record.size()));
  out.flush();
  if (out) s.size += record.size();
}

}  // namespace

std::string_view level_name(Level level) {
  switch (level) {
    case Level::Error:
      return "ERROR";
    case Level::Warn:
      return "WARN";
    case Level::Info:
      return "INFO";
    case Level::Debug:
      return "DEBUG";
    case Level::Trace:
      return "TRACE";
  }
  return "INFO";
}

bool enabled(Level level) { return static_cast<int>(level) <= static_cast<int>(kConfiguredLevel); }

std::string one_line(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

void write(Level level, std::string_view message) {
  if (!enabled(level)) return;
  Sink& s = sink();
  std::string record = timestamp();
  record += '[';
  record += kTarget;
  record += "][";
  record += level_name(level);
  record += "] ";
  // A NUL byte of any text, the shell's own too, would make the file binary to every reader.
  std::string escaped;
  if (message.find('\0') != std::string_view::npos) {
    for (char c : message) {
      if (c == '\0')
        escaped += "\\0";
      else
        escaped += c;
    }
    message = escaped;
  }
  // The file must stay under its bound even with this record alone in it.
  std::string cut;
  if (record.size() + message.size() + 1 >= kMaxFileBytes) {
    const std::size_t room = kMaxFileBytes - 2 - record.size() - kCutMarker.size();
    cut = std::string(message.substr(0, utf8_cut(message, room))) + std::string(kCutMarker);
    message = cut;
  }
  record += message;
  record += '\n';
  std::lock_guard lock(s.mutex);
  if (s.capture) {
    std::string line = "[";
    line += level_name(level);
    line += "] ";
    line += message;
    s.capture->push_back(std::move(line));
  }
  append_to_file(s, record);
}

void configure_file(const std::filesystem::path& folder, std::string_view file_name) {
  const std::filesystem::path path = folder / std::string(file_name);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.path = path;
  s.size = ec ? 0 : size;
}

std::filesystem::path file_path() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  return s.path;
}

namespace {
std::vector<std::string>& capture_buffer() {
  static auto* lines = new std::vector<std::string>;
  return *lines;
}
}  // namespace

ScopedLogCapture::ScopedLogCapture() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  capture_buffer().clear();
  s.capture = &capture_buffer();
}

ScopedLogCapture::~ScopedLogCapture() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.capture = nullptr;
}

std::vector<std::string> ScopedLogCapture::lines() const {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  return capture_buffer();
}

bool ScopedLogCapture::contains(std::string_view line) const {
  for (const auto& l : lines())
    if (l == line) return true;
  return false;
}

}  // namespace orvia::log
