// The demo engine's own connectors, used when its options list none.
import type { ConnectorSummary } from '../api/types/connectors';

export const BUILTIN_CONNECTORS: ConnectorSummary[] = [
  { id: 'conn-jira', name: 'Client Jira', kind: 'native', type: 'jira', enabled: true, ready: true },
  { id: 'conn-mcp', name: 'Custom MCP', kind: 'mcp', type: 'mcp-stdio', enabled: true, ready: true },
  { id: 'conn-a2a', name: 'Remote A2A Agent', kind: 'a2a', type: 'a2a', enabled: true, ready: true },
  { id: 'conn-gdrive', name: 'Shared Specs', kind: 'native', type: 'gdrive', enabled: true, ready: true },
];
