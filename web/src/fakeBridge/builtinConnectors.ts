// The demo engine's own connectors, their resources and drive folders, and the indexed OData
// services. Every address is a placeholder.
import type { ConnectorResourceView, ConnectorSummary, ODataServiceView } from '../api/types/connectors';

export const BUILTIN_CONNECTORS: ConnectorSummary[] = [
  { id: 'conn-jira', name: 'Client Jira', kind: 'native', type: 'jira', enabled: true, ready: true },
  { id: 'conn-mcp', name: 'Custom MCP', kind: 'mcp', type: 'mcp-stdio', enabled: true, ready: true },
  { id: 'conn-a2a', name: 'Remote A2A Agent', kind: 'a2a', type: 'a2a', enabled: true, ready: true },
  { id: 'conn-gdrive', name: 'Shared Specs', kind: 'native', type: 'gdrive', enabled: true, ready: true },
];

export const DEMO_JIRA_HOST = 'https://jira.example.com';

const FETCHED_AT = '2026-07-08T12:00:00Z';

export const BUILTIN_RESOURCES: Readonly<Record<string, ConnectorResourceView[]>> = {
  'conn-jira': [
    {
      id: 'ZDEMO-1',
      kind: 'ticket',
      title: 'Fix login flow',
      summary: 'In Progress · Bug',
      url: `${DEMO_JIRA_HOST}/browse/ZDEMO-1`,
      content:
        'Users are sent back to the login page after entering valid credentials.\n\nSteps: open the portal, sign in, observe the redirect loop.',
      fetchedAt: FETCHED_AT,
    },
    {
      id: 'ZDEMO-2',
      kind: 'ticket',
      title: 'Add export report',
      summary: 'Open · Task',
      url: `${DEMO_JIRA_HOST}/browse/ZDEMO-2`,
      content: 'Finance needs a CSV export of the monthly open-items report.',
      fetchedAt: FETCHED_AT,
    },
  ],
  'conn-mcp': [
    {
      id: 'greet',
      kind: 'tool',
      title: 'greet',
      summary: 'Greet someone by name',
      content: JSON.stringify(
        { type: 'object', properties: { name: { type: 'string' } }, required: ['name'] },
        null,
        2,
      ),
      fetchedAt: FETCHED_AT,
    },
    {
      id: 'search',
      kind: 'tool',
      title: 'search',
      summary: 'Search the knowledge base',
      content: JSON.stringify(
        { type: 'object', properties: { query: { type: 'string' } }, required: ['query'] },
        null,
        2,
      ),
      fetchedAt: FETCHED_AT,
    },
  ],
};

export const BUILTIN_FOLDERS: Readonly<Record<string, ConnectorResourceView[]>> = {
  'conn-gdrive': [
    { id: 'FOLDER-A', kind: 'folder', title: 'Architecture' },
    { id: 'FOLDER-B', kind: 'folder', title: 'Finance' },
  ],
};

function odataService(name: string, title: string, component: string, exposed: boolean): ODataServiceView {
  return {
    technical_name: name,
    title,
    version: '0001',
    path: `/sap/opu/odata/sap/${name}/`,
    software_component: component,
    exposed,
  };
}

export const BUILTIN_ODATA_SERVICES: ODataServiceView[] = [
  odataService('ZAPI_PRODUCT_SRV', 'Product Master', 'ZAPI_MD', true),
  odataService('ZAPI_SALES_ORDER_SRV', 'Sales Order', 'ZAPI_SD', false),
  odataService('ZAPI_BUSINESS_PARTNER_SRV', 'Business Partner', 'ZAPI_MD', false),
];
