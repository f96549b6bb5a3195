export interface ReportCardProps {
  title?: string;
  building: boolean;
}

function reportLabel(title: string | undefined, building: boolean): string {
  if (building) return title ? `Building report: ${title}…` : 'Building your report…';
  return title ? `Built report: ${title}` : 'Built your report';
}

/** What a report fence shows in the transcript; the page itself goes to the preview panel. */
export function ReportCard({ title, building }: ReportCardProps) {
  return (
    <div
      className="md-report"
      role="status"
      aria-live="polite"
      aria-busy={building}
      data-state={building ? 'building' : 'built'}
    >
      <span className="md-report-dot" aria-hidden="true" />
      <span className="md-report-label">{reportLabel(title, building)}</span>
      {building ? null : <span className="md-report-hint">View in preview</span>}
    </div>
  );
}
