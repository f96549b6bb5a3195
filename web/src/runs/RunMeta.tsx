import './RunMeta.css';

export interface RunMetaProps {
  view: { phase?: string; status?: string; projectId?: string } | null;
}

/** Phase, status and project of a run, each "…" until its view is loaded. */
export function RunMeta({ view }: RunMetaProps) {
  return (
    <dl className="run-meta">
      <dt>Phase</dt>
      <dd>{view?.phase ?? '…'}</dd>
      <dt>Status</dt>
      <dd>{view?.status ?? '…'}</dd>
      <dt>Project</dt>
      <dd>{view?.projectId ?? '…'}</dd>
    </dl>
  );
}
