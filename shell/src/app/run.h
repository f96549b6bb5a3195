// The program's spine: build the packaged context on its own thread, then run the event
// loop with the setup step, the main window and the handlers wired in.
#pragma once

namespace orvia {

// Returns the exit code once the event loop has ended; fatal failures end the process.
int run();

// The program's entry: calls run and nothing else.
int app_main();

}  // namespace orvia
