import { forwardRef } from 'react';
import type { LogEntry, PersonaSummary, ReadinessCheck, ReadinessResponse } from '../api';
import type { PopoverAlign, PopoverPlacement } from '../overlays';
import { safetyMode } from '../ui';
import type { UseUpdaterResult } from '../updater';

export interface StatusPopoverProps {
  readiness: ReadinessResponse;
  persona: PersonaSummary | undefined;
  updater: UseUpdaterResult;
  warnings: LogEntry[];
  placement: PopoverPlacement;
  align: PopoverAlign;
  onRefresh: () => void;
  onOpenSettings: () => void;
  onReportProblem: () => void;
  onSendFeedback: () => void;
}

function CheckRow({
  check,
  onRefresh,
  onOpenSettings,
}: { check: ReadinessCheck } & Pick<StatusPopoverProps, 'onRefresh' | 'onOpenSettings'>) {
  const ready = check.status === 'ready';
  const opensSettings = check.action === 'select-system' || check.action === 'open-settings';
  return (
    <li className="status-check" data-status={check.status}>
      <span className="status-light" aria-hidden="true" />
      <span className="status-check-text">
        <strong>{check.label}</strong> <span>{check.message}</span>
      </span>
      {ready ? null : (
        <button type="button" className="btn btn-ghost" onClick={opensSettings ? onOpenSettings : onRefresh}>
          {opensSettings ? 'Open Settings' : 'Retry'}
        </button>
      )}
    </li>
  );
}

/** The readiness details under the top bar's readiness control. */
export const StatusPopover = forwardRef<HTMLDivElement, StatusPopoverProps>(function StatusPopover(
  {
    readiness,
    persona,
    updater,
    warnings,
    placement,
    align,
    onRefresh,
    onOpenSettings,
    onReportProblem,
    onSendFeedback,
  },
  ref,
) {
  const safety = persona ? safetyMode(persona.safetyLabel, persona.readOnly) : null;
  return (
    <div
      ref={ref}
      className="popover-panel status-popover"
      // eslint-disable-next-line orvia/overlay-panels -- its host (ReadinessControl.tsx) puts it on usePopoverPanel
      role="dialog"
      aria-label="system status"
      data-placement={placement}
      data-align={align}
    >
      <div className="status-head">
        <strong>{readiness.message}</strong>
        <button type="button" className="link-button" onClick={onRefresh}>
          Refresh
        </button>
      </div>
      {persona && safety ? (
        <div className="status-persona">
          <span>{persona.displayName}</span> <span className="status-safety">{safety.mode}</span>
          <p>{safety.explanation}</p>
        </div>
      ) : null}
      <section className="status-section">
        <h3>Engine &amp; connection</h3>
        {readiness.checks.length === 0 ? (
          <p>Checking engine...</p>
        ) : (
          <ul className="status-checks">
            {/* eslint-disable-next-line orvia-engine/drawn-rows -- one check per part of the engine */}
            {readiness.checks.map((check) => (
              <CheckRow key={check.id} check={check} onRefresh={onRefresh} onOpenSettings={onOpenSettings} />
            ))}
          </ul>
        )}
      </section>
      {updater.status === 'error' ? (
        <section className="status-section">
          <h3>Updates</h3>
          <p>
            <strong>Auto-update failed</strong> {updater.error || 'The last update check failed.'}
          </p>
          <button type="button" className="btn btn-ghost" onClick={onOpenSettings}>
            Open Settings
          </button>
        </section>
      ) : null}
      {warnings.length > 0 ? (
        <section className="status-section">
          <h3>Warnings ({warnings.length})</h3>
          <ul className="status-warnings">
            {/* eslint-disable-next-line orvia-engine/drawn-rows -- the readiness warnings: a few at most */}
            {warnings.map((warning) => (
              <li key={warning.id}>
                <strong>{warning.src}</strong> {warning.msg}
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      <div className="status-footer">
        <button type="button" className="link-button" onClick={onSendFeedback}>
          Send feedback…
        </button>
        <button type="button" className="link-button" onClick={onReportProblem}>
          Report a problem…
        </button>
      </div>
    </div>
  );
});
