// What becomes of a window whose page's web process died (out of memory, a renderer fault):
// the first time its page is loaded again, a second time within a minute shows the
// boot-error page naming the crash instead of loading it once more. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/window_host.h"

namespace orvia {

class WebProcessRecovery {
 public:
  struct Pages {
    std::string own;     // the window's page of the program's own pages
    std::string engine;  // the shell page address at the engine
  };

  // `engine_confirmed` tells whether what listens on the engine port is the engine this
  // program started: then the window goes back to the engine's page as after the boot.
  WebProcessRecovery(WindowHost& windows, Clock& clock, Pages pages,
                     std::function<bool()> engine_confirmed)
      : windows_(windows),
        clock_(clock),
        pages_(std::move(pages)),
        engine_confirmed_(std::move(engine_confirmed)) {}

  // The web process of window `label` has ended; `reason` says how ("crashed", "exceeded its
  // memory limit", …).
  void terminated(std::string_view label, std::string_view reason);

 private:
  WindowHost& windows_;
  Clock& clock_;
  const Pages pages_;
  std::function<bool()> engine_confirmed_;
  std::map<std::string, Clock::TimePoint, std::less<>> last_reload_;
};

}  // namespace orvia
