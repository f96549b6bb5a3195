// Names a report and saves it as a dashboard. The caller does the saving; the dialog waits for
// it, stays open with the fields kept when it fails, and cannot be dismissed meanwhile.
import { useId, useState, type FormEvent } from 'react';
import { Dialog, ModalActions } from '../overlays';
import { Icon } from '../ui';
import { messageOf } from '../api';

export interface SaveDashboardDialogProps {
  open: boolean;
  /** Seeds the name at every opening. */
  reportTitle: string;
  onSave(name: string, description: string): Promise<void>;
  /** Any dismissal, and the close after a successful save. */
  onClose(): void;
}

export function SaveDashboardDialog({ open, ...rest }: SaveDashboardDialogProps) {
  // Mounted per opening, so every opening starts from the report title with no error.
  return open ? <SaveForm {...rest} /> : null;
}

function SaveForm({ reportTitle, onSave, onClose }: Omit<SaveDashboardDialogProps, 'open'>) {
  const headingId = useId();
  const [name, setName] = useState(reportTitle);
  const [description, setDescription] = useState('');
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');
  const blank = name.trim() === '';

  const save = async () => {
    if (blank || saving) return;
    setSaving(true);
    setError('');
    try {
      await onSave(name.trim(), description.trim());
    } catch (err) {
      setError(messageOf(err));
      setSaving(false);
      return;
    }
    onClose();
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    void save();
  };

  return (
    <Dialog open onClose={onClose} labelledBy={headingId} dismissible={!saving} className="save-dashboard-dialog">
      <form onSubmit={submit}>
        <h2 id={headingId} className="dialog-title">
          <Icon name="dashboard" size={18} />
          Save as dashboard
        </h2>
        <div className="dialog-body save-dashboard-fields">
          <label>
            Name
            <input
              className="field"
              aria-label="Dashboard name"
              placeholder="e.g. Sales Overview"
              autoComplete="off"
              value={name}
              disabled={saving}
              onChange={(event) => setName(event.target.value)}
            />
          </label>
          <label>
            Description (optional)
            <textarea
              className="field"
              aria-label="Dashboard description"
              placeholder="What this dashboard shows"
              rows={2}
              value={description}
              disabled={saving}
              onChange={(event) => setDescription(event.target.value)}
            />
          </label>
          {error ? (
            <p className="dashboards-alert" role="alert">
              {error}
            </p>
          ) : null}
        </div>
        <ModalActions
          actions={[
            { label: 'Cancel', variant: 'ghost', disabled: saving, onClick: onClose },
            { label: saving ? 'Saving…' : 'Save', variant: 'primary', disabled: saving || blank, onClick: save },
          ]}
        />
      </form>
    </Dialog>
  );
}
