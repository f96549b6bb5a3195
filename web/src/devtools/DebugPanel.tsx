import { useRef, useState } from 'react';
import { type Client, messageOf } from '../api';
import { PageHeader } from '../ui';
import {
  LISTEN_CALL,
  STACK_CALL,
  STEP_BUTTONS,
  VARIABLES_CALL,
  breakpointCall,
  debuggerOutcome,
  stepCall,
  type DebuggerCall,
  type DebuggerOutcome,
} from './model/debuggerTools';
import './devtools.css';

export interface DebugPanelProps {
  client: Pick<Client, 'call'>;
}

/** A thin front for the engine's ABAP debugger tools; one call at a time. */
export function DebugPanel({ client }: DebugPanelProps) {
  const [program, setProgram] = useState('');
  const [line, setLine] = useState('1');
  const [busy, setBusy] = useState(false);
  // Guards a second press before the disabled buttons have rendered.
  const running = useRef(false);
  const [outcome, setOutcome] = useState<DebuggerOutcome | null>(null);

  const run = async (request: DebuggerCall | null) => {
    if (!request || running.current) return;
    running.current = true;
    setBusy(true);
    try {
      const answer = await client.call({ requestId: `debug-${Date.now()}`, scope: '', ...request });
      setOutcome(debuggerOutcome(answer));
    } catch (failure) {
      setOutcome({ ok: false, message: messageOf(failure) });
    } finally {
      running.current = false;
      setBusy(false);
    }
  };
  const button = (label: string, request: DebuggerCall | null, disabled = false) => (
    <button type="button" className="btn" disabled={busy || disabled} onClick={() => void run(request)}>
      {label}
    </button>
  );

  return (
    <div className="devtools-page">
      <PageHeader title="ABAP Debugger">
        Set a breakpoint, trigger execution from another SAP session, then step + inspect. Requires ZADT_TOV deployed on
        the connected system.
      </PageHeader>
      <div className="debugger-sections">
        <section className="debugger-section" aria-label="Breakpoint">
          <h2>Breakpoint</h2>
          <label className="devtools-field">
            <span>Program / Class (e.g. ZCL_DEMO)</span>
            <input className="field" value={program} onChange={(event) => setProgram(event.target.value)} />
          </label>
          <label className="devtools-field">
            <span>Line</span>
            <input
              className="field"
              type="number"
              min={1}
              step={1}
              value={line}
              onChange={(event) => setLine(event.target.value)}
            />
          </label>
          {button('Set Breakpoint', breakpointCall(program, line), program.trim() === '')}
        </section>
        <section className="debugger-section" aria-label="Session">
          <h2>Session</h2>
          {button('Listen (60s)', LISTEN_CALL)}
        </section>
        <section className="debugger-section" aria-label="Step">
          <h2>Step</h2>
          <div className="debugger-buttons">
            {STEP_BUTTONS.map(({ label, step }) => (
              <span key={step}>{button(label, stepCall(step))}</span>
            ))}
          </div>
        </section>
        <section className="debugger-section" aria-label="Inspect">
          <h2>Inspect</h2>
          <div className="debugger-buttons">
            {button('Call Stack', STACK_CALL)}
            {button('Variables', VARIABLES_CALL)}
          </div>
        </section>
      </div>
      {outcome?.ok ? <pre className="debugger-output">{outcome.content}</pre> : null}
      {outcome && !outcome.ok ? (
        <p className="devtools-error" role="alert">
          {outcome.message}
        </p>
      ) : null}
    </div>
  );
}
