// "Connectors": rows of the settings document, one card each; drives sign in and list folders
// through the engine at once.
import { useId, useState } from 'react';
import { type ConnectorConfig, type ConnectorResourceView, messageOf } from '../../api';
import { DrawnList, isWebAddress } from '../../ui';
import { Group, PanelHeading, SecretField, SelectField, Switch, TextField, withCurrentOption } from '../../ui/views';
import {
  A2A_AUTH_METHODS,
  CONNECTOR_PRESETS,
  connectorPreset,
  connectorTitle,
  formatArgs,
  formatEnv,
  isDriveType,
  newConnectorRow,
  parseArgs,
  parseEnv,
  showsBaseUrl,
  withParam,
} from '../model/connectors';
import { useSettingsPanel } from '../panelContext';
import { RawTextArea } from './RawTextArea';

const TYPE_OPTIONS = CONNECTOR_PRESETS.map((p) => ({ value: p.type, label: p.label }));

interface DriveState {
  busy?: boolean;
  failure?: string;
  folders?: ConnectorResourceView[];
}

function useDriveActions() {
  const { client } = useSettingsPanel();
  const [drives, setDrives] = useState<Record<string, DriveState>>({});
  const patch = (id: string, change: Partial<DriveState>) =>
    setDrives((all) => ({ ...all, [id]: { ...all[id], ...change } }));

  const connect = async (id: string) => {
    patch(id, { busy: true, failure: undefined });
    try {
      const { authUrl } = await client.connectorsOAuthStart(id);
      // The consent page gets no way back to this page.
      if (isWebAddress(authUrl)) window.open(authUrl, '_blank', 'noopener,noreferrer');
    } catch (err) {
      patch(id, { failure: messageOf(err, 'Connect failed') });
    } finally {
      patch(id, { busy: false });
    }
  };

  const pickFolder = async (id: string) => {
    patch(id, { busy: true });
    try {
      patch(id, { folders: await client.connectorsFolders(id) });
    } catch {
      patch(id, { folders: [] });
    } finally {
      patch(id, { busy: false });
    }
  };

  return { drives, connect, pickFolder };
}

export function ConnectorsPanel() {
  const { settings, draft } = useSettingsPanel();
  const [addType, setAddType] = useState(CONNECTOR_PRESETS[0].type);
  const drive = useDriveActions();
  const rows = settings.connectors ?? [];

  const editRows = (change: (rows: ConnectorConfig[]) => ConnectorConfig[]) =>
    draft((doc) => ({ ...doc, connectors: change(doc.connectors ?? []) }));
  const editRow = (id: string, change: (row: ConnectorConfig) => ConnectorConfig) =>
    editRows((all) => all.map((row) => (row.id === id ? change(row) : row)));

  return (
    <>
      <PanelHeading
        title="Connectors"
        line="Add external integrations — Jira tickets, Teams meetings, MCP tools. Each row is a draft until you Save; the token is masked on load and reconciled on save (re-type to replace)."
      />
      <Group title="Add a connector">
        <div className="settings-row">
          <SelectField label="Type" value={addType} options={TYPE_OPTIONS} onChange={setAddType} />
          <div className="settings-row-actions">
            <button type="button" className="btn" onClick={() => editRows((all) => [...all, newConnectorRow(addType)])}>
              + Add connector
            </button>
          </div>
        </div>
      </Group>
      {rows.length === 0 ? (
        <p className="settings-empty">No connectors configured yet. Pick a type above and Add.</p>
      ) : (
        <DrawnList as="div" list="connectors" rows={rows} rowSize={420}>
          {(row) => (
            <ConnectorCard
              key={row.id}
              row={row}
              drive={drive.drives[row.id] ?? {}}
              onConnect={() => void drive.connect(row.id)}
              onPickFolder={() => void drive.pickFolder(row.id)}
              onChange={(change) => editRow(row.id, change)}
              onDelete={() => editRows((all) => all.filter((r) => r.id !== row.id))}
            />
          )}
        </DrawnList>
      )}
    </>
  );
}

interface CardProps {
  row: ConnectorConfig;
  drive: DriveState;
  onConnect: () => void;
  onPickFolder: () => void;
  onChange: (change: (row: ConnectorConfig) => ConnectorConfig) => void;
  onDelete: () => void;
}

