/*
 * Gathers the rows of four command groups into a single table for the bridge.
 */
#include "app/command_table.h"

#include "core/fatal.h"

namespace orvia {

bridge::CommandTable build_command_table(bridge::ToolkitServices& toolkit,
                                         CommandServices& commands,
                                         capture::CaptureCommands* capture,
                                         updater::UpdaterServices& updater) {
  // The braced list runs all four adders, left to right, before the loop checks any status; the
  // earliest error is the one reported.
  bridge::CommandTable table;
  for (const Status& added :
       {bridge::add_toolkit_commands(table, toolkit), add_app_commands(table, commands),
        capture::add_capture_commands(table, capture),
        updater::add_updater_commands(table, updater)})
    if (!added) fatal(added.error());
  return table;
}

}  // namespace orvia
