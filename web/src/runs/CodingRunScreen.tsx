import { useLayoutEffect, useState } from 'react';
import type { CodingPendingApproval, CodingRunView, CodingTestReport } from '../api';
import { DrawnList, Icon } from '../ui';
import { ReadState, useEngineRead, useStickToBottom } from '../ui/views';
import { logRow } from './model/log';
import { isTerminalPhase } from './model/phases';
import { buildTimeline, chipLabel, chipTitle, TIMELINE_PHASES } from './model/timeline';
import { RunMeta } from './RunMeta';
import { useCodingRun, type CodingRunScreenClient, type RunArtifactsClient } from './useCodingRun';
import './runs.css';

export interface CodingRunScreenProps {
  client: CodingRunScreenClient;
  runId: string;
  onClose: () => void;
}

/** The full-page view of one coding run; another run id starts it afresh. */
export function CodingRunScreen(props: CodingRunScreenProps) {
  return <RunScreen key={props.runId} {...props} />;
}

/** Within this many pixels of the bottom the log follows new rows. */
const PINNED_PX = 24;

const nearFoot = (el: HTMLElement) => el.scrollHeight - el.scrollTop - el.clientHeight <= PINNED_PX;

const GATE_KINDS = new Set(['plan', 'change', 'verify']);
const AWAITING = new Set(['awaiting-plan-approval', 'awaiting-change-approval']);

function isSpecFirst(view: CodingRunView): boolean {
  const pkg = view.package;
  return typeof pkg === 'object' && pkg !== null && (pkg as { handoffMode?: unknown }).handoffMode === 'spec-first';
}

export function budgetName(digest: string): string {
  return digest.startsWith('budget:') && digest.length > 'budget:'.length ? digest.slice('budget:'.length) : 'budget';
}

function RunScreen({ client, runId, onClose }: CodingRunScreenProps) {
  const run = useCodingRun(client, runId, onClose);
  const { view, busy } = run;
  const phase = view?.phase;
  const pending = view?.pendingApproval;
  const budgetPending = pending?.kind === 'budget';
  const offersPause = phase !== undefined && !isTerminalPhase(phase) && !AWAITING.has(phase) && !budgetPending;

  return (
    <div className="coding-run">
      <header className="coding-run-head">
        <h1>
          Coding run {runId}
          {phase && isTerminalPhase(phase) ? (
            <span className="coding-run-terminal" data-phase={phase}>
              <Icon name={phase === 'completed' ? 'check' : 'error'} size={18} /> {phase}
            </span>
          ) : null}
        </h1>
        <button type="button" className="btn btn-ghost" onClick={onClose}>
          Close
        </button>
      </header>
      {run.error ? (
        <div className="coding-run-alert" role="alert">
          {run.error}
        </div>
      ) : null}
      <RunMeta view={view} />
      {phase ? <PhaseTimeline phase={phase} /> : null}
      <ol className="sr-only" aria-label="All phases in order">
        {TIMELINE_PHASES.map((p) => (
          <li key={p}>{p}</li>
        ))}
      </ol>
      {view?.readiness?.blocking?.length ? (
        <ul className="coding-run-alert coding-run-blockers" role="alert">
          {view.readiness.blocking.map((text) => (
            <li key={text}>{text}</li>
          ))}
        </ul>
      ) : null}
      <ActivityLog warnings={view?.readiness?.warnings ?? []} events={run.events} />
      {view && pending && GATE_KINDS.has(pending.kind) ? (
        <ApprovalCard
          client={client}
          runId={runId}
          view={view}
          pending={pending}
          busy={busy}
          onApprove={run.approve}
          onPromote={run.promote}
          onCancel={run.cancel}
        />
      ) : null}
      {pending && budgetPending ? (
        <BudgetCard name={budgetName(pending.digest)} busy={busy} onAnswer={run.answerBudget} />
      ) : null}
      {offersPause ? (
        <div className="coding-run-actions">
          {phase === 'paused' ? (
            <button type="button" className="btn btn-secondary" disabled={busy} onClick={run.resume}>
              Resume
            </button>
          ) : (
            <button type="button" className="btn btn-secondary" disabled={busy} onClick={run.pause}>
              Pause
            </button>
          )}
          <button type="button" className="btn btn-ghost" disabled={busy} onClick={run.cancel}>
            Cancel run
          </button>
        </div>
      ) : null}
      {phase === 'stale' ? (
        <div className="coding-run-card coding-run-stale" role="alert">
          <h2>Run went stale</h2>
          <p>
            The package spec drifted after this run was frozen — the live spec no longer matches the plan you reviewed.
            Nothing was applied. Recover by discarding the run (deletes its generated source) or re-planning from the
            current spec.
          </p>
          <div className="coding-run-actions">
            <button type="button" className="btn btn-primary" disabled={busy} onClick={run.replan}>
              Re-plan from current spec
            </button>
            <button type="button" className="btn btn-danger" disabled={busy} onClick={run.discard}>
              Discard run
            </button>
          </div>
        </div>
      ) : null}
    </div>
  );
}

