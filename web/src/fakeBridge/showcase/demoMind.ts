// The demo engine's Mind: a 30-entity graph over three systems, and three captured sessions
// timed from page load so their relative times read the same on every start.
import type { MindGraph, MindLink, MindNode, MindSession, MindSessionDetail } from '../../api/types/mind';

const PAGE_LOADED_AT = Date.now();
const MINUTE = 60_000;
const HOUR = 60 * MINUTE;

function abap(id: string, system: string, heat: number): MindNode {
  return { id, kind: 'abap_object', name: id.slice(id.indexOf(':') + 1), system, heat };
}

function config(id: string, system: string, heat: number): MindNode {
  return { id, kind: 'config', name: id.slice(id.indexOf(':') + 1), system, heat };
}

const concept = (slug: string, name: string, heat: number): MindNode => ({
  id: `concept:${slug}`,
  kind: 'concept',
  name,
  heat,
});

const session = (slug: string, name: string, heat: number): MindNode => ({
  id: `session:${slug}`,
  kind: 'session',
  name,
  heat,
});

const NODES: MindNode[] = [
  // DEV: the order-to-cash and pricing core.
  abap('CLAS:ZCL_SD_PRICING', 'DEV', 16),
  abap('TABL:ZSD_PRICING_HDR', 'DEV', 14),
  abap('CLAS:ZCL_SD_ORDER', 'DEV', 12),
  abap('FUGR:ZSD_ORDER_FACADE', 'DEV', 11),
  abap('TABL:VBAK', 'DEV', 10),
  abap('TABL:VBAP', 'DEV', 9),
  abap('INTF:ZIF_SD_PRICING', 'DEV', 8),
  abap('CLAS:ZCL_SD_CREDIT_CHECK', 'DEV', 7),
  abap('PROG:ZSD_PRICING_REPORT', 'DEV', 6),
  abap('TABL:KNKK', 'DEV', 5),
  config('TVARVC:Z_PRICE_LIMIT', 'DEV', 9),
  // QA: procure-to-pay.
  abap('CLAS:ZCL_MM_PO_RELEASE', 'QA', 10),
  abap('TABL:EKKO', 'QA', 8),
  abap('TABL:EKPO', 'QA', 7),
  abap('FUGR:ZMM_INVOICE_CHECK', 'QA', 6),
  abap('PROG:ZMM_GR_MONITOR', 'QA', 5),
  config('TVARVC:Z_PO_TOLERANCE', 'QA', 4),
  // PRD: financial close.
  abap('CLAS:ZCL_FI_PERIOD_CLOSE', 'PRD', 9),
  abap('TABL:BKPF', 'PRD', 8),
  abap('PROG:ZFI_ACCRUALS', 'PRD', 6),
  abap('TABL:FAGLFLEXT', 'PRD', 4),
  config('TVARVC:Z_CLOSE_CALENDAR', 'PRD', 3),
  concept('order-to-cash', 'Order-to-Cash', 13),
  concept('procure-to-pay', 'Procure-to-Pay', 9),
  concept('pricing', 'Pricing', 15),
  concept('credit-customer', 'Credit & Customer', 7),
  concept('financial-close', 'Financial Close', 8),
  concept('sap-knowledge-base', 'SAP Knowledge Base', 5),
  session('rca-pricing-incident-247', 'RCA — pricing incident #247', 11),
  session('clean-core-assessment', 'Clean-core assessment', 6),
];

const RCA = 'session:rca-pricing-incident-247';
const CLEAN_CORE = 'session:clean-core-assessment';

const link = (kind: string) => (source: string, target: string, weight: number) => ({ source, target, kind, weight });
const references = link('references');
const calls = link('calls');
const uses = link('uses');
const affects = link('affects');
const coOccurs = link('co_occurs');

