// The colour family and letter of a connector's tile in the list.
import type { ConnectorSummary } from '../../api';

export type TileFamily = 'jira' | 'teams' | 'gdrive' | 'onedrive' | 'mcp' | 'a2a' | 'other';

const FAMILIES: Readonly<Record<string, TileFamily>> = {
  jira: 'jira',
  teams: 'teams',
  gdrive: 'gdrive',
  onedrive: 'onedrive',
  'mcp-stdio': 'mcp',
  mcp: 'mcp',
  a2a: 'a2a',
};

export function tileFamily(c: Pick<ConnectorSummary, 'type' | 'kind'>): TileFamily {
  return (c.type && FAMILIES[c.type]) || FAMILIES[c.kind] || 'other';
}

export function tileLetter(c: Pick<ConnectorSummary, 'type' | 'kind' | 'name'>): string {
  const family = tileFamily(c);
  if (family !== 'other') return family[0].toUpperCase();
  return (c.type?.[0] ?? c.name?.[0] ?? '?').toUpperCase();
}

export function connectorStatus(c: Pick<ConnectorSummary, 'ready' | 'reason'>): string {
  if (c.ready) return 'ready';
  return c.reason || 'not connected';
}