function PhaseTimeline({ phase }: { phase: string }) {
  const timeline = buildTimeline(phase);
  return (
    <div className="coding-run-timeline">
      <p className="coding-run-position">
        <span>{timeline.position}</span>
        {timeline.done ? <span> · {timeline.done}</span> : null}
      </p>
      <ol aria-label="Phase timeline">
        {timeline.items.map((item) =>
          item.type === 'chip' ? (
            <li key={item.side} className="coding-run-chip">
              <span aria-label={chipLabel(item.count, item.side)} title={chipTitle(item.count, item.side)}>
                +{item.count}
              </span>
            </li>
          ) : (
            <li
              key={item.phase}
              className="coding-run-step"
              data-state={item.state}
              aria-current={item.state === 'current' ? 'step' : undefined}
            >
              {item.state === 'done' ? <Icon name="check" size={14} /> : null}
              {item.phase}
            </li>
          ),
        )}
      </ol>
    </div>
  );
}

function ActivityLog({
  warnings,
  events,
}: {
  warnings: readonly string[];
  events: readonly Parameters<typeof logRow>[0][];
}) {
  // New rows, and the earlier ones drawn after the last, keep the log at its foot unless the user scrolled up to read.
  const log = useStickToBottom(nearFoot);
  const { follow } = log;
  useLayoutEffect(() => follow(), [warnings, events, follow]);

  return (
    <div
      ref={log.scrollRef}
      className="coding-run-log"
      role="log"
      aria-live="polite"
      aria-label="Run activity"
      onScroll={log.onScroll}
    >
      <div ref={log.contentRef}>
        {events.length + warnings.length === 0 ? <p className="coding-run-muted">Listening for run activity…</p> : null}
        {warnings.map((text) => (
          <div key={`warning-${text}`} className="coding-run-row" data-severity="warn">
            ⚠ {text}
          </div>
        ))}
        <DrawnList as="div" list="activity" rows={events} rowSize={20} fromEnd>
          {(event, index) => {
            const row = logRow(event);
            return (
              <div key={index} className="coding-run-row" data-severity={row.severity}>
                <span className="coding-run-time">{row.time}</span> <span aria-hidden="true">{row.icon}</span>{' '}
                <span className="coding-run-tag">{row.tag}</span> {row.text}
              </div>
            );
          }}
        </DrawnList>
      </div>
    </div>
  );
}

interface ApprovalCardProps {
  client: RunArtifactsClient;
  runId: string;
  view: CodingRunView;
  pending: CodingPendingApproval;
  busy: boolean;
  onApprove: () => void;
  onPromote: () => void;
  onCancel: () => void;
}

function ApprovalCard({ client, runId, view, pending, busy, ...on }: ApprovalCardProps) {
  const promote = pending.kind === 'change' && isSpecFirst(view);
  const objects = view.plan?.objects ?? [];
  return (
    <section className="coding-run-card" role="group" aria-label={`${pending.kind} approval`}>
      <h2>{promote ? 'Send to system' : `Approve ${pending.kind}`}</h2>
      {objects.length > 0 ? (
        <DrawnList as="ul" list="objects" rows={objects} rowSize={36} className="coding-run-objects">
          {(object) => (
            <li key={object.name}>
              <span>
                {object.type} {object.name} ({object.package})
              </span>{' '}
              <ObjectDiff client={client} runId={runId} name={object.name} />
            </li>
          )}
        </DrawnList>
      ) : null}
      {pending.impactAdvisory ? <p className="coding-run-warning">⚠ {pending.impactAdvisory}</p> : null}
      <TestPanel client={client} runId={runId} />
      {promote ? (
        <p className="coding-run-muted">
          Built locally — promote runs the apply-readiness gate, then sends the change to the bound DEV/SANDBOX system.
        </p>
      ) : null}
      <div className="coding-run-actions">
        <button
          type="button"
          className="btn btn-primary"
          disabled={busy}
          onClick={promote ? on.onPromote : on.onApprove}
        >
          {promote ? 'Send to system' : `Approve ${pending.kind}`}
        </button>
        <button type="button" className="btn btn-ghost" disabled={busy} onClick={on.onCancel}>
          Cancel run
        </button>
      </div>
    </section>
  );
}

