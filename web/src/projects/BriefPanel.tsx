// The brief of a project: its phase strip, the start card, the design-ready line and the
// handoffs to a coding run or the Build pipeline. A start or handoff on its way, also one begun
// before the panel was shown again, keeps its button busy until it ends.
import { useState } from 'react';
import {
  type BriefPhase,
  type Client,
  type CodingHandoffMode,
  type CodingHandoffOverride,
  type CodingRunView,
} from '../api';
import { PromptDialog } from '../overlays/views';
import { Icon, useKeptCopies, useSaves } from '../ui';
import { ReadState } from '../ui/views';
import { BRIEF_PHASES, phaseMark } from './model/briefPhases';
import { buildLaunchLine, handoffOutcome } from './model/handoff';
import { useBriefState } from './useBriefState';
import { ErrorLine } from './ErrorLine';
import './projects.css';

export type BriefPanelClient = Pick<Client, 'getBriefState' | 'startBrief' | 'createCodingRun' | 'createBuildRun'>;

export interface BriefPanelProps {
  client: BriefPanelClient;
  projectId: string;
  refreshKey: string;
  onCodingRunActive?(run: CodingRunView): void;
  onBuildLaunched?(runId: string): void;
}

/** A new project starts a panel of its own, so nothing of the previous one's requests applies. */
export function BriefPanel(props: BriefPanelProps) {
  return <BriefPanelBody key={props.projectId} {...props} />;
}

interface Blocked {
  rules: string[];
  overridable: boolean;
}

