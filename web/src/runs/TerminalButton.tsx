import type { CodingRunSummary } from '../api';
import { Icon } from '../ui';
import { terminalButtonLabel } from './model/drawer';
import './runLog.css';

export interface TerminalButtonProps {
  /** Anything that is not a list counts as no runs. */
  runs: readonly CodingRunSummary[] | unknown;
  onClick: () => void;
}

/** The top bar's run indicator: it breathes while a run is in flight and opens the run logs. */
export function TerminalButton({ runs, onClick }: TerminalButtonProps) {
  const { label, inFlight } = terminalButtonLabel(runs);
  const active = inFlight > 0;
  return (
    <button
      type="button"
      className="icon-button terminal-button"
      data-active={active}
      aria-label={label}
      title={label}
      onClick={onClick}
    >
      <Icon name="terminal" size={18} />
      {active ? <span className="terminal-button-dot" aria-hidden="true" /> : null}
    </button>
  );
}
