/*
 * Validates what a page passes to the updater commands, runs the blocking work in the background
 * and answers on the main thread. A check stores the release it finds under a resource id, and a
 * later install takes it out by that id. The handlers share one record of kept releases and
 * install flags, which needs no lock because handlers and posted jobs touch it on the main thread
 * only. Background jobs therefore carry their own copies of what they need and post their results
 * back.
 */
#include "updater/updater_commands.h"

#include <map>
#include <memory>

namespace orvia::updater {
namespace {

using bridge::Json;
using namespace std::chrono_literals;

constexpr auto kDefaultTimeout = 30'000ms;

// Accepts the characters HTTP allows in a header name and refuses an empty one. Spaces, colons and
// line breaks fail, so a name cannot run into its value or start another header.
bool header_name(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos))
      return false;
  return true;
}

bool header_value(std::string_view value) {
  // The explicit length of 3 is needed because the NUL would otherwise end the literal and drop
  // out of the set.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// An object of single-line texts; the error never shows a value.
Result<Headers> headers_arg(const Json& args, std::string_view command) {
  const Json given = bridge::optional_arg(args, "headers");
  // Left out or null means no extra headers, which is not an error.
  if (given.is_null()) return Headers{};
  const auto bad = [command] {
    return Error{bridge::argument_error(
        command, "headers", "expected an object of header names and single-line texts")};
  };
  if (!given.is_object()) return bad();
  Headers headers;
  for (const auto& [name, value] : given.items()) {
    // The string test comes first so that get is not reached for another type. One bad entry
    // refuses the whole object.
    if (!value.is_string() || !header_name(name) || !header_value(value.get<std::string>()))
      return bad();
    headers[name] = value.get<std::string>();
  }
  return headers;
}

Result<std::chrono::milliseconds> timeout_arg(const Json& args, std::string_view command) {
  const Json given = bridge::optional_arg(args, "timeout");
  if (given.is_null()) return std::chrono::milliseconds(kDefaultTimeout);
  // Zero, negative numbers, fractions such as 1.5 and texts are refused; an accepted number is
  // taken as milliseconds.
  if (!given.is_number_integer() || given.get<std::int64_t>() <= 0)
    return Error{bridge::argument_error(command, "timeout", "expected a positive whole number")};
  return std::chrono::milliseconds(given.get<std::int64_t>());
}

// The page's view of a kept release. An empty date or body becomes null, and the URL and signature
// are left out of the answer.
Json release_answer(std::int64_t rid, const Release& release, const std::string& current) {
  return {{"rid", rid},
          {"version", release.version},
          {"currentVersion", current},
          {"date", release.date.empty() ? Json() : Json(release.date)},
          {"body", release.body.empty() ? Json() : Json(release.body)}};
}

// Carries the download's reports to the page's listener, in order, on the main thread.
class PageEvents final : public DownloadObserver {
 public:
  PageEvents(UpdaterServices& s, bridge::ViewId view, std::string event)
      : s_(s), view_(view), event_(std::move(event)) {}
  void started(std::optional<std::uint64_t> length) override {
    send({{"event", "Started"}, {"data", {{"contentLength", length ? Json(*length) : Json()}}}});
  }
  void progress(std::uint64_t chunk) override {
    send({{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}});
  }
  // Not part of the observer interface: the install command calls it once the whole installation
  // has succeeded, not when the last byte arrives.
  void finished() { send({{"event", "Finished"}}); }

 private:
  void send(Json payload) {
    // Captures copies rather than this, because the job may run after the background job has ended
    // and released this object.
    s_.post_to_main([&s = s_, view = view_, event = event_, payload = std::move(payload)] {
      s.events.emit_to_view(view, event, payload);
    });
  }
  UpdaterServices& s_;
  bridge::ViewId view_;
  std::string event_;
};

// Releases a check found, by resource id; main thread only.
struct Releases {
  std::map<std::int64_t, Release> kept;
  // Ids only count up, so a stale id is answered as unknown instead of reaching a different
  // release.
  std::int64_t next_rid = 1;
  bool installing = false;
  // Once an update is in place the old copy is the only one left, kept as the previous copy;
  // a second install would replace it, so it waits for the restart.
  bool installed = false;
};

}  // namespace

