import { useId, useState } from 'react';
import { type Client, type Identity, type UserMindProfileField, type UserMindProfileResponse, messageOf } from '../api';
import { ConfirmDialog, Dialog, ModalActions } from '../overlays';
import { downloadTextFile } from '../sap/views';
import { Icon, useKeptCopies, useKeptCopy, useSaves, type KeptCopy, type SaveRequest } from '../ui';
import { useEngineRead } from '../ui/views';
import {
  CHANGELOG_SHOWN,
  evidenceLine,
  isEmptyProfile,
  percent,
  profileGroups,
  type ProfileRow,
} from './model/profileFields';

export type LearnedProfileClient = Pick<
  Client,
  | 'usermindProfile'
  | 'usermindFieldPut'
  | 'usermindFieldDelete'
  | 'usermindConfirm'
  | 'usermindPause'
  | 'usermindClearAll'
  | 'usermindExport'
>;

export interface LearnedProfileProps {
  identity: Pick<Identity, 'uid'> | null;
  client: LearnedProfileClient | null;
}

// The changes on their way, shown over what the engine answers: a field's value and confidence by
// its key (null: removed), an unsure entry confirmed, learning paused or resumed, everything cleared.
const FIELDS = 'learned:fields';
const CONFIRMED = 'learned:confirmed';
const PROFILE = 'learned:profile';
type FieldChange = Pick<UserMindProfileField, 'value' | 'confidence'> | null;
type ProfileChange = { paused: boolean } | 'cleared';

function withProfileChange(
  profile: UserMindProfileResponse,
  change: KeptCopy<ProfileChange> | undefined,
  confirmed: ReadonlyMap<string, unknown>,
): UserMindProfileResponse {
  const uncertain = profile.uncertain.filter((entry) => !confirmed.has(entry));
  if (!change?.saving) return confirmed.size === 0 ? profile : { ...profile, uncertain };
  if (change.value !== 'cleared') return { ...profile, uncertain, paused: change.value.paused };
  const none = (field: UserMindProfileField) => ({ ...field, value: '' });
  return {
    ...profile,
    role: none(profile.role),
    currentFocus: none(profile.currentFocus),
    domain: [],
    preferences: [],
    habits: [],
    uncertain: [],
  };
}

function withFieldChange(row: ProfileRow, change: KeptCopy<FieldChange> | undefined): ProfileRow[] {
  if (!change?.saving) return [row];
  return change.value === null ? [] : [{ ...row, field: { ...row.field, ...change.value } }];
}

/** What the engine learned about the user, with the controls to correct, pause, export and wipe it. */
/** Another identity starts a panel of its own: nothing of the last one's answer stays. */
export function LearnedProfile(props: LearnedProfileProps) {
  return <LearnedProfileBody key={props.identity?.uid ?? ''} {...props} />;
}

