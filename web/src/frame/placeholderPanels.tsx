// Stand-ins for the panels, dialogs and gates the frame mounts around the views before their
// areas are built. Each takes the props the frame gives it; replace them one by one.
import type { Client, CodingRunSummary } from '../api';
import { Drawer } from '../overlays';
import { Icon } from '../ui';
import type { DebugLoggerHandle } from '../diagnostics';
import { ViewPlaceholder } from './placeholders';

export interface RunLogDrawerProps {
  client: Client;
  open: boolean;
  runId: string | null;
  onClose: () => void;
  onOpenFullView: (runId: string) => void;
}
export function RunLogDrawer({ open, onClose }: RunLogDrawerProps) {
  return (
    <Drawer open={open} onClose={onClose} ariaLabel="Run logs">
      <ViewPlaceholder title="Run logs" />
    </Drawer>
  );
}

export interface TerminalButtonProps {
  runs: CodingRunSummary[];
  onClick: () => void;
}
export function TerminalButton({ onClick }: TerminalButtonProps) {
  return (
    <button type="button" className="icon-button" aria-label="Open run logs" title="Open run logs" onClick={onClick}>
      <Icon name="terminal" size={18} />
    </button>
  );
}

export interface DebugConsoleProps {
  client: Client;
  onClose: () => void;
  logger?: DebugLoggerHandle;
}
/** Docked at the foot of the frame, not modal: the user keeps working above it. */
export function DebugConsole({ onClose }: DebugConsoleProps) {
  return (
    <section className="debug-console-dock" aria-label="Debug console">
      <ViewPlaceholder title="Debug console" />
      <button type="button" className="icon-button" aria-label="Close debug console" onClick={onClose}>
        <Icon name="close" size={16} />
      </button>
    </section>
  );
}
