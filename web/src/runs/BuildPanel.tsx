import { useState } from 'react';
import type { Client } from '../api';
import { Icon, useKeptCopy, useSaves } from '../ui';
import { BuildView } from './BuildView';
import type { BuildViewClient } from './useBuildRun';
import './build.css';

export interface BuildPanelProps {
  client: BuildViewClient & Pick<Client, 'createBuildRun'>;
  runId: string | null;
  onActive: (runId: string) => void;
  onClose: () => void;
}

/** The Build view: the current build run, or the card that starts one. */
export function BuildPanel({ client, runId, onActive, onClose }: BuildPanelProps) {
  if (runId) return <BuildView client={client} runId={runId} onClose={onClose} />;
  return <StartCard client={client} onActive={onActive} />;
}

/** A start on its way, also one begun before the card was shown again: the card stays busy until it ends. */
const STARTING = 'build:start';

function StartCard({ client, onActive }: Pick<BuildPanelProps, 'client' | 'onActive'>) {
  const [ownStarting, setStarting] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const saves = useSaves();
  const startingElsewhere = useKeptCopy(STARTING) !== undefined;
  const starting = ownStarting || startingElsewhere;

  const start = async () => {
    setStarting(true);
    setError(null);
    const started = await saves.run({
      failure: 'Build run not started',
      // The frame shows the new run wherever the user went meanwhile.
      task: async () => onActive((await client.createBuildRun('default')).runId),
      keep: { key: STARTING, value: null, whileSaving: true },
    });
    if (!started) return;
    setStarting(false);
    if (!started.ok) setError(started.text);
  };

  return (
    <section className="build-start">
      <h1>Build Mode</h1>
      <p>
        Ten-stage audited pipeline: Business request → Specification → Domain review → Architecture/Clean Core →
        Contract → Plan → Implementation → Gates → Independent review → Human approval.
      </p>
      {error ? (
        <div className="build-run-alert" role="alert">
          {error}
        </div>
      ) : null}
      <button type="button" className="btn btn-primary" disabled={starting} onClick={() => void start()}>
        <Icon name="build" size={16} />
        {starting ? 'Starting…' : 'Start Build'}
      </button>
    </section>
  );
}