function BriefPanelBody({ client, projectId, refreshKey, onCodingRunActive, onBuildLaunched }: BriefPanelProps) {
  const brief = useBriefState(client, projectId, refreshKey);
  const [error, setError] = useState('');
  const [ownStarting, setStarting] = useState(false);
  const [ownHandingOff, setHandingOff] = useState(false);
  const [ownLaunching, setLaunching] = useState(false);
  const [line, setLine] = useState('');
  const [blocked, setBlocked] = useState<Blocked | null>(null);
  const [overriding, setOverriding] = useState(false);
  const session = brief.session;
  const saves = useSaves();
  const area = `project-brief:${projectId}`;
  const onItsWay = useKeptCopies<null>(area, brief.reload);
  const pending = (what: string) => ({ key: `${area}/${what}`, value: null, whileSaving: true });
  const starting = ownStarting || onItsWay.has('start');
  const handingOff = ownHandingOff || onItsWay.has('handoff');
  const launching = ownLaunching || onItsWay.has('launch');

  const start = async () => {
    setError('');
    setStarting(true);
    const outcome = await saves.run({
      failure: 'Build Brief not started',
      task: () => client.startBrief({ projectId }),
      keep: pending('start'),
    });
    if (!outcome) return;
    setStarting(false);
    if (outcome.ok) brief.show(outcome.value);
    else setError(outcome.text);
  };

  const handOff = async (mode: CodingHandoffMode, override?: CodingHandoffOverride) => {
    setError('');
    setHandingOff(true);
    const handed = await saves.run({
      failure: 'Coding run not created',
      // The frame shows a created run wherever the user went meanwhile.
      task: async () => {
        const outcome = handoffOutcome(await client.createCodingRun(projectId, mode, override), mode);
        if (outcome.kind === 'created') onCodingRunActive?.(outcome.run);
        return outcome;
      },
      keep: pending('handoff'),
    });
    if (!handed) return;
    setHandingOff(false);
    if (!handed.ok) {
      setError(handed.text);
      return;
    }
    const outcome = handed.value;
    setLine(outcome.kind === 'created' ? outcome.line : '');
    setBlocked(outcome.kind === 'blocked' ? { rules: outcome.rules, overridable: outcome.overridable } : null);
  };

  const launch = async (briefId: string) => {
    setError('');
    setLaunching(true);
    const started = await saves.run({
      failure: 'Build run not started',
      // The frame shows a started run wherever the user went meanwhile.
      task: async () => {
        const view = await client.createBuildRun(projectId, briefId);
        const launched = buildLaunchLine(view);
        if (launched) onBuildLaunched?.(view.runId);
        return launched;
      },
      keep: pending('launch'),
    });
    if (!started) return;
    setLaunching(false);
    if (started.ok) setLine(started.value ?? '');
    else setError(started.text);
  };

  return (
    <section className="brief-panel" aria-label="Build brief">
      <ErrorLine message={error} />
      <ReadState read={brief.read} failure="Brief could not be loaded." loading={null}>
        {() =>
          session ? (
            <>
              <PhaseStrip current={session.phase} />
              {session.phase === 'design-ready' ? (
                <p className="brief-ready">
                  <Icon name="check" size={14} /> Specification complete — ready for design generation.
                </p>
              ) : null}
              {session.phase === 'implementation' ? (
                <div className="brief-handoff">
                  <button
                    type="button"
                    className="btn btn-primary"
                    disabled={handingOff}
                    onClick={() => void handOff('spec-first')}
                  >
                    <Icon name="build" size={14} /> {handingOff ? 'Handing off…' : 'Build locally'}
                  </button>
                  <button
                    type="button"
                    className="btn btn-secondary"
                    disabled={handingOff}
                    onClick={() => void handOff('apply')}
                  >
                    Send directly to system
                  </button>
                  <button
                    type="button"
                    className="btn btn-primary"
                    disabled={launching}
                    onClick={() => void launch(session.id)}
                  >
                    <Icon name="build" size={14} /> {launching ? 'Launching…' : 'Launch Build pipeline'}
                  </button>
                </div>
              ) : null}
            </>
          ) : (
            <div className="brief-start">
              <p>
                Start a Build Brief to drive the specification toward completeness through guided, spec-driven
                development.
              </p>
              <button type="button" className="btn btn-primary" disabled={starting} onClick={() => void start()}>
                <Icon name="build" size={14} /> Start Brief
              </button>
            </div>
          )
        }
      </ReadState>
      {line ? <p className="brief-line">{line}</p> : null}
      {blocked ? (
        <div className="brief-blocked">
          <p>Not ready to hand off — resolve these first:</p>
          <ul>
            {blocked.rules.map((rule, index) => (
              <li key={index}>{rule}</li>
            ))}
          </ul>
          {blocked.overridable ? (
            <button type="button" className="btn btn-danger" disabled={handingOff} onClick={() => setOverriding(true)}>
              {handingOff ? 'Overriding…' : 'Override & proceed'}
            </button>
          ) : null}
        </div>
      ) : null}
      <PromptDialog
        open={overriding}
        title="Override the spec-first handoff gate?"
        message="This proceeds past overridable readiness reasons (e.g. a clean-core critic rejection) to build locally. Enter a rationale — it is recorded on the run."
        label="Override rationale"
        placeholder="Why this override is acceptable…"
        confirmLabel="Override & proceed"
        onClose={() => setOverriding(false)}
        onConfirm={(rationale) =>
          void handOff('spec-first', { override: true, overrideReason: rationale.trim(), actor: 'operator' })
        }
      />
    </section>
  );
}

function PhaseStrip({ current }: { current: BriefPhase }) {
  return (
    <ol className="brief-phases" aria-label="Brief phases">
      {BRIEF_PHASES.map(({ phase, label }, index) => {
        const mark = phaseMark(phase, current);
        return (
          <li
            key={phase}
            className="brief-phase"
            data-mark={mark}
            aria-current={mark === 'active' ? 'step' : undefined}
          >
            <span className="brief-phase-number">{index + 1}</span> {label}
            {index < BRIEF_PHASES.length - 1 ? <span aria-hidden="true"> →</span> : null}
          </li>
        );
      })}
    </ol>
  );
}
