import type { KBState } from '../api';
import { Icon } from '../ui';
import { lastRunText, systemChipText } from './model/twinStatus';

export function KBStatusStrip({ twin }: { twin: KBState }) {
  return (
    <div className="kb-status">
      <div className="kb-status-row">
        <span className="kb-chip" data-tone={twin.ready ? 'good' : 'muted'}>
          <Icon name={twin.ready ? 'ready' : 'system-off'} size={14} />
          {twin.ready ? 'twin ready' : 'not synced'}
        </span>
        <span>Objects: {twin.counts?.objects ?? 0}</span>
        <span>Edges: {twin.counts?.edges ?? 0}</span>
        <span>Config: {twin.counts?.config ?? 0}</span>
        {twin.lastRun ? <span className="kb-muted">{lastRunText(twin.lastRun)}</span> : null}
      </div>
      {twin.systems && twin.systems.length > 0 ? (
        <ul className="kb-status-row kb-systems" aria-label="Synced systems">
          {/* eslint-disable-next-line orvia-engine/drawn-rows -- one chip per connected system, in one row */}
          {twin.systems.map((result) => (
            <li
              key={result.systemId}
              className="kb-chip"
              data-tone={result.success ? 'good' : 'error'}
              title={result.error || undefined}
            >
              <Icon name={result.success ? 'ready' : 'error'} size={14} title={result.success ? 'synced' : 'failed'} />
              {systemChipText(result)}
            </li>
          ))}
        </ul>
      ) : null}
      {twin.ready ? null : (
        <p className="kb-muted">No twin yet for this scope — choose a package scope and “Sync from system”.</p>
      )}
    </div>
  );
}
