// Saves the previewed report as a dashboard. A plain dialog until the dashboards area brings its own.
import { useId, useState } from 'react';
import type { Client, Dashboard } from '../api';
import { Dialog, ModalActions } from '../overlays';

export interface DashboardSnapshot {
  title: string;
  html: string;
}

export interface DashboardSaveDialogProps {
  client: Pick<Client, 'saveDashboard'>;
  snapshot: DashboardSnapshot | null;
  onSaved(dashboard: Dashboard): void;
  onClose(): void;
}

export function DashboardSaveDialog({ snapshot, ...rest }: DashboardSaveDialogProps) {
  if (!snapshot) return null;
  return <SaveForm key={snapshot.title + snapshot.html.length} snapshot={snapshot} {...rest} />;
}

function SaveForm({ client, snapshot, onSaved, onClose }: DashboardSaveDialogProps & { snapshot: DashboardSnapshot }) {
  const titleId = useId();
  const [name, setName] = useState(snapshot.title);
  const [description, setDescription] = useState('');
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');

  const save = async () => {
    setSaving(true);
    setError('');
    try {
      const saved = await client.saveDashboard({ name, title: snapshot.title, description, html: snapshot.html });
      onSaved(saved);
    } catch (err) {
      setError((err instanceof Error && err.message) || 'Could not save the dashboard.');
      setSaving(false);
    }
  };

  return (
    <Dialog open onClose={onClose} labelledBy={titleId} className="dashboard-save-dialog">
      <h2 id={titleId} className="dialog-title">
        Save as dashboard
      </h2>
      <div className="dialog-body dashboard-save-fields">
        <label>
          Name
          <input value={name} onChange={(event) => setName(event.target.value)} />
        </label>
        <label>
          Description
          <textarea value={description} onChange={(event) => setDescription(event.target.value)} rows={3} />
        </label>
        {error ? (
          <p className="alert" role="alert">
            {error}
          </p>
        ) : null}
      </div>
      <ModalActions
        actions={[
          { label: 'Cancel', variant: 'ghost', onClick: onClose },
          { label: saving ? 'Saving…' : 'Save', variant: 'primary', disabled: saving || !name.trim(), onClick: save },
        ]}
      />
    </Dialog>
  );
}
