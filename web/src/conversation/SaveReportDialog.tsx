// Saves the previewed report as a dashboard, then shows the dashboards.
import type { Client } from '../api';
import { SaveDashboardDialog } from '../dashboards';
import { useOptionalToast } from '../ui';
import type { DashboardSnapshot } from './SideColumn';

export interface SaveReportDialogProps {
  client: Pick<Client, 'saveDashboard'>;
  /** The report whose Save was pressed; null while the dialog is closed. */
  snapshot: DashboardSnapshot | null;
  onClose(): void;
  onSaved(): void;
}

export function SaveReportDialog({ client, snapshot, onClose, onSaved }: SaveReportDialogProps) {
  const toast = useOptionalToast();
  return (
    <SaveDashboardDialog
      open={snapshot !== null}
      reportTitle={snapshot?.title ?? ''}
      onClose={onClose}
      onSave={async (name, description) => {
        if (!snapshot) return;
        const saved = await client.saveDashboard({ name, title: snapshot.title, description, html: snapshot.html });
        toast?.push({ variant: 'success', text: `Saved “${saved.name || name}” to Dashboards` });
        onSaved();
      }}
    />
  );
}