/** An object's diff, fetched on the first press and kept; a failed fetch stands in its place. */
function ObjectDiff({ client, runId, name }: { client: RunArtifactsClient; runId: string; name: string }) {
  const [asked, setAsked] = useState(false);
  // eslint-disable-next-line react-hooks/exhaustive-deps -- no read before the first press
  const diff = useEngineRead(asked ? () => client.getCodingRunDiff(runId, name) : null, [asked, client, runId, name]);
  return (
    <>
      <button type="button" className="btn btn-ghost" disabled={asked && diff.loading} onClick={() => setAsked(true)}>
        {diff.data === undefined ? 'Show diff' : 'Diff'}
      </button>
      {asked ? (
        <ReadState read={diff} failure={`Diff of ${name} could not be loaded.`} loading={null}>
          {(text) =>
            text ? (
              <pre className="coding-run-diff">{text}</pre>
            ) : (
              <p className="coding-run-muted">(no diff available)</p>
            )
          }
        </ReadState>
      ) : null}
    </>
  );
}

/** The run's test report, fetched on the first press and kept; a failed fetch stands in its place. */
function TestPanel({ client, runId }: { client: RunArtifactsClient; runId: string }) {
  const [asked, setAsked] = useState(false);
  // eslint-disable-next-line react-hooks/exhaustive-deps -- no read before the first press
  const report = useEngineRead(asked ? () => client.getCodingRunTestResults(runId) : null, [asked, client, runId]);
  return (
    <div className="coding-run-tests">
      <button type="button" className="btn btn-ghost" disabled={asked} onClick={() => setAsked(true)}>
        {asked ? 'Test results' : 'Show test results'}
      </button>
      {asked ? (
        <ReadState read={report} failure="Test results could not be loaded." loading={null}>
          {(shown) =>
            shown === null ? <p className="coding-run-muted">(no test results yet)</p> : <TestReport report={shown} />
          }
        </ReadState>
      ) : null}
    </div>
  );
}

function TestReport({ report }: { report: CodingTestReport }) {
  const rows = [
    ...(report.unitTests ?? []).map((test) => ({ test })),
    ...(report.diagnostics ?? []).map((finding) => ({ finding })),
  ];
  return (
    <DrawnList as="ul" list="report" rows={rows} rowSize={22} className="coding-run-test-report">
      {(row, index) =>
        'test' in row ? (
          <li key={index} data-passed={row.test.passed}>
            {row.test.passed ? '✓' : '✗'} {row.test.class}
            {row.test.method ? ` → ${row.test.method}` : ''}
          </li>
        ) : (
          <li key={index} data-severity={row.finding.severity || 'info'}>
            {row.finding.object}: {row.finding.text}
          </li>
        )
      }
    </DrawnList>
  );
}

function BudgetCard({ name, busy, onAnswer }: { name: string; busy: boolean; onAnswer: (go: boolean) => void }) {
  return (
    <section className="coding-run-card" role="group" aria-label={`${name} budget exhausted — continue?`}>
      <h2>{name} budget exhausted</h2>
      <p>
        The run parked at its {name} budget and is waiting for a decision. Continue grants one more budget block and
        resumes where it left off; stopping ends the run as failed at the limit.
      </p>
      <div className="coding-run-actions">
        <button type="button" className="btn btn-primary" disabled={busy} onClick={() => onAnswer(true)}>
          Continue
        </button>
        <button type="button" className="btn btn-ghost" disabled={busy} onClick={() => onAnswer(false)}>
          Stop here
        </button>
      </div>
    </section>
  );
}
