/*
 * Fetches the update manifest into memory and the package into a file, both through run_chain(),
 * which makes one curl request per hop and takes redirects itself. The caller fills a Hop with two
 * callbacks: on_header_line() calls on_headers once the headers of a 2xx answer are complete, and
 * on_body_bytes() then passes the data to on_body. Either can stop the transfer, leaving its
 * reason in hop.stopped, which run_chain() reports ahead of curl's own error. fetch() limits the
 * time of the whole chain and the size; download() limits connecting and stalls, and leaves the
 * length to the DownloadMeter.
 */
#include "platform/curl_release_feed.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "core/fd_write.h"
#include "core/unique_fd.h"
#include "updater/download_meter.h"
#include "updater/manifest.h"
#include "updater/redirects.h"
#include "updater/release_check.h"

namespace orvia::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kConnectTimeout = 30s;
// A long, because curl_easy_setopt is variadic and reads this option as one.
constexpr long kStallSeconds = 30;

// Not copyable, since two owners would clean up the same handle twice.
struct EasyHandle {
  EasyHandle() : easy(curl_easy_init()) {}
  ~EasyHandle() {
    if (easy) curl_easy_cleanup(easy);
  }
  EasyHandle(const EasyHandle&) = delete;
  EasyHandle& operator=(const EasyHandle&) = delete;
  CURL* easy;
};

// curl keeps only a pointer to the list, so it has to live until the transfer is over. Freeing a
// null list does nothing.
struct HeaderList {
  ~HeaderList() { curl_slist_free_all(list); }
  curl_slist* list = nullptr;
};

// One request of a chain: what the body callback does with the bytes of a 2xx answer.
struct Hop {
  CURL* easy = nullptr;
  // Stays 0 until a full set of headers has arrived, which is how run_chain() knows that no answer
  // came.
  long status = 0;
  bool body_wanted = false;
  // Called once the headers of a 2xx answer are in; false stops the transfer.
  std::function<bool(std::optional<std::uint64_t> length)> on_headers;
  std::function<bool(const char* data, std::size_t size)> on_body;
  // Not reset between hops: run_chain() returns as soon as it is set.
  std::string stopped;  // why a callback stopped the transfer
};

// curl calls this once for each header line, and also for the blank line that ends the headers;
// only there is the status worth acting on.
std::size_t on_header_line(char* data, std::size_t size, std::size_t count, void* user) {
  auto* hop = static_cast<Hop*>(user);
  const std::string_view line(data, size * count);
  if (line != "\r\n" && line != "\n") return size * count;
  curl_easy_getinfo(hop->easy, CURLINFO_RESPONSE_CODE, &hop->status);
  if (hop->status < 200) return size * count;  // an interim answer; the real one follows
  hop->body_wanted = hop->status >= 200 && hop->status < 300;
  if (!hop->body_wanted) return size * count;
  // curl reports -1 when the answer gives no length, which becomes an empty optional.
  curl_off_t length = -1;
  curl_easy_getinfo(hop->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  // Returning fewer bytes than were given makes curl abort the transfer.
  if (!hop->on_headers(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt)) return 0;
  return size * count;
}

// Returning 0 for an unwanted body makes curl fail with a write error; run_chain() looks at the
// status first, so a redirect is still followed.
std::size_t on_body_bytes(char* data, std::size_t size, std::size_t count, void* user) {
  auto* hop = static_cast<Hop*>(user);
  // The bodies of redirects and refusals are not read.
  if (!hop->body_wanted) return 0;
  return hop->on_body(data, size * count) ? size * count : 0;
}

std::string host_of(const std::string& url) {
  const auto origin = updater::origin_of(url);
  return origin ? origin->host : "the release host";
}

// The cause of a failed transfer, in words; never a header value.
std::string describe(CURLcode code, const char* detail, const std::string& url, bool download) {
  const std::string said = detail && *detail ? std::string(" (") + detail + ")" : "";
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      // A download has no total time-out, so this code comes from the connect or the stall limit,
      // both 30 s.
      return download ? "no data within 30 seconds" + said : "timed out" + said;
    case CURLE_COULDNT_RESOLVE_HOST:
      return "DNS lookup failed for " + host_of(url);
    case CURLE_COULDNT_CONNECT:
      return "could not connect to " + host_of(url) + said;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "not an HTTPS address";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return "TLS failure" + said;
    default:
      return curl_easy_strerror(code) + said;
  }
}

struct ChainSettings {
  std::optional<std::filesystem::path> ca_file;
  // A point in time and not a duration, so that all hops share one allowance.
  std::optional<Clock::time_point> deadline;  // the check's whole time-out
  bool download = false;
};