function ConnectorCard({ row, drive, onConnect, onPickFolder, onChange, onDelete }: CardProps) {
  const set = (patch: Partial<ConnectorConfig>) => onChange((r) => ({ ...r, ...patch }));
  const param = (key: string) => row.params?.[key] ?? '';
  const setParam = (key: string) => (value: string) => onChange((r) => withParam(r, key, value));
  const type = row.type || 'custom';
  const drives = isDriveType(row.type);
  const authMethod = param('authMethod') || 'bearer';

  return (
    <Group title={connectorTitle(row)}>
      <TextField label="Name" value={row.name ?? ''} onChange={(name) => set({ name })} />
      <SelectField
        label="Type"
        value={type}
        options={withCurrentOption(TYPE_OPTIONS, type)}
        onChange={(next) => {
          const preset = connectorPreset(next);
          set({ type: preset.type, kind: preset.kind });
        }}
      />
      {showsBaseUrl(row) ? (
        <TextField
          label="Base URL"
          value={row.baseUrl ?? ''}
          placeholder="https://your-company.atlassian.example"
          onChange={(baseUrl) => set({ baseUrl })}
        />
      ) : null}
      {row.type === 'a2a' ? (
        <>
          <TextField
            label="Description"
            value={param('description')}
            placeholder="optional note"
            onChange={setParam('description')}
          />
          <TextField
            label="Host override"
            value={param('hostOverride')}
            placeholder="optional — e.g. https://agent.example.com"
            onChange={setParam('hostOverride')}
          />
          <SelectField
            label="Authentication method"
            value={authMethod}
            options={withCurrentOption(A2A_AUTH_METHODS, authMethod)}
            onChange={setParam('authMethod')}
          />
          {authMethod === 'api-key' ? (
            <TextField
              label="Header name"
              value={param('authKey')}
              placeholder="x-api-key"
              onChange={setParam('authKey')}
            />
          ) : null}
          {authMethod === 'query-param' ? (
            <TextField
              label="Query parameter name"
              value={param('authKey')}
              placeholder="key"
              onChange={setParam('authKey')}
            />
          ) : null}
          <TextField
            label="Push notification URL"
            value={param('pushURL')}
            placeholder="optional webhook"
            onChange={setParam('pushURL')}
          />
        </>
      ) : null}
      {row.type === 'mcp-stdio' ? (
        <>
          <TextField
            label="Command"
            value={row.command ?? ''}
            placeholder="npx -y @modelcontextprotocol/server-everything"
            onChange={(command) => set({ command })}
          />
          <RawTextArea
            label="Args (one per line)"
            value={row.args}
            format={formatArgs}
            parse={parseArgs}
            onChange={(args) => set({ args })}
          />
          <RawTextArea
            label="Env (KEY=VALUE per line)"
            value={row.env}
            format={formatEnv}
            parse={parseEnv}
            onChange={(env) => set({ env })}
          />
        </>
      ) : null}
      {drives ? (
        <DriveFields
          row={row}
          drive={drive}
          onConnect={onConnect}
          onPickFolder={onPickFolder}
          onClientId={setParam('clientId')}
          onFolder={setParam('folderId')}
        />
      ) : (
        <SecretField
          label="Token / API key"
          value={row.token ?? ''}
          placeholder="••••"
          onChange={(token) => set({ token })}
        />
      )}
      <div className="settings-row">
        <Switch label="Enabled" checked={row.enabled !== false} onChange={(enabled) => set({ enabled })} />
        <div className="settings-row-actions">
          <button type="button" className="btn btn-danger" onClick={onDelete}>
            Delete
          </button>
        </div>
      </div>
    </Group>
  );
}

interface DriveFieldsProps {
  row: ConnectorConfig;
  drive: DriveState;
  onConnect: () => void;
  onPickFolder: () => void;
  onClientId: (value: string) => void;
  onFolder: (value: string) => void;
}

function DriveFields({ row, drive, onConnect, onPickFolder, onClientId, onFolder }: DriveFieldsProps) {
  const folderId = useId();
  return (
    <>
      <TextField
        label="OAuth client ID"
        value={row.params?.clientId ?? ''}
        placeholder="optional — leave blank for orvia's built-in client"
        onChange={onClientId}
      />
      <p className="settings-hint">
        Leave blank to use orvia's built-in client, or paste your own client ID to override.
      </p>
      <div className="settings-field">
        <span className="settings-label">Connection</span>
        <div className="settings-row-actions">
          <button type="button" className="btn" disabled={drive.busy} onClick={onConnect}>
            Connect (sign in)
          </button>
          <button type="button" className="btn" disabled={drive.busy} onClick={onPickFolder}>
            Pick folder
          </button>
        </div>
      </div>
      {drive.failure ? (
        <p className="settings-banner settings-banner-error" role="alert">
          {drive.failure}
        </p>
      ) : null}
      {drive.folders ? (
        <div className="settings-field">
          <label className="settings-label" htmlFor={folderId}>
            Folder
          </label>
          <select
            id={folderId}
            className="field"
            value={row.params?.folderId ?? ''}
            onChange={(e) => onFolder(e.target.value)}
          >
            <option value="">— select a folder —</option>
            {drive.folders.map((f) => (
              <option key={f.id} value={f.id}>
                {f.title}
              </option>
            ))}
          </select>
        </div>
      ) : null}
      <p className="settings-note">
        Register an OAuth client with Google / Microsoft and add the redirect URI shown after Connect.
      </p>
    </>
  );
}
