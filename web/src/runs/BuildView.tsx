import { useState, type ReactNode } from 'react';
import type { BuildEvent, BuildPendingApproval, BuildStageID } from '../api';
import { Markdown } from '../markdown';
import { DrawnList } from '../ui';
import { ReadState, useEngineRead } from '../ui/views';
import { BUILD_TERMINAL, buildLogRow, phaseStageIndex, STAGE_LABELS, STAGE_ORDER } from './model/buildLog';
import { RunMeta } from './RunMeta';
import { useBuildRun, type BuildViewClient } from './useBuildRun';
import './build.css';

export interface BuildViewProps {
  client: BuildViewClient;
  runId: string;
  onClose: () => void;
}

type StageState = 'done' | 'current' | 'pending';

/** One build run: its stages, their artifacts and events, and the gate it waits at. */
export function BuildView(props: BuildViewProps) {
  return <BuildRunScreen key={props.runId} {...props} />;
}

function BuildRunScreen({ client, runId, onClose }: BuildViewProps) {
  const run = useBuildRun(client, runId);
  const { view, busy } = run;
  const phase = view?.phase;
  const terminal = phase !== undefined && BUILD_TERMINAL.has(phase);
  const current = phase === undefined ? -1 : phaseStageIndex(phase);
  const pending = view?.pendingApproval;
  const [expanded, setExpanded] = useState<BuildStageID | null>(null);

  const stateOf = (index: number): StageState => {
    if (terminal || index < current) return 'done';
    return index === current && STAGE_ORDER[index] !== 'approval' ? 'current' : 'pending';
  };

  const toggle = (stage: BuildStageID) => setExpanded(expanded === stage ? null : stage);

  return (
    <div className="build-run">
      <header className="build-run-head">
        <h1>
          Build run {runId}
          {terminal ? ` ${phase}` : ''}
        </h1>
        <button type="button" className="btn btn-ghost" onClick={onClose}>
          Close
        </button>
      </header>
      {run.error ? (
        <div className="build-run-alert" role="alert">
          {run.error}
        </div>
      ) : null}
      <RunMeta view={view} />
      <ol className="build-run-stepper" aria-label="Pipeline stages">
        {STAGE_ORDER.map((stage, index) => {
          const state = stateOf(index);
          return (
            <li
              key={stage}
              data-state={state}
              aria-current={state === 'current' ? 'step' : undefined}
              title={STAGE_LABELS[stage]}
            >
              <span className="build-run-step-number">{index + 1}</span> {STAGE_LABELS[stage]}
            </li>
          );
        })}
      </ol>
      <div className="build-run-stages">
        {STAGE_ORDER.map((stage, index) => (
          <StageCard
            key={stage}
            stage={stage}
            number={index + 1}
            state={stateOf(index)}
            events={run.events.filter((event) => event.stage === stage)}
            artifact={<StageArtifact client={client} runId={runId} stage={stage} />}
            open={expanded === stage}
            onToggle={() => toggle(stage)}
          />
        ))}
      </div>
      {pending ? <GateCard pending={pending} busy={busy} onAnswer={run.answerGate} /> : null}
      {phase !== undefined && !terminal && !pending ? (
        <div className="build-run-actions">
          <button type="button" className="btn btn-ghost" disabled={busy} onClick={run.cancel}>
            Cancel run
          </button>
        </div>
      ) : null}
    </div>
  );
}

/** A stage's latest artifact, as Markdown; nothing while it has none, a failed read with "Try again". */
function StageArtifact({ client, runId, stage }: { client: BuildViewClient; runId: string; stage: BuildStageID }) {
  const artifact = useEngineRead(() => client.getBuildRunArtifact(runId, stage), [client, runId, stage]);
  return (
    <ReadState read={artifact} failure={`The ${STAGE_LABELS[stage]} artifact could not be loaded.`} loading={null}>
      {(text) => (text ? <Markdown text={text} /> : null)}
    </ReadState>
  );
}

const MARK: Readonly<Record<StageState, string>> = { done: '✓', current: '…', pending: '' };

interface StageCardProps {
  stage: BuildStageID;
  number: number;
  state: StageState;
  events: readonly BuildEvent[];
  /** Read on the first expansion and kept while the card stays (it is hidden when collapsed). */
  artifact: ReactNode;
  open: boolean;
  onToggle: () => void;
}

function StageCard({ stage, number, state, events, artifact, open, onToggle }: StageCardProps) {
  const [opened, setOpened] = useState(open);
  if (open && !opened) setOpened(true);
  const mark = MARK[state] || (events.length > 0 ? '·' : '');
  return (
    <section className="build-run-stage" data-state={state}>
      <button type="button" className="build-run-stage-head" aria-expanded={open} onClick={onToggle}>
        <span className="build-run-step-number">{number}</span>
        <span className="build-run-stage-label">{STAGE_LABELS[stage]}</span>
        <span className="build-run-mark">{mark}</span>
        <span aria-hidden="true">{open ? '▾' : '▸'}</span>
      </button>
      {opened ? (
        <div className="build-run-stage-body" hidden={!open}>
          {artifact}
          {events.length > 0 ? (
            <DrawnList as="ul" list={stage} rows={events} rowSize={22} className="build-run-log">
              {(event) => {
                const row = buildLogRow(event);
                return (
                  <li key={event.seq} data-severity={row.severity}>
                    <span className="build-run-time">{row.time}</span> <span aria-hidden="true">{row.icon}</span>{' '}
                    <span className="build-run-tag">{row.tag}</span> {row.text}
                  </li>
                );
              }}
            </DrawnList>
          ) : (
            <p className="build-run-muted">
              {state === 'done'
                ? 'Stage completed (no events recorded).'
                : state === 'current'
                  ? 'Stage running…'
                  : 'Stage pending.'}
            </p>
          )}
        </div>
      ) : null}
    </section>
  );
}

interface GateCardProps {
  pending: BuildPendingApproval;
  busy: boolean;
  onAnswer: (approved: boolean) => void;
}

function GateCard({ pending, busy, onAnswer }: GateCardProps) {
  const { kind } = pending;
  return (
    <section className="build-run-gate" role="group" aria-label={`${kind} approval`}>
      <h2>Approve {kind}</h2>
      <p>
        The run is parked at the {kind} gate. Approving resumes the pipeline; denying cancels the run. The approval is
        digest-bound: a stale or mismatched digest fails closed.
      </p>
      <div className="build-run-actions">
        <button type="button" className="btn btn-primary" disabled={busy} onClick={() => onAnswer(true)}>
          Approve {kind}
        </button>
        <button type="button" className="btn btn-danger" disabled={busy} onClick={() => onAnswer(false)}>
          Deny &amp; cancel
        </button>
      </div>
    </section>
  );
}
