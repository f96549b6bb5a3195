import { useEffect, useState } from 'react';
import { Icon } from '../ui';
import { elapsedText } from './model/workingLine';

const TICK_MS = 100;

/** What a pending turn is doing, with a counter that is never announced; its timer ends with it. */
export function WorkingLine({ text }: { text: string }) {
  const [started] = useState(() => Date.now());
  const [elapsed, setElapsed] = useState(0);
  useEffect(() => {
    const timer = window.setInterval(() => setElapsed(Date.now() - started), TICK_MS);
    return () => window.clearInterval(timer);
  }, [started]);
  return (
    <div className="turn-working" role="status" aria-live="polite" aria-atomic="true">
      <Icon name="checking" size={14} className="turn-spin" />
      <span className="turn-working-text">{text}</span>
      <span className="turn-working-elapsed" aria-hidden="true">
        {elapsedText(elapsed)}
      </span>
    </div>
  );
}