Status add_updater_commands(bridge::CommandTable& table, UpdaterServices& services) {
  UpdaterServices& s = services;
  auto releases = std::make_shared<Releases>();

  Status added = table.add_deferred(
      "plugin:updater|check",
      [&s, releases](const bridge::CommandCall& c, bridge::Responder respond) {
        auto headers = headers_arg(c.args, c.command);
        if (!headers) return respond(Error{headers.error()});
        auto timeout = timeout_arg(c.args, c.command);
        if (!timeout) return respond(Error{timeout.error()});
        // The handler returns before this job runs, so the job owns its headers, time-out and
        // responder and must not refer to the call.
        s.run_in_background([&s, releases, respond = std::move(respond),
                             headers = std::move(headers.value()), timeout = timeout.value()] {
          auto found =
              std::make_shared<Result<std::optional<Release>>>(s.updates.check(headers, timeout));
          s.post_to_main([&s, releases, respond, found] {
            if (!*found) return respond(Error{found->error()});
            // No newer release is a success with a null answer, and it uses up no id.
            if (!found->value()) return respond(Json());
            const std::int64_t rid = releases->next_rid++;
            releases->kept.emplace(rid, *found->value());
            respond(release_answer(rid, *found->value(), s.updates.current_version()));
          });
        });
      });
  if (!added) return added;

  added = table.add_deferred(
      "plugin:updater|download_and_install",
      [&s, releases](const bridge::CommandCall& c, bridge::Responder respond) {
        // Arguments are checked before any state is read or changed, so a malformed call leaves
        // the release kept.
        auto rid = bridge::integer_arg(c.args, c.command, "rid");
        if (!rid) return respond(Error{rid.error()});
        auto headers = headers_arg(c.args, c.command);
        if (!headers) return respond(Error{headers.error()});
        auto event = bridge::text_arg(c.args, c.command, "onEvent");
        if (!event) return respond(Error{event.error()});
        if (!bridge::valid_event_name(event.value()))
          return respond(
              Error{bridge::argument_error(c.command, "onEvent", "expected an event name")});
        const auto kept = releases->kept.find(rid.value());
        if (kept == releases->kept.end())
          return respond(Error{"update resource " + std::to_string(rid.value()) + " is unknown"});
        // These refusals also come before the release is taken out, so its id stays usable after a
        // refusal for a running install.
        if (releases->installing) return respond(Error{"an update is being installed already"});
        if (releases->installed)
          return respond(Error{"an update is installed already; restart to finish"});
        // Set here on the main thread, before the job is queued, so a second call sees it even if
        // the job has not started.
        releases->installing = true;
        Release release = std::move(kept->second);
        // The id is spent whatever the outcome; after a failed install the page has to check
        // again.
        releases->kept.erase(kept);
        auto events = std::make_shared<PageEvents>(s, c.caller.view, event.value());
        s.run_in_background([&s, releases, respond = std::move(respond),
                             release = std::move(release), headers = std::move(headers.value()),
                             events] {
          auto done = std::make_shared<Status>(s.updates.install(release, headers, *events));
          // Posted ahead of the answer below, so the page gets Finished before its call completes.
          if (*done) events->finished();
          s.post_to_main([releases, respond, done] {
            releases->installing = false;
            // A failure leaves this false, which allows another attempt with a newly found
            // release.
            releases->installed = done->ok();
            respond(*done ? bridge::Answer(Json()) : bridge::Answer(Error{done->error()}));
          });
        });
      });
  if (!added) return added;

  for (const char* unserved : {"plugin:updater|download", "plugin:updater|install"}) {
    added = table.add(unserved, [](const bridge::CommandCall& c) -> bridge::Answer {
      return Error{bridge::not_available(c.command)};
    });
    if (!added) return added;
  }

  return table.add("plugin:resources|close",
                   [releases](const bridge::CommandCall& c) -> bridge::Answer {
                     auto rid = bridge::integer_arg(c.args, c.command, "rid");
                     if (!rid) return Error{rid.error()};
                     // Closing twice, or closing a release whose install has begun, finds nothing
                     // to erase and is answered as unknown; it does not stop the install.
                     if (releases->kept.erase(rid.value()) == 0)
                       return Error{"resource " + std::to_string(rid.value()) + " is unknown"};
                     return Json();
                   });
}

}  // namespace orvia::updater
