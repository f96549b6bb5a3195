// Every row a page may invoke, put together in one place: the toolkit's rows, the
// application commands, the capture commands and the updater's.
#pragma once

#include "bridge/command_table.h"
#include "bridge/toolkit_commands.h"
#include "capture/region_select.h"
#include "commands/app_commands.h"
#include "updater/updater_commands.h"

namespace orvia {

// The services must outlive the table. Two rows of one name are a build fault: fatal.
bridge::CommandTable build_command_table(bridge::ToolkitServices& toolkit,
                                         CommandServices& commands,
                                         capture::CaptureCommands* capture,
                                         updater::UpdaterServices& updater);

}  // namespace orvia
