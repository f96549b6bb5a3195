import { type RefObject, useRef } from 'react';
import type { Client, PersonaSummary, ReadinessResponse } from '../api';
import { Icon, useLoadedWhen } from '../ui';
import { usePopoverPanel } from '../overlays';
import type { UseUpdaterResult } from '../updater';
import { useRecentWarnings } from '../diagnostics';
import { summarizeReadiness } from './readiness';
import { statusPopoverArea } from './areaLoaders';

export interface ReadinessControlProps {
  client: Client;
  readiness: ReadinessResponse;
  open: boolean;
  onToggle: () => void;
  onClose: () => void;
  /** Presses inside it do not close the popover (the top bar's safety badge toggles it too). */
  boundaryRef: RefObject<HTMLElement | null>;
  persona: PersonaSummary | undefined;
  updater: UseUpdaterResult;
  onRefresh: () => void;
  onOpenSettings: () => void;
  onReportProblem: () => void;
  onSendFeedback: () => void;
}

export function ReadinessControl({
  client,
  readiness,
  open,
  onToggle,
  onClose,
  boundaryRef,
  ...details
}: ReadinessControlProps) {
  // Held for the control's whole life, so warnings from before the popover opened are kept.
  const warnings = useRecentWarnings(client);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const popoverRef = useRef<HTMLDivElement>(null);
  // The popover's code comes after the first screen; opened before it has, it shows once it is
  // there, so that it takes the focus and its place as it opens.
  const popover = useLoadedWhen(statusPopoverArea, open);
  const anchor = usePopoverPanel({
    open: popover !== undefined,
    onClose,
    triggerRef,
    popoverRef,
    wrapperRef: boundaryRef,
    preferPlacement: 'down',
    preferAlign: 'end',
  });
  const summary = summarizeReadiness(readiness);

  return (
    <div className="popover-anchor readiness-control">
      <button
        ref={triggerRef}
        type="button"
        className="readiness-badge"
        data-status={readiness.overall}
        title={readiness.message}
        aria-label={summary.accessibleName}
        aria-live="polite"
        aria-expanded={open}
        onClick={onToggle}
      >
        <Icon name={summary.icon} size={16} />
        <span className="readiness-label">{summary.label}</span>
        {summary.issues > 0 ? <span className="readiness-count">{summary.issues}</span> : null}
      </button>
      {popover ? (
        <popover.StatusPopover
          ref={popoverRef}
          readiness={readiness}
          warnings={warnings}
          placement={anchor.placement}
          align={anchor.align}
          {...details}
          onOpenSettings={() => {
            details.onOpenSettings();
            onClose();
          }}
        />
      ) : null}
    </div>
  );
}
