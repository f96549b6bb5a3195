// Operations of the engine-core and product surfaces, as the completeness test drives them:
// the call with sample arguments and the method, path (without base and query) and body form
// it must produce.

import type { OperationRow } from './row';

const noop = (): void => {};
const settings = { providers: [{ id: 'prov-1', baseUrl: 'http://127.0.0.1:11434/v1', model: 'qwen3' }] };
const chatTree = { workspaces: [], activeWorkspaceId: 'ws-1', activeChatId: 'chat-1' };
const userMessage = { role: 'user', content: 'Which plants exist?' };

export const bridgeOperations: OperationRow[] = [
  { name: 'getState', method: 'GET', path: '/api/state', body: 'none', call: (c) => c.getState() },
  { name: 'getPersonas', method: 'GET', path: '/api/personas', body: 'none', call: (c) => c.getPersonas() },
  { name: 'getTools', method: 'GET', path: '/api/tools', body: 'none', call: (c) => c.getTools('sap') },
  {
    name: 'call',
    method: 'POST',
    path: '/api/request',
    body: 'json',
    call: (c) => c.call({ requestId: 'req-0123456789ab', scope: 'sap', tool: 'GetTable', arguments: { name: 'T001' } }),
  },
  { name: 'shutdown', method: 'POST', path: '/api/shutdown', body: 'none', call: (c) => c.shutdown() },
  { name: 'setPersona', method: 'POST', path: '/api/persona', body: 'json', call: (c) => c.setPersona('architect') },
  { name: 'subscribe', method: 'GET', path: '/ws', body: 'none', call: (c) => c.subscribe(noop) },
  { name: 'getSystems', method: 'GET', path: '/api/systems', body: 'none', call: (c) => c.getSystems() },
  {
    name: 'connectSystem',
    method: 'POST',
    path: '/api/systems/connect',
    body: 'json',
    call: (c) => c.connectSystem({ runId: 'run-1' }),
  },
  {
    name: 'connectDiscoveredSystem',
    method: 'POST',
    path: '/api/systems/connect-discovered',
    body: 'json',
    call: (c) => c.connectDiscoveredSystem({ sid: 'S4D', user: 'DEV', client: '100' }),
  },
  {
    name: 'resolveSystemURL',
    method: 'POST',
    path: '/api/systems/resolve-url',
    body: 'json',
    call: (c) => c.resolveSystemURL({ host: 's4d.example.com', sysnr: '00' }),
  },
  {
    name: 'getSystemsStatus',
    method: 'GET',
    path: '/api/systems/status',
    body: 'none',
    call: (c) => c.getSystemsStatus(),
  },
  {
    name: 'zadtTovStatus',
    method: 'POST',
    path: '/api/systems/zadt-tov/status',
    body: 'json',
    call: (c) => c.zadtTovStatus('sys-1'),
  },
  {
    name: 'installZadtTov',
    method: 'POST',
    path: '/api/systems/zadt-tov/install',
    body: 'json',
    call: (c) => c.installZadtTov({ systemId: 'sys-1' }),
  },
];