function LearnedProfileBody({ identity, client }: LearnedProfileProps) {
  const [exportError, setExportError] = useState('');
  const [editing, setEditing] = useState<ProfileRow | null>(null);
  const [confirmingClear, setConfirmingClear] = useState(false);
  const uid = identity?.uid;
  // A failed read again keeps what is shown.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- nothing to read without a signed-in identity
  const read = useEngineRead(client && uid ? () => client.usermindProfile() : null, [client, uid]);
  const profile: UserMindProfileResponse | null = read.data ?? null;
  const { reload } = read;

  const saves = useSaves();
  const fieldChanges = useKeptCopies<FieldChange>(FIELDS, reload);
  const confirmed = useKeptCopies<null>(CONFIRMED, reload);
  const profileChange = useKeptCopy<ProfileChange>(PROFILE, reload);
  const shown = profile && withProfileChange(profile, profileChange, confirmed);
  /** A change shown at once while on its way, until the engine is read again once it is saved. */
  const change = (key: string, value: unknown): SaveRequest<unknown>['keep'] => ({ key, value, whileSaving: true });
  // A field action that fails leaves the panel as it is and says so (the panel has no error line).
  const act = (request: Pick<SaveRequest<void>, 'failure' | 'task' | 'keep'>) => {
    setExportError('');
    void saves.run({ ...request, inline: false });
  };

  const exportProfile = () => {
    if (!client) return;
    setExportError('');
    client
      .usermindExport()
      .then((document) =>
        downloadTextFile('learned-profile.json', JSON.stringify(document, null, 2), 'application/json'),
      )
      .catch((error: unknown) => setExportError(messageOf(error, 'export failed')));
  };

  let body;
  if (!client || !uid) body = <p className="learned-state">Sign in to view your learned profile.</p>;
  else if (read.failed && !shown)
    body = (
      <p className="learned-state">
        Could not load: {messageOf(read.error, 'failed to load')}{' '}
        <button type="button" className="link-button" onClick={() => void reload()}>
          Try again
        </button>
      </p>
    );
  else if (!shown) body = <p className="learned-state">Loading…</p>;
  else if (isEmptyProfile(shown))
    body = (
      <p className="learned-state">orvia is getting to know you. Profile will start appearing after ~10 chat turns.</p>
    );
  else {
    const profile = shown;
    const updated = profile.updatedAt ? new Date(profile.updatedAt).toLocaleString() : '—';
    body = (
      <>
        <p className="learned-updated">
          Last updated: {updated}
          {profile.paused ? ' (paused)' : ''}
        </p>
        {profileGroups(profile).map((group) => (
          <section key={group.heading} className="learned-group">
            <h3>{group.heading}</h3>
            {group.rows
              .flatMap((row) => withFieldChange(row, fieldChanges.get(row.key)))
              .map((row) => (
                <div key={row.key} className="learned-row">
                  <span className="learned-value">{row.field.value}</span>
                  <span className="learned-confidence">{percent(row.field.confidence)} confidence</span>
                  <button type="button" className="icon-button" aria-label="Edit" onClick={() => setEditing(row)}>
                    <Icon name="edit" size={16} />
                  </button>
                  <button
                    type="button"
                    className="icon-button"
                    aria-label="Stop rendering"
                    onClick={() =>
                      act({
                        failure: 'Field not removed',
                        task: () => client.usermindFieldDelete(row.key),
                        keep: change(`${FIELDS}/${row.key}`, null),
                      })
                    }
                  >
                    <Icon name="close" size={16} />
                  </button>
                </div>
              ))}
          </section>
        ))}
        {profile.uncertain.length > 0 ? (
          <section className="learned-group">
            <h3>orvia is unsure about</h3>
            {profile.uncertain.map((entry) => (
              <div key={entry} className="learned-row">
                <span className="learned-value">{entry}</span>
                <button
                  type="button"
                  className="btn btn-ghost learned-chip"
                  onClick={() =>
                    act({
                      failure: 'Entry not confirmed',
                      task: () => client.usermindConfirm(entry),
                      keep: change(`${CONFIRMED}/${entry}`, null),
                    })
                  }
                >
                  Yes
                </button>
              </div>
            ))}
          </section>
        ) : null}
        {profile.changelog.length > 0 ? (
          <section className="learned-group">
            <h3>Recent learning</h3>
            <ul className="learned-changelog">
              {profile.changelog.slice(0, CHANGELOG_SHOWN).map((change, index) => (
                <li key={index}>{change.summary}</li>
              ))}
            </ul>
          </section>
        ) : null}
        <div className="learned-footer">
          <button type="button" className="btn btn-ghost" onClick={exportProfile}>
            Export
          </button>
          <button
            type="button"
            className="btn btn-ghost"
            onClick={() =>
              act({
                failure: profile.paused ? 'Learning not resumed' : 'Learning not paused',
                task: () => client.usermindPause(!profile.paused),
                keep: change(PROFILE, { paused: !profile.paused }),
              })
            }
          >
            {profile.paused ? 'Resume learning' : 'Pause learning'}
          </button>
          <button type="button" className="btn btn-danger" onClick={() => setConfirmingClear(true)}>
            Clear all
          </button>
        </div>
        {exportError ? (
          <p className="learned-error" role="alert">
            {exportError}
          </p>
        ) : null}
        <ConfirmDialog
          open={confirmingClear}
          title="Clear all"
          message="Clear all learned profile data? This cannot be undone."
          confirmLabel="Clear all"
          tone="danger"
          onConfirm={() =>
            act({
              failure: 'Learned profile not cleared',
              task: () => client.usermindClearAll('yes'),
              keep: change(PROFILE, 'cleared'),
            })
          }
          onClose={() => setConfirmingClear(false)}
        />
        {editing ? (
          <EditFieldDialog
            row={editing}
            onCancel={() => setEditing(null)}
            onSave={async (value, confidence) => {
              const field = editing.key;
              const outcome = await saves.run({
                failure: 'Field not saved',
                task: () => client.usermindFieldPut({ field, value, confidence, source: 'user_corrected' }),
                keep: change(`${FIELDS}/${field}`, { value, confidence }),
              });
              if (!outcome) return;
              // The dialog shows the failure and stays open.
              if (!outcome.ok) throw outcome.error;
              setEditing(null);
            }}
          />
        ) : null}
      </>
    );
  }

  return (
    <section className="learned-profile" aria-label="Learned profile">
      <h2 className="learned-title">Learned profile</h2>
      {body}
    </section>
  );
}

interface EditFieldDialogProps {
  row: { key: string; field: UserMindProfileField };
  onCancel: () => void;
  /** Rejects when the save failed; the dialog then stays open. */
  onSave: (value: string, confidence: number) => Promise<void>;
}

function EditFieldDialog({ row, onCancel, onSave }: EditFieldDialogProps) {
  const [value, setValue] = useState(row.field.value);
  const [confidence, setConfidence] = useState(String(row.field.confidence ?? 1));
  const [error, setError] = useState('');
  const titleId = useId();

  const save = () => {
    setError('');
    const parsed = Number(confidence);
    onSave(value, Number.isFinite(parsed) ? parsed : 1).catch((failure: unknown) =>
      setError(messageOf(failure, 'save failed')),
    );
  };

  return (
    <Dialog open onClose={onCancel} labelledBy={titleId}>
      <h2 id={titleId} className="dialog-title">
        Edit field: {row.key}
      </h2>
      <p className="dialog-body">orvia's evidence: {evidenceLine(row.field)}</p>
      <label className="login-field">
        <span>Value</span>
        <input className="field" value={value} onChange={(event) => setValue(event.target.value)} />
      </label>
      <label className="login-field">
        <span>Confidence (0.0–1.0)</span>
        <input
          className="field"
          type="number"
          min={0}
          max={1}
          step={0.05}
          value={confidence}
          onChange={(event) => setConfidence(event.target.value)}
        />
      </label>
      {error ? (
        <p className="learned-error" role="alert">
          {error}
        </p>
      ) : null}
      <ModalActions
        actions={[
          { label: 'Cancel', variant: 'ghost', onClick: onCancel },
          { label: 'Save', variant: 'primary', disabled: value === '', onClick: save },
        ]}
      />
    </Dialog>
  );
}
