// A user's data after a week and after a year, for the benchmarks and browser tests of long lists:
// chats of 20 turns, library documents, dashboards, flows, coding runs, invoice cases and Mind
// sessions and entities. Never part of the plain demo.
import type { Chat, ChatTurn } from '../../api/types/chat';
import type { CodingRunSummary } from '../../api/types/codingRunSummary';
import type { FlowWireDef } from '../../api/types/flow';
import type { InvoiceDeskCase, InvoiceDeskState } from '../../api/types/invoiceDesk';
import type { DocLibDocument, KBDocSummary } from '../../api/types/knowledge';
import type { MindGraph, MindSession } from '../../api/types/mind';
import type { FakeBridgeOptions } from '../options';
import type { DemoDashboard } from './demoDashboards';
import { DEMO_FLOW } from './demoFlows';

export type DataSpan = 'week' | 'year';

/** How many of each a user has after a week and after a year. */
export const DATA_SIZES: Readonly<Record<DataSpan, Readonly<Record<string, number>>>> = {
  week: {
    chats: 50,
    library: 5,
    dashboards: 5,
    flows: 5,
    codingRuns: 5,
    invoiceCases: 5,
    sessions: 5,
    entities: 5,
    twinDocs: 5,
  },
  year: {
    chats: 1000,
    library: 500,
    dashboards: 200,
    flows: 300,
    codingRuns: 1000,
    invoiceCases: 500,
    sessions: 100,
    entities: 500,
    twinDocs: 200,
  },
};

const HOUR_MS = 3_600_000;
const INVOICE_STATES: readonly InvoiceDeskState[] = ['captured', 'extracted', 'validated'];
const RUN_PHASES = ['completed', 'failed', 'implementing', 'cancelled'];

const times = (count: number) => Array.from({ length: count }, (_, i) => i);

function turnsOf(chat: number): ChatTurn[] {
  return times(20).map((i) => ({
    id: `turn-${chat}-${i}`,
    role: i % 2 === 0 ? 'user' : 'assistant',
    content:
      i % 2 === 0
        ? `Which postings of company code ${1000 + chat} are still open in period ${i}?`
        : `Period ${i} holds **${chat + i} open items**; the oldest is document \`51000${chat}\`.`,
  }));
}

/** The demo options that hold the week's or the year's data; `kb` only names the twin's documents. */
export function dataOf(span: DataSpan, now = Date.now()): FakeBridgeOptions {
  const size = DATA_SIZES[span];
  const at = (i: number) => new Date(now - i * HOUR_MS).toISOString();
  const chats: Chat[] = times(size.chats).map((i) => ({
    id: `chat-${i}`,
    title: `Open items of company code ${1000 + i}`,
    turns: turnsOf(i),
    updatedAt: at(i),
  }));
  const library: DocLibDocument[] = times(size.library).map((i) => ({
    id: `doc-${i}`,
    name: `handbook-${i}.md`,
    kind: 'markdown',
    bytes: 1000 + i,
    sha256: `sha-${i}`,
    chunks: 1 + (i % 9),
    status: 'ready',
    ingestedAt: now - i * HOUR_MS,
  }));
  const dashboards: DemoDashboard[] = times(size.dashboards).map((i) => ({
    id: `dash-${i}`,
    name: `Open items ${i}`,
    description: `Open items of company code ${1000 + i} by period.`,
    createdAt: at(i),
    updatedAt: at(i),
    html: `<!doctype html><html><body><p>Open items ${i}</p></body></html>`,
  }));
  const flows: FlowWireDef[] = times(size.flows).map((i) => ({
    ...DEMO_FLOW,
    id: `flow-${i}`,
    name: `Failed jobs briefing ${i}`,
  }));
  const codingRuns: CodingRunSummary[] = times(size.codingRuns).map((i) => ({
    runId: `run-${String(i).padStart(5, '0')}-year`,
    phase: RUN_PHASES[i % RUN_PHASES.length],
    status: 'active',
    projectId: 'proj-demo',
    createdAt: at(i),
    updatedAt: at(i),
  }));
  const invoiceCases: InvoiceDeskCase[] = times(size.invoiceCases).map((i) => ({
    caseId: `case-${i}`,
    intakeCaseId: `case-${i}`,
    state: INVOICE_STATES[i % INVOICE_STATES.length],
    systemId: 'devsys',
    vendor: `VENDOR ${i}`,
    amount: `${100 + i}.00`,
    currency: 'EUR',
    invoiceRef: `INV-${i}`,
    updatedAt: at(i),
  }));
  const sessions: MindSession[] = times(size.sessions).map((i) => ({
    id: `session-${i}`,
    title: `Open items of company code ${1000 + i}`,
    startedAt: now - (i + 1) * HOUR_MS,
    updatedAt: now - i * HOUR_MS,
    eventCount: 1 + (i % 20),
    pinned: false,
  }));
  const entities: MindGraph = {
    nodes: times(size.entities).map((i) => ({ id: `CLAS:ZCL_ITEMS_${i}`, kind: 'abap_object', heat: i % 17 })),
    links: times(size.entities - 1).map((i) => ({
      source: `CLAS:ZCL_ITEMS_${i}`,
      target: `CLAS:ZCL_ITEMS_${i + 1}`,
      kind: 'calls',
      weight: 1,
    })),
  };
  const twinDocs: KBDocSummary[] = times(size.twinDocs).map((i) => ({ kind: 'doc', name: `module-handbook-${i}.md` }));
  return {
    kb: { docs: twinDocs },
    chats: {
      activeWorkspaceId: 'ws-data',
      activeChatId: chats[0].id,
      workspaces: [{ id: 'ws-data', name: 'Work', chats }],
    },
    library,
    dashboards,
    flows,
    codingRuns,
    invoiceCases,
    mind: { sessions, entities },
  };
}
