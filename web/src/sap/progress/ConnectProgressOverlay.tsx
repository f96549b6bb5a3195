import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useFocusTrap } from '../../overlays';
import { STEP_GLYPH, type ConnectRun } from '../model/progressRun';

const FOOT_TEXT =
  "orvia is mapping the real SAP endpoint — asking the server's ADT well-known endpoint, sweeping the right HTTPS port, relaunching the engine and self-healing the connection where needed. This usually finishes in under a minute; the live log above is what it is doing right now.";

export interface ConnectProgressOverlayProps {
  run: ConnectRun;
  escapeDelayMs: number;
  onBackground: () => void;
  onClose: () => void;
}

/** Covers everything, dialogs and toasts included, until the caller ends the run. */
export function ConnectProgressOverlay({ run, escapeDelayMs, onBackground, onClose }: ConnectProgressOverlayProps) {
  const scrimRef = useRef<HTMLDivElement>(null);
  const panelRef = useRef<HTMLDivElement>(null);
  const logRef = useRef<HTMLOListElement>(null);
  const [now, setNow] = useState(() => Date.now());

  useEffect(() => {
    if (run.finished) return;
    const timer = window.setInterval(() => setNow(Date.now()), 1000);
    return () => window.clearInterval(timer);
  }, [run.finished]);

  useLayoutEffect(() => {
    const log = logRef.current;
    if (log) log.scrollTop = log.scrollHeight;
  }, [run.steps]);

  useFocusTrap(panelRef, true);

  // Blocking: no key reaches what lies beneath, and Escape closes nothing.
  useEffect(() => {
    const scrim = scrimRef.current;
    if (!scrim) return;
    const swallow = (event: KeyboardEvent) => {
      if (event.key === 'Escape') event.preventDefault();
      event.stopPropagation();
    };
    scrim.addEventListener('keydown', swallow);
    return () => scrim.removeEventListener('keydown', swallow);
  }, []);

  const elapsedMs = Math.max(0, now - run.startedAt);
  const titleId = `connect-progress-${run.runId}`;

  return createPortal(
    <div ref={scrimRef} className="connect-progress-scrim">
      <div
        ref={panelRef}
        className="connect-progress"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
      >
        <header className="connect-progress-head">
          <span className="spinner" data-stopped={run.finished ? '' : undefined} aria-hidden="true" />
          <h2 id={titleId} className="connect-progress-title">
            {run.title}
          </h2>
          <span className="connect-progress-elapsed">{Math.floor(elapsedMs / 1000)}s</span>
        </header>
        <ol ref={logRef} className="connect-progress-log" aria-label="Live log">
          {run.steps.map((step, i) => (
            <li key={i} data-status={step.status}>
              <span className="connect-progress-glyph" aria-hidden="true">
                {STEP_GLYPH[step.status]}
              </span>{' '}
              {step.message}
              {step.detail ? (
                <>
                  {' '}
                  <em>{step.detail}</em>
                </>
              ) : null}
            </li>
          ))}
        </ol>
        {run.finished ? (
          <footer className="connect-progress-foot">
            <p className="sap-alert" role="alert">
              {run.error}
            </p>
            <button type="button" className="btn btn-primary" onClick={onClose}>
              Close
            </button>
          </footer>
        ) : (
          <footer className="connect-progress-foot">
            <p className="connect-progress-note">{FOOT_TEXT}</p>
            {elapsedMs >= escapeDelayMs ? (
              <button type="button" className="link-button" onClick={onBackground}>
                Continue in background →
              </button>
            ) : null}
          </footer>
        )}
      </div>
    </div>,
    document.body,
  );
}
