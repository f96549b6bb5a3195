import { useState, type FormEvent } from 'react';
import { newRequestID, type CallResponse, type Client, type EngineState, type ToolEvent, messageOf } from '../api';
import { DrawnList, PageHeader } from '../ui';
import { appendActivity, compactJSON, parseCallArguments, submitGate } from './model/cockpit';
import './devtools.css';

export interface DeveloperViewProps {
  client: Pick<Client, 'call'>;
  /** The tool events of the live socket so far. */
  activity: ToolEvent[];
  engineState: EngineState;
}

const DEFAULT_ARGUMENTS = '{"class_name": "ZCL_DEMO_CLASS"}';

/** The raw orchestrator cockpit: any tool by name, and the live tool events beside it. */
export function DeveloperView({ client, activity, engineState }: DeveloperViewProps) {
  const [scope, setScope] = useState('code');
  const [tool, setTool] = useState('GetClass');
  const [argumentText, setArgumentText] = useState(DEFAULT_ARGUMENTS);
  const [argumentError, setArgumentError] = useState('');
  const [answer, setAnswer] = useState<CallResponse | null>(null);
  // The frame's list replaces what is shown; this view's own calls append to it.
  const [shown, setShown] = useState({ source: activity, events: activity });
  if (shown.source !== activity) setShown({ source: activity, events: activity });
  const gate = submitGate(engineState);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const parsed = parseCallArguments(argumentText);
    if (!parsed.ok) {
      setArgumentError(parsed.error);
      return;
    }
    setArgumentError('');
    let response: CallResponse;
    try {
      response = await client.call({ requestId: newRequestID(), scope, tool, arguments: parsed.value });
    } catch (failure) {
      // Fields stay as they are, so the call can simply be sent again.
      response = { ok: false, error: messageOf(failure) };
    }
    setAnswer(response);
    const events = response.result?.Events ?? [];
    if (events.length > 0) setShown((now) => ({ ...now, events: appendActivity(now.events, events) }));
  };

  return (
    <div className="devtools-page">
      <PageHeader title="Developer">
        Raw orchestrator cockpit — call any tool directly and watch the live event stream. The product UI is the Chat
        tab.
      </PageHeader>
      <div className="cockpit-columns">
        <section className="cockpit-panel" aria-label="agent activity stream">
          <h2>Activity</h2>
          {shown.events.length === 0 ? (
            <p className="devtools-muted">No events yet.</p>
          ) : (
            <DrawnList as="ol" list="events" rows={shown.events} rowSize={24} className="cockpit-events">
              {(item, index) => (
                <li key={index}>
                  <span className="cockpit-event-id">{item.RequestID}</span>{' '}
                  <span className="cockpit-event-kind">{item.Kind}</span> <code>{compactJSON(item.Data)}</code>
                </li>
              )}
            </DrawnList>
          )}
        </section>
        <section className="cockpit-panel" aria-label="request and result">
          <h2>Request</h2>
          <form className="cockpit-form" onSubmit={(event) => void submit(event)}>
            <label className="devtools-field">
              <span>scope</span>
              <input className="field" value={scope} onChange={(event) => setScope(event.target.value)} />
            </label>
            <label className="devtools-field">
              <span>tool</span>
              <input className="field" value={tool} onChange={(event) => setTool(event.target.value)} />
            </label>
            <label className="devtools-field">
              <span>arguments (JSON)</span>
              <textarea
                className="field devtools-mono"
                rows={3}
                value={argumentText}
                onChange={(event) => setArgumentText(event.target.value)}
              />
            </label>
            {argumentError ? (
              <p className="devtools-error" role="alert">
                {argumentError}
              </p>
            ) : null}
            <button type="submit" className="btn btn-primary" disabled={!gate.enabled}>
              {gate.label}
            </button>
          </form>
          <h2>Result</h2>
          <CallResultView answer={answer} />
        </section>
      </div>
    </div>
  );
}

function CallResultView({ answer }: { answer: CallResponse | null }) {
  if (!answer) return <p className="devtools-muted">No request submitted yet.</p>;
  if (answer.error) {
    return (
      <div className="devtools-error" role="alert">
        <strong>Availability error</strong>
        <pre>{answer.error}</pre>
      </div>
    );
  }
  if (answer.denial) {
    return (
      <div className="devtools-error" role="alert">
        <strong>Denied — {answer.denial.Reason}</strong>
        <p>{answer.denial.Detail}</p>
      </div>
    );
  }
  if (answer.result) {
    return (
      <div className="cockpit-result">
        <strong>{answer.result.Tool}</strong>
        {answer.result.IsError ? <span className="devtools-error"> tool error</span> : null}
        <pre>{answer.result.Content}</pre>
      </div>
    );
  }
  return <p className="devtools-muted">No result.</p>;
}