// Runs the chain of requests from `url`, following allowed redirects, until a 2xx answer
// has been read through `hop`'s callbacks. The error is the cause without a prefix.
Status run_chain(const std::string& url, const updater::Headers& headers, Hop& hop,
                 const ChainSettings& settings) {
  if (!updater::is_https(url)) return Error{"not an HTTPS address"};
  updater::RedirectChain chain(url, headers);
  for (;;) {
    // A new handle for each hop, so no option or header of the last request carries over.
    EasyHandle handle;
    if (!handle.easy) return Error{"the HTTP library cannot start"};
    HeaderList list;
    for (const auto& [name, value] : chain.headers()) {
      // "Name;" sends an empty value; "Name:" would remove the header.
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      list.list = curl_slist_append(list.list, line.c_str());
    }
    char detail[CURL_ERROR_SIZE] = {};
    CURL* e = handle.easy;
    hop.easy = e;
    // If the next hop cannot connect, the status must read 0; a 302 left from the hop before would
    // be taken for a new redirect.
    hop.status = 0;
    hop.body_wanted = false;
    curl_easy_setopt(e, CURLOPT_URL, chain.url().c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    // curl must not follow by itself: chain.follow() decides on each redirect, and chain.headers()
    // supplies the headers for the next request.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for time-outs, which would not work with calls on several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list.list);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header_line);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &hop);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body_bytes);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &hop);
    if (settings.ca_file) {
      curl_easy_setopt(e, CURLOPT_CAINFO, settings.ca_file->c_str());
      // Clears the default certificate directory too, so that only the given bundle counts.
      curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(kConnectTimeout.count() * 1000));
    if (settings.deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*settings.deadline - Clock::now());
      // curl takes 0 as "no time-out", so a spent deadline has to end here. With 10 s in all and 4
      // s used by the first hop, the second gets 6000 ms.
      if (left <= 0ms) return Error{"timed out"};
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    }
    if (settings.download) {
      // Less than 1 byte per second over kStallSeconds ends the transfer as timed out.
      curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    }
    const CURLcode code = curl_easy_perform(e);
    if (!hop.stopped.empty()) return Error{hop.stopped};
    // The status is judged before `code`, which holds only a write error when a body was refused.
    // 304 is no redirect and is reported as an error below.
    if (hop.status >= 300 && hop.status < 400 && hop.status != 304) {
      const char* location = nullptr;
      // curl has already made a relative Location absolute. The string belongs to the handle, so
      // it is used before this round ends.
      curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
      if (!location) return Error{"HTTP " + std::to_string(hop.status) + " without a Location"};
      if (Status followed = chain.follow(location); !followed) return followed;
      continue;
    }
    if (hop.status >= 400 || (hop.status > 0 && hop.status < 200) || hop.status == 304)
      return Error{"HTTP " + std::to_string(hop.status)};
    // Reached with no answer at all, or with a 2xx answer that broke off.
    if (code != CURLE_OK) return Error{describe(code, detail, chain.url(), settings.download)};
    return {};
  }
}

}  // namespace

CurlReleaseFeed::CurlReleaseFeed(std::optional<std::filesystem::path> ca_file)
    : ca_file_(std::move(ca_file)) {
  // Otherwise the first curl_easy_init would do this setup, on whichever thread got there first.
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

Result<std::string> CurlReleaseFeed::fetch(const std::string& url, const updater::Headers& headers,
                                           std::chrono::milliseconds timeout) {
  std::string body;
  Hop hop;
  hop.on_headers = [&](std::optional<std::uint64_t> length) {
    // Turns down an announced length before any body is read; on_body counts again, as the length
    // may be absent. Exactly the limit still passes.
    if (length && *length > updater::kManifestMaxBytes) {
      hop.stopped = "manifest larger than 1 MiB";
      return false;
    }
    body.clear();
    return true;
  };
  hop.on_body = [&](const char* data, std::size_t size) {
    if (body.size() + size > updater::kManifestMaxBytes) {
      hop.stopped = "manifest larger than 1 MiB";
      return false;
    }
    body.append(data, size);
    return true;
  };
  // The deadline is fixed here, before the first request, so redirects do not extend `timeout`.
  const Status fetched = run_chain(url, headers, hop, {ca_file_, Clock::now() + timeout, false});
  if (!fetched) return Error{"update check failed: " + fetched.error()};
  return body;
}

Status CurlReleaseFeed::download(const std::string& url, const updater::Headers& headers,
                                 const std::filesystem::path& into,
                                 updater::DownloadObserver& observer) {
  // Without O_CREAT the file must already exist; what it held before is cut off.
  const UniqueFd file(::open(into.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (file.get() < 0)
    return Error{std::string("update download failed: the download file cannot be written: ") +
                 std::strerror(errno)};
  // Empty until the headers of a 2xx answer arrive; on_body runs only after that and may use it
  // unchecked.
  std::optional<updater::DownloadMeter> meter;
  Hop hop;
  hop.on_headers = [&](std::optional<std::uint64_t> length) {
    auto started = updater::DownloadMeter::start(length, Clock::now());
    if (!started) {
      hop.stopped = started.error();
      return false;
    }
    meter.emplace(started.value());
    observer.started(length);
    return true;
  };
  hop.on_body = [&](const char* data, std::size_t size) {
    // Counted before the write, so bytes the meter refuses never reach the file.
    const auto report = meter->add(size, Clock::now());
    if (!report) {
      hop.stopped = report.error();
      return false;
    }
    if (!write_all(file.get(), {data, size})) {
      hop.stopped = std::string("the download file cannot be written: ") + std::strerror(errno);
      return false;
    }
    if (report.value() > 0) observer.progress(report.value());
    return true;
  };
  if (Status got = run_chain(url, headers, hop, {ca_file_, std::nullopt, true}); !got)
    return Error{"update download failed: " + got.error()};
  if (!meter) return Error{"update download failed: no package in the answer"};
  // Gives the progress not yet reported, and can still fail the download after the transfer itself
  // went well.
  const auto rest = meter->finish();
  if (!rest) return Error{"update download failed: " + rest.error()};
  if (rest.value() > 0) observer.progress(rest.value());
  // A successful write may only have reached the kernel's cache; fsync brings out disk errors
  // before success is reported.
  if (::fsync(file.get()) != 0)
    return Error{std::string("update download failed: the download file cannot be written: ") +
                 std::strerror(errno)};
  return {};
}

}  // namespace orvia::platform
