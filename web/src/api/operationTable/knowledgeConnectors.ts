// Operations of the knowledge, Mind, user-profile, connector, OData, invoice-desk, profile and
// debug surfaces, as the completeness test drives them: the call with sample arguments and the
// method, path (without base and query) and body form it must produce.

import type { OperationRow } from './row';

const logEntry = { id: 'fe-1', ts: 1, level: 'info', src: 'frontend', msg: 'hello' };
const field = { field: 'role', value: 'FI consultant' };

export const knowledgeConnectorsOperations: OperationRow[] = [
  { name: 'kbState', method: 'GET', path: '/api/kb/state', body: 'none', call: (c) => c.kbState('S4D') },
  { name: 'kbSync', method: 'POST', path: '/api/kb/sync', body: 'json', call: (c) => c.kbSync({ scope: 'S4D' }) },
  {
    name: 'kbQuery',
    method: 'POST',
    path: '/api/kb/query',
    body: 'json',
    call: (c) => c.kbQuery({ scope: 'S4D', kind: 'whereUsed', entityId: 'ZCL_A' }),
  },
  { name: 'kbDocs', method: 'GET', path: '/api/kb/docs', body: 'none', call: (c) => c.kbDocs('S4D') },
  { name: 'kbDoc', method: 'GET', path: '/api/kb/doc', body: 'none', call: (c) => c.kbDoc('S4D', 'Module handbook') },
  { name: 'kbAgents', method: 'GET', path: '/api/kb/agents', body: 'none', call: (c) => c.kbAgents('S4D') },

  { name: 'doclibList', method: 'GET', path: '/api/doclib', body: 'none', call: (c) => c.doclibList() },
  {
    name: 'doclibUpload',
    method: 'POST',
    path: '/api/doclib',
    body: 'multipart',
    call: (c) => c.doclibUpload(new File(['hello'], 'notes.txt', { type: 'text/plain' })),
  },
  { name: 'doclibGet', method: 'GET', path: '/api/doclib/item/doc%201', body: 'none', call: (c) => c.doclibGet('doc 1', true) },
  { name: 'doclibDelete', method: 'DELETE', path: '/api/doclib/item/doc-1', body: 'none', call: (c) => c.doclibDelete('doc-1') },
  { name: 'doclibSearch', method: 'POST', path: '/api/doclib/search', body: 'json', call: (c) => c.doclibSearch('invoice', 5) },
  { name: 'doclibStatus', method: 'GET', path: '/api/doclib/status', body: 'none', call: (c) => c.doclibStatus() },

  { name: 'sessionNotes', method: 'GET', path: '/api/session-notes', body: 'none', call: (c) => c.sessionNotes('chat-1') },
  { name: 'sessionNote', method: 'GET', path: '/api/session-note', body: 'none', call: (c) => c.sessionNote('chat-1', 'plan') },
  {
    name: 'deleteSessionNote',
    method: 'DELETE',
    path: '/api/session-note',
    body: 'none',
    call: (c) => c.deleteSessionNote('chat-1', 'plan'),
  },

  { name: 'mindGraph', method: 'GET', path: '/api/mind/graph', body: 'none', call: (c) => c.mindGraph({ focus: 'BKPF', hops: 2 }) },
  {
    name: 'summarizeMind',
    method: 'POST',
    path: '/api/mind/summarize',
    body: 'json',
    call: (c) => c.summarizeMind('chat-1', [{ role: 'user', content: 'hi' }]),
  },
  { name: 'mindSessions', method: 'GET', path: '/api/mind/sessions', body: 'none', call: (c) => c.mindSessions(20) },
  {
    name: 'mindSessionDetail',
    method: 'GET',
    path: '/api/mind/sessions/s%2F1',
    body: 'none',
    call: (c) => c.mindSessionDetail('s/1'),
  },
  { name: 'mindEntities', method: 'GET', path: '/api/mind/entities', body: 'none', call: (c) => c.mindEntities(50) },
  {
    name: 'renameMindSession',
    method: 'PATCH',
    path: '/api/mind/sessions/s-1',
    body: 'json',
    call: (c) => c.renameMindSession('s-1', 'Month-end close'),
  },
  { name: 'deleteMindSession', method: 'DELETE', path: '/api/mind/sessions/s-1', body: 'none', call: (c) => c.deleteMindSession('s-1') },
  { name: 'mindHealth', method: 'GET', path: '/api/mind/health', body: 'none', call: (c) => c.mindHealth() },
  { name: 'pinMindSession', method: 'POST', path: '/api/mind/sessions/s-1/pin', body: 'none', call: (c) => c.pinMindSession('s-1') },
  {
    name: 'unpinMindSession',
    method: 'DELETE',
    path: '/api/mind/sessions/s-1/pin',
    body: 'none',
    call: (c) => c.unpinMindSession('s-1'),
  },
  { name: 'clearMind', method: 'DELETE', path: '/api/mind', body: 'none', call: (c) => c.clearMind() },

  { name: 'usermindProfile', method: 'GET', path: '/api/usermind/profile', body: 'none', call: (c) => c.usermindProfile() },
  { name: 'usermindFieldPut', method: 'PUT', path: '/api/usermind/field', body: 'json', call: (c) => c.usermindFieldPut(field) },
  {
    name: 'usermindFieldDelete',
    method: 'DELETE',
    path: '/api/usermind/field',
    body: 'none',
    call: (c) => c.usermindFieldDelete('role'),
  },
  {
    name: 'usermindFieldDisagree',
    method: 'POST',
    path: '/api/usermind/field/disagree',
    body: 'json',
    call: (c) => c.usermindFieldDisagree(field),
  },
  { name: 'usermindConfirm', method: 'POST', path: '/api/usermind/confirm', body: 'json', call: (c) => c.usermindConfirm('role') },
  { name: 'usermindPause', method: 'POST', path: '/api/usermind/pause', body: 'json', call: (c) => c.usermindPause(true) },
  {
    name: 'usermindClearAll',
    method: 'DELETE',
    path: '/api/usermind/all',
    body: 'json',
    call: (c) => c.usermindClearAll('WIPE'),
  },
  { name: 'usermindExport', method: 'GET', path: '/api/usermind/export', body: 'none', call: (c) => c.usermindExport() },
  { name: 'usermindSync', method: 'POST', path: '/api/usermind/sync', body: 'none', call: (c) => c.usermindSync() },

  { name: 'connectorsList', method: 'GET', path: '/api/connectors', body: 'none', call: (c) => c.connectorsList() },
  { name: 'connectorsDetail', method: 'GET', path: '/api/connectors/detail', body: 'none', call: (c) => c.connectorsDetail('jira') },
  { name: 'connectorsTest', method: 'POST', path: '/api/connectors/test', body: 'json', call: (c) => c.connectorsTest('jira') },
  {
    name: 'connectorsResources',
    method: 'GET',
    path: '/api/connectors/resources',
    body: 'none',
    call: (c) => c.connectorsResources('jira', 'ticket'),
  },
  {
    name: 'connectorsResource',
    method: 'GET',
    path: '/api/connectors/resource',
    body: 'none',
    call: (c) => c.connectorsResource('jira', 'FIN-12'),
  },
  {
    name: 'connectorsNormalize',
    method: 'POST',
    path: '/api/connectors/normalize',
    body: 'json',
    call: (c) => c.connectorsNormalize('jira', 'FIN-12'),
  },
  {
    name: 'connectorsOAuthStart',
    method: 'POST',
    path: '/api/connectors/oauth/start',
    body: 'json',
    call: (c) => c.connectorsOAuthStart('drive'),
  },
  { name: 'connectorsFolders', method: 'GET', path: '/api/connectors/folders', body: 'none', call: (c) => c.connectorsFolders('drive') },

  { name: 'odataServices', method: 'GET', path: '/api/odata/services', body: 'none', call: (c) => c.odataServices() },
  { name: 'odataDiscover', method: 'POST', path: '/api/odata/discover', body: 'none', call: (c) => c.odataDiscover() },
  {
    name: 'odataExpose',
    method: 'PUT',
    path: '/api/odata/expose',
    body: 'json',
    call: (c) => c.odataExpose({ services: [{ technical_name: 'API_BUSINESS_PARTNER', exposed: true }] }),
  },

  {
    name: 'registerInvoiceDeskCase',
    method: 'POST',
    path: '/api/invoicedesk/register',
    body: 'json',
    call: (c) => c.registerInvoiceDeskCase('intake-7', 'S4D'),
  },
  {
    name: 'listInvoiceDeskCases',
    method: 'GET',
    path: '/api/invoicedesk/cases',
    body: 'none',
    call: (c) => c.listInvoiceDeskCases(['held']),
  },
  { name: 'getInvoiceDeskCase', method: 'GET', path: '/api/invoicedesk/case', body: 'none', call: (c) => c.getInvoiceDeskCase('case-1') },
  {
    name: 'runInvoiceDeskAction',
    method: 'POST',
    path: '/api/invoicedesk/run',
    body: 'json',
    call: (c) => c.runInvoiceDeskAction({ case_id: 'case-1', action: 'extract' }),
  },
  { name: 'invoiceDeskKPIs', method: 'GET', path: '/api/invoicedesk/kpis', body: 'none', call: (c) => c.invoiceDeskKPIs() },

  { name: 'profileCapabilities', method: 'GET', path: '/api/capabilities', body: 'none', call: (c) => c.profileCapabilities() },
  { name: 'profileSync', method: 'POST', path: '/api/profile/sync', body: 'json', call: (c) => c.profileSync('id-token') },

  { name: 'getLogs', method: 'GET', path: '/api/logs', body: 'none', call: (c) => c.getLogs({ level: 'warn' }) },
  { name: 'postLogs', method: 'POST', path: '/api/logs', body: 'json', call: (c) => c.postLogs([logEntry]) },
  { name: 'streamLogs', method: 'GET', path: '/api/logs/stream', body: 'none', call: (c) => c.streamLogs(() => {}) },
  { name: 'getLoginLog', method: 'GET', path: '/api/systems/login-log', body: 'none', call: (c) => c.getLoginLog() },
];