export const productOperations: OperationRow[] = [
  {
    name: 'getFeatureFlags',
    method: 'GET',
    path: '/api/feature-flags',
    body: 'none',
    call: (c) => c.getFeatureFlags(),
  },
  { name: 'getSettings', method: 'GET', path: '/api/settings', body: 'none', call: (c) => c.getSettings() },
  { name: 'saveSettings', method: 'PUT', path: '/api/settings', body: 'json', call: (c) => c.saveSettings(settings) },
  {
    name: 'getImplementerStatus',
    method: 'GET',
    path: '/api/coding-runs/implementer-status',
    body: 'none',
    call: (c) => c.getImplementerStatus(),
  },
  {
    name: 'probeReadiness',
    method: 'POST',
    path: '/api/readiness/probe',
    body: 'none',
    call: (c) => c.probeReadiness(),
  },
  {
    name: 'listPKCS11Tokens',
    method: 'POST',
    path: '/api/settings/pkcs11/tokens',
    body: 'json',
    call: (c) => c.listPKCS11Tokens('/usr/lib/opensc-pkcs11.so'),
  },
  {
    name: 'detectPKCS11Module',
    method: 'POST',
    path: '/api/settings/pkcs11/module/detect',
    body: 'json',
    call: (c) => c.detectPKCS11Module(),
  },
  { name: 'getChats', method: 'GET', path: '/api/chats', body: 'none', call: (c) => c.getChats() },
  { name: 'getChatsBody', method: 'GET', path: '/api/chats', body: 'none', call: (c) => c.getChatsBody() },
  {
    name: 'getChatsBodyIfChanged',
    method: 'GET',
    path: '/api/chats',
    body: 'none',
    call: (c) => c.getChatsBodyIfChanged(),
  },
  { name: 'saveChats', method: 'PUT', path: '/api/chats', body: 'json', call: (c) => c.saveChats(chatTree) },
  {
    name: 'listModels',
    method: 'POST',
    path: '/api/settings/llm-models',
    body: 'json',
    call: (c) => c.listModels({ id: 'prov-1', baseUrl: 'https://api.example.com/v1', model: '', apiKey: '••••' }),
  },
  {
    name: 'modelsInstalled',
    method: 'GET',
    path: '/api/models/installed',
    body: 'none',
    call: (c) => c.modelsInstalled(),
  },
  {
    name: 'modelDownload',
    method: 'POST',
    path: '/api/models/download',
    body: 'json',
    call: (c) => c.modelDownload('glm-ocr', noop),
  },
  {
    name: 'modelDelete',
    method: 'POST',
    path: '/api/models/delete',
    body: 'json',
    call: (c) => c.modelDelete('glm-ocr'),
  },
  {
    name: 'ollamaRuntimeState',
    method: 'GET',
    path: '/api/ollama-runtime/state',
    body: 'none',
    call: (c) => c.ollamaRuntimeState(),
  },
  {
    name: 'installOllamaRuntime',
    method: 'POST',
    path: '/api/ollama-runtime/install',
    body: 'none',
    call: (c) => c.installOllamaRuntime(noop),
  },
  {
    name: 'uninstallOllamaRuntime',
    method: 'POST',
    path: '/api/ollama-runtime/uninstall',
    body: 'none',
    call: (c) => c.uninstallOllamaRuntime(),
  },
  {
    name: 'setActiveLocalLlm',
    method: 'PUT',
    path: '/api/local-llm',
    body: 'json',
    call: (c) => c.setActiveLocalLlm('qwen3:8b'),
  },
  { name: 'getSkills', method: 'GET', path: '/api/skills', body: 'none', call: (c) => c.getSkills() },
  { name: 'getAgents', method: 'GET', path: '/api/agents', body: 'none', call: (c) => c.getAgents() },
  {
    name: 'getRecommendStatus',
    method: 'GET',
    path: '/api/recommend/status',
    body: 'none',
    call: (c) => c.getRecommendStatus(),
  },
  {
    name: 'agentFitGap',
    method: 'POST',
    path: '/api/agent/fit-gap',
    body: 'json',
    call: (c) => c.agentFitGap({ requirementsRaw: 'R1: three-way match for invoices' }),
  },
  {
    name: 'uploadFile',
    method: 'POST',
    path: '/api/upload',
    body: 'multipart',
    call: (c) => c.uploadFile(new File(['a,b'], 'plants.csv', { type: 'text/csv' })),
  },
  {
    name: 'ocrAttachmentText',
    method: 'GET',
    path: '/api/attachment/text',
    body: 'none',
    call: (c) => c.ocrAttachmentText('att-1'),
  },
  {
    name: 'chat',
    method: 'POST',
    path: '/api/chat',
    body: 'json',
    call: (c) => c.chat({ messages: [userMessage] }, noop),
  },
  {
    name: 'resolveBudgetPause',
    method: 'POST',
    path: '/api/budget-pauses',
    body: 'json',
    call: (c) => c.resolveBudgetPause('pause-1', true),
  },
  {
    name: 'compactChat',
    method: 'POST',
    path: '/api/chat/compact',
    body: 'json',
    call: (c) => c.compactChat({ messages: [userMessage] }),
  },
  {
    name: 'createBugReport',
    method: 'POST',
    path: '/api/bug-report',
    body: 'json',
    call: (c) => c.createBugReport({ limit: 500 }),
  },
  {
    name: 'submitFeedback',
    method: 'POST',
    path: '/api/feedback',
    body: 'json',
    call: (c) => c.submitFeedback({ kind: 'feedback', category: 'general', message: 'Nice' }),
  },
];

export const bridgeProductOperations: OperationRow[] = [...bridgeOperations, ...productOperations];
