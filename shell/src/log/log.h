// The application log: records "{timestamp}[app_lib][LEVEL] message" at Info and above
// into one file that is begun anew when a write would take it past 40,000 bytes. A record
// that alone would pass that is cut (whole characters) and ends with kCutMarker. A NUL byte
// of a message is written as \0.
//
// Every function here is safe from any thread. Until `configure_file` has run (and in unit
// tests) records go nowhere, unless a ScopedLogCapture is alive.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvia::log {

enum class Level { Error, Warn, Info, Debug, Trace };

inline constexpr std::string_view kCutMarker = " [… record cut]";

// Records below the configured level (Info) are dropped before they are formatted.
void write(Level level, std::string_view message);
inline void error(std::string_view m) { write(Level::Error, m); }
inline void warn(std::string_view m) { write(Level::Warn, m); }
inline void info(std::string_view m) { write(Level::Info, m); }
inline void debug(std::string_view m) { write(Level::Debug, m); }

// Text handed in from outside (a page, the engine) as part of a record: line breaks are
// written as \n and \r, so that it cannot start records of its own.
std::string one_line(std::string_view text);

// True when a record of `level` would be written; lets callers skip costly formatting.
bool enabled(Level level);

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE".
std::string_view level_name(Level level);

// Points the file target at `folder`/`file_name`. A folder or file that cannot be written
// is not an error: records then simply do not reach the file.
void configure_file(const std::filesystem::path& folder, std::string_view file_name);

// The file records go to, empty before `configure_file` succeeded.
std::filesystem::path file_path();

// While alive, collects every record that passes the level filter as "[LEVEL] message"
// (in addition to the file target). One capture at a time; meant for unit tests.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(std::string_view line) const;
};

}  // namespace orvia::log
