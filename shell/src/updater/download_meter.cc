/*
 * Counts one download against its caps and splits the count into progress steps: add returns what
 * has gathered since the last report and finish the rest, so together they give the whole length.
 */
#include "updater/download_meter.h"

#include <utility>

namespace orvia::updater {

Result<DownloadMeter> DownloadMeter::start(std::optional<std::uint64_t> announced, TimePoint now) {
  if (announced && *announced > kMaxPackageBytes) return Error{"package larger than 1 GiB"};
  return DownloadMeter(announced, now);
}

Result<std::uint64_t> DownloadMeter::add(std::uint64_t bytes, TimePoint now) {
  received_ += bytes;
  unreported_ += bytes;
  if (announced_ && received_ > *announced_) return Error{"more bytes than announced"};
  if (received_ > kMaxPackageBytes) return Error{"package larger than 1 GiB"};
  // Holds back only while both limits are unmet: 80,000 bytes after 2 ms go out at once.
  if (unreported_ < kProgressBytes && now - last_report_ < kProgressInterval) return 0;
  last_report_ = now;
  return std::exchange(unreported_, 0);
}

Result<std::uint64_t> DownloadMeter::finish() {
  if (announced_ && received_ < *announced_) return Error{"fewer bytes than announced"};
  return std::exchange(unreported_, 0);
}

}  // namespace orvia::updater
