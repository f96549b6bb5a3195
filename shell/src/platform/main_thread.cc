/*
 * Gets work onto the thread that runs the GLib main loop by wrapping each job in an idle source of
 * the default context. The blocking call shares a heap-held record with its source and sleeps
 * until the job is marked done or the loop flag drops; the posting calls hand their job to a
 * source and leave. set_main_loop_running must come first and on the main thread itself, since it
 * records the calling thread's id as the one later calls compare with.
 */
#include "platform/main_thread.h"

#include <glib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace orvia::platform {
namespace {

std::atomic<bool> loop_running{false};
std::atomic<std::thread::id> main_thread_id;

struct PendingJob {
  std::function<void()> job;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
};

gboolean run_pending(gpointer data) {
  auto* pending = static_cast<std::shared_ptr<PendingJob>*>(data);
  (*pending)->job();
  {
    // Set under the mutex, so the waiter cannot find done false and then miss the notify just
    // before it sleeps.
    std::lock_guard lock((*pending)->mutex);
    (*pending)->done = true;
  }
  (*pending)->finished.notify_all();
  return G_SOURCE_REMOVE;
}

void free_pending(gpointer data) { delete static_cast<std::shared_ptr<PendingJob>*>(data); }

}  // namespace

void set_main_loop_running(bool running) {
  main_thread_id.store(std::this_thread::get_id());
  loop_running.store(running);
}

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id.load(); }

bool run_on_main_thread(const std::function<void()>& job) {
  if (!loop_running.load()) return false;
  if (on_main_thread()) {
    job();
    return true;
  }
  auto pending = std::make_shared<PendingJob>();
  pending->job = job;
  // The source owns a shared_ptr of its own, so the record outlives a caller that gave up waiting;
  // free_pending drops that share when the source is destroyed, run or not.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_pending, new std::shared_ptr<PendingJob>(pending),
                  free_pending);
  std::unique_lock lock(pending->mutex);
  // The loop may end with the job still queued; then nobody will ever run it.
  while (!pending->finished.wait_for(lock, std::chrono::milliseconds(100),
                                     [&] { return pending->done; }))
    if (!loop_running.load()) return false;
  return true;
}

namespace {

void post_at(gint priority, std::function<void()> job) {
  g_idle_add_full(
      priority,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(job)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace

void post_to_main_thread(std::function<void()> job) {
  post_at(G_PRIORITY_DEFAULT_IDLE, std::move(job));
}

void post_ahead_to_main_thread(std::function<void()> job) {
  post_at(G_PRIORITY_HIGH, std::move(job));
}

}  // namespace orvia::platform
