// Stand-ins for the panels, dialogs and gates the frame mounts around the views before their
// areas are built. Each takes the props the frame gives it; replace them one by one.
import type { Client } from '../api';
import { Icon } from '../ui';
import type { DebugLoggerHandle } from '../diagnostics';
import { ViewPlaceholder } from './placeholders';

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
