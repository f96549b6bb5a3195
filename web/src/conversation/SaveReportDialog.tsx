// Saves the previewed report as a dashboard, then shows the dashboards.
import type { Client } from '../api';
import { SaveDashboardDialog, savingDashboardKey } from '../dashboards';
import { useOptionalToast, useSaves } from '../ui';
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
  const saves = useSaves();
  return (
    <SaveDashboardDialog
      open={snapshot !== null}
      reportTitle={snapshot?.title ?? ''}
      onClose={onClose}
      onSave={async (name, description) => {
        if (!snapshot) return;
        const { title, html } = snapshot;
        const outcome = await saves.run({
          failure: `Dashboard “${name}” not saved`,
          task: () => client.saveDashboard({ name, title, description, html }),
          // The Dashboards view names it while it is on its way.
          keep: { key: savingDashboardKey(), value: name, whileSaving: true },
        });
        if (!outcome) return;
        // The dialog shows the failure and stays open with the fields kept.
        if (!outcome.ok) throw outcome.error;
        const saved = outcome.value;
        toast?.push({ variant: 'success', text: `Saved “${saved.name || name}” to Dashboards` });
        onSaved();
      }}
    />
  );
}