const LINKS: MindLink[] = [
  references('CLAS:ZCL_SD_PRICING', 'TABL:ZSD_PRICING_HDR', 9),
  references('CLAS:ZCL_SD_PRICING', 'INTF:ZIF_SD_PRICING', 7),
  references('CLAS:ZCL_SD_ORDER', 'TABL:VBAK', 8),
  references('CLAS:ZCL_SD_ORDER', 'TABL:VBAP', 7),
  references('FUGR:ZSD_ORDER_FACADE', 'TABL:ZSD_PRICING_HDR', 6),
  references('PROG:ZSD_PRICING_REPORT', 'TABL:ZSD_PRICING_HDR', 4),
  references('CLAS:ZCL_SD_CREDIT_CHECK', 'TABL:KNKK', 5),
  references('CLAS:ZCL_MM_PO_RELEASE', 'TABL:EKKO', 6),
  references('FUGR:ZMM_INVOICE_CHECK', 'TABL:EKPO', 4),
  references('CLAS:ZCL_FI_PERIOD_CLOSE', 'TABL:BKPF', 6),
  references('PROG:ZFI_ACCRUALS', 'TABL:FAGLFLEXT', 3),
  calls('FUGR:ZSD_ORDER_FACADE', 'CLAS:ZCL_SD_PRICING', 8),
  calls('CLAS:ZCL_SD_ORDER', 'CLAS:ZCL_SD_CREDIT_CHECK', 5),
  calls('PROG:ZMM_GR_MONITOR', 'CLAS:ZCL_MM_PO_RELEASE', 3),
  uses('CLAS:ZCL_SD_PRICING', 'TVARVC:Z_PRICE_LIMIT', 7),
  uses('PROG:ZSD_PRICING_REPORT', 'TVARVC:Z_PRICE_LIMIT', 2),
  uses('CLAS:ZCL_MM_PO_RELEASE', 'TVARVC:Z_PO_TOLERANCE', 4),
  uses('CLAS:ZCL_FI_PERIOD_CLOSE', 'TVARVC:Z_CLOSE_CALENDAR', 3),
  affects(RCA, 'TABL:ZSD_PRICING_HDR', 9),
  affects(RCA, 'CLAS:ZCL_SD_PRICING', 8),
  affects(CLEAN_CORE, 'PROG:ZSD_PRICING_REPORT', 4),
  affects(CLEAN_CORE, 'PROG:ZMM_GR_MONITOR', 3),
  coOccurs('concept:pricing', 'CLAS:ZCL_SD_PRICING', 9),
  coOccurs('concept:pricing', 'TABL:ZSD_PRICING_HDR', 7),
  coOccurs('concept:pricing', 'INTF:ZIF_SD_PRICING', 5),
  coOccurs('concept:pricing', 'TVARVC:Z_PRICE_LIMIT', 6),
  coOccurs('concept:pricing', 'PROG:ZSD_PRICING_REPORT', 3),
  coOccurs('concept:order-to-cash', 'CLAS:ZCL_SD_ORDER', 8),
  coOccurs('concept:order-to-cash', 'TABL:VBAK', 6),
  coOccurs('concept:order-to-cash', 'TABL:VBAP', 5),
  coOccurs('concept:order-to-cash', 'FUGR:ZSD_ORDER_FACADE', 7),
  coOccurs('concept:order-to-cash', 'concept:pricing', 8),
  coOccurs('concept:order-to-cash', 'concept:credit-customer', 4),
  coOccurs('concept:credit-customer', 'CLAS:ZCL_SD_CREDIT_CHECK', 6),
  coOccurs('concept:credit-customer', 'TABL:KNKK', 5),
  coOccurs('concept:procure-to-pay', 'CLAS:ZCL_MM_PO_RELEASE', 7),
  coOccurs('concept:procure-to-pay', 'TABL:EKKO', 6),
  coOccurs('concept:procure-to-pay', 'TABL:EKPO', 5),
  coOccurs('concept:procure-to-pay', 'PROG:ZMM_GR_MONITOR', 4),
  coOccurs('concept:procure-to-pay', 'FUGR:ZMM_INVOICE_CHECK', 4),
  coOccurs('concept:procure-to-pay', 'TVARVC:Z_PO_TOLERANCE', 3),
  coOccurs('concept:financial-close', 'CLAS:ZCL_FI_PERIOD_CLOSE', 6),
  coOccurs('concept:financial-close', 'TABL:BKPF', 5),
  coOccurs('concept:financial-close', 'PROG:ZFI_ACCRUALS', 4),
  coOccurs('concept:financial-close', 'TABL:FAGLFLEXT', 2),
  coOccurs('concept:financial-close', 'TVARVC:Z_CLOSE_CALENDAR', 3),
  coOccurs('concept:sap-knowledge-base', 'concept:order-to-cash', 3),
  coOccurs('concept:sap-knowledge-base', CLEAN_CORE, 2),
  coOccurs(RCA, 'concept:pricing', 6),
];

export const DEMO_MIND_GRAPH: MindGraph = { nodes: NODES, links: LINKS };

export const DEMO_MIND_SESSIONS: readonly MindSession[] = [
  {
    id: 'run-2c9f1a',
    title: 'Why is ZSD_PRICING_HDR double-posting?',
    startedAt: PAGE_LOADED_AT - 2 * HOUR,
    updatedAt: PAGE_LOADED_AT - 25 * MINUTE,
    eventCount: 8,
    pinned: false,
  },
  {
    id: 'run-7b3e0d',
    title: 'Trace order-to-cash pricing flow',
    startedAt: PAGE_LOADED_AT - 5 * HOUR,
    updatedAt: PAGE_LOADED_AT - 4 * HOUR,
    eventCount: 14,
    pinned: false,
  },
  {
    id: 'run-9f4a2c',
    title: 'Where is Z_PRICE_LIMIT used?',
    startedAt: PAGE_LOADED_AT - 26 * HOUR,
    updatedAt: PAGE_LOADED_AT - 24 * HOUR,
    eventCount: 5,
    pinned: false,
  },
];

const RCA_STARTED = PAGE_LOADED_AT - 2 * HOUR;

const rcaEvent = (seq: number, type: string, payload: Record<string, unknown>) => ({
  id: 100 + seq,
  sessionId: 'run-2c9f1a',
  seq,
  type,
  payload,
  ts: RCA_STARTED + seq * 4 * MINUTE,
});

/** The sessions' summaries and timelines; a session missing here has neither. */
export const DEMO_MIND_DETAILS: Readonly<Record<string, Pick<MindSessionDetail, 'summary' | 'events'>>> = {
  'run-2c9f1a': {
    summary:
      'Two writers update the pricing header: ZCL_SD_PRICING saves it directly and the order facade saves it again. ' +
      'Route every pricing write through ZSD_ORDER_FACADE so the header is written once.',
    events: [
      rcaEvent(1, 'chat_user', { text: 'Why is ZSD_PRICING_HDR double-posting?' }),
      rcaEvent(2, 'tool_call', { toolName: 'GetObject', args: { type: 'CLAS', name: 'ZCL_SD_PRICING' } }),
      rcaEvent(3, 'tool_result', { ok: true }),
      rcaEvent(4, 'chat_assistant', {
        text: 'ZCL_SD_PRICING->SAVE_HEADER and the order facade both insert into ZSD_PRICING_HDR for one order.',
      }),
      rcaEvent(5, 'incident_finding', { finding: 'duplicate write to ZSD_PRICING_HDR' }),
    ],
  },
};
