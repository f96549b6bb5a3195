// Connector rows of the settings document: the addable types, the new-row rule, and the text
// forms of an MCP server's arguments and environment.
import type { ConnectorConfig, ConnectorKind } from '../../api';
import { newRowId } from './rowIds';

export interface ConnectorPreset {
  type: string;
  kind: ConnectorKind;
  label: string;
}

/** In the order the add selection lists them; the first is its default. */
export const CONNECTOR_PRESETS: readonly ConnectorPreset[] = [
  { type: 'jira', kind: 'native', label: 'Jira' },
  { type: 'teams', kind: 'native', label: 'Microsoft Teams' },
  { type: 'gdrive', kind: 'native', label: 'Google Drive' },
  { type: 'onedrive', kind: 'native', label: 'OneDrive' },
  { type: 'mcp-stdio', kind: 'mcp', label: 'MCP — stdio' },
  { type: 'mcp-http', kind: 'mcp', label: 'MCP — HTTP/SSE' },
  { type: 'a2a', kind: 'a2a', label: 'A2A — Agent2Agent' },
  { type: 'custom', kind: 'native', label: 'Custom REST' },
];

export function connectorPreset(type: string | undefined): ConnectorPreset {
  return CONNECTOR_PRESETS.find((p) => p.type === type) ?? CONNECTOR_PRESETS[0];
}

export function newConnectorRow(type: string): ConnectorConfig {
  const preset = connectorPreset(type);
  const row: ConnectorConfig = {
    id: newRowId('conn-'),
    name: preset.label,
    kind: preset.kind,
    type: preset.type,
    enabled: true,
  };
  return preset.kind === 'a2a' ? { ...row, params: { authMethod: 'bearer' } } : row;
}

export function connectorTitle(row: ConnectorConfig): string {
  return row.name || row.type || row.id;
}

export function isDriveType(type: string | undefined): boolean {
  return type === 'gdrive' || type === 'onedrive';
}

export function showsBaseUrl(row: ConnectorConfig): boolean {
  if (row.kind === 'native') return !isDriveType(row.type);
  return row.type === 'mcp-http' || row.type === 'a2a';
}

/** Sets one key of `params` and keeps the others. */
export function withParam(row: ConnectorConfig, key: string, value: string): ConnectorConfig {
  return { ...row, params: { ...row.params, [key]: value } };
}

export const A2A_AUTH_METHODS: readonly { value: string; label: string }[] = [
  { value: 'bearer', label: 'Bearer token' },
  { value: 'api-key', label: 'API key (header)' },
  { value: 'query-param', label: 'Query parameter' },
  { value: 'oauth2', label: 'OAuth2' },
  { value: 'cloud-identity', label: 'Cloud Identity (OAuth2)' },
  { value: 'none', label: 'None' },
];

export function formatArgs(args: readonly string[] | undefined): string {
  return (args ?? []).join('\n');
}

export function parseArgs(text: string): string[] {
  return text
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line !== '');
}

export function formatEnv(env: Readonly<Record<string, string>> | undefined): string {
  return Object.entries(env ?? {})
    .map(([key, value]) => `${key}=${value}`)
    .join('\n');
}

/** Lines with a "=" after at least one character; the key is trimmed, the value is the rest. */
export function parseEnv(text: string): Record<string, string> {
  const env: Record<string, string> = {};
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    const eq = line.indexOf('=');
    if (eq < 1) continue;
    const key = line.slice(0, eq).trim();
    if (key === '') continue;
    env[key] = line.slice(eq + 1);
  }
  return env;
}
