// Counting a package download: the caps (1 GiB, and never more than the server announced)
// and when to report progress (about every 64 KiB or 50 ms).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "core/result.h"

namespace orvia::updater {

inline constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kProgressBytes = 64 * 1024;
inline constexpr std::chrono::milliseconds kProgressInterval{50};

class DownloadMeter {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // Fails when the server announces more than the cap.
  static Result<DownloadMeter> start(std::optional<std::uint64_t> announced, TimePoint now);

  // Counts `bytes` more at `now`: the length to report now (0 for nothing yet), or a failure
  // once more arrived than announced or than the cap allows.
  Result<std::uint64_t> add(std::uint64_t bytes, TimePoint now);
  // The bytes not reported yet, at the end; fails when fewer arrived than announced.
  Result<std::uint64_t> finish();

 private:
  DownloadMeter(std::optional<std::uint64_t> announced, TimePoint now)
      : announced_(announced), last_report_(now) {}
  std::optional<std::uint64_t> announced_;
  std::uint64_t received_ = 0;
  std::uint64_t unreported_ = 0;
  TimePoint last_report_;
};

}  // namespace orvia::updater
