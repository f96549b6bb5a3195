// The demo engine's answers pass the client's own checks: every operation the demo answers is
// asked of the demo, its answer is sent as the engine's wire answer to the HTTP client, and the
// client's schema for that operation must read it back into exactly the demo's answer (nothing
// refused, nothing dropped, nothing defaulted). Streamed operations are covered by
// eventContract.test.ts.
import { describe, expect, it } from 'vitest';
import { HttpBridgeClient, type Client } from '../api/client';
import * as laterSurfaces from '../api/laterSurfaces';
import { createRecordingFetch, jsonResponse, TEST_BASE, textResponse } from '../api/testing/recordingFetch';
import * as bridgeProduct from '../api/operationTable/bridgeProduct';
import * as buildRuns from '../api/operationTable/buildRuns';
import * as knowledgeConnectors from '../api/operationTable/knowledgeConnectors';
import type { OperationRow } from '../api/operationTable/row';
import { FakeBridgeClient } from './FakeBridgeClient';

function rowsOf(module: Record<string, unknown>): OperationRow[] {
  const rows = new Set<OperationRow>();
  for (const value of Object.values(module))
    if (Array.isArray(value)) for (const row of value as OperationRow[]) rows.add(row);
  return [...rows];
}
const operations = [bridgeProduct, buildRuns, knowledgeConnectors].flatMap(rowsOf);

/** Operations whose answer arrives as a stream of events, checked per event elsewhere. */
const STREAMED = [
  'subscribe',
  'chat',
  'modelDownload',
  'installOllamaRuntime',
  'streamCodingRunEvents',
  'streamCodingRun',
  'streamBuildRunEvents',
  'streamLogs',
];

type Ask = (c: Client) => Promise<unknown>;
const briefed =
  (ask: Ask): Ask =>
  async (c) => {
    await c.startBrief({ projectId: 'p1' });
    return ask(c);
  };

interface Contract {
  /** The engine's answer carrying the operation's result; by default the result itself as JSON. */
  wire?: (answer: unknown) => Response;
  /** What the demo is asked, where the table's sample names something the demo does not hold (the client is asked the sample). */
  demo?: Ask;
  /** The part of the client's result the demo's answer is compared with. */
  result?: (value: unknown) => unknown;
}

const json = (wrap: (answer: unknown) => unknown) => (answer: unknown) => jsonResponse(wrap(answer));
const text = (answer: unknown) => textResponse(String(answer), 200, { 'Content-Type': 'text/plain' });
const tree = (value: unknown) => (value as { tree: unknown } | undefined)?.tree;

const CONTRACTS: Record<string, Contract> = {
  getPersonas: { wire: json((personas) => ({ personas })) },
  getChatsBody: { wire: (answer) => jsonResponse(tree(answer)), result: tree },
  getChatsBodyIfChanged: { wire: (answer) => jsonResponse(tree(answer)), result: tree },
  agentFitGap: { wire: json((result) => ({ ok: true, result })) },
  uploadFile: { wire: json((attachment) => ({ attachment })) },
  kbDocs: { wire: json((docs) => ({ docs })) },
  doclibSearch: { wire: json((hits) => ({ hits })) },
  sessionNotes: { wire: json((notes) => ({ notes })) },
  registerInvoiceDeskCase: { wire: json((c) => ({ case: c })) },
  getCodingRunDiff: { wire: text },
  getBuildRunArtifact: { wire: text },
  answerBriefQuestion: {
    demo: briefed(async (c) => {
      const asked = await c.askBriefQuestions({
        projectId: 'p1',
        questions: [{ category: 'scope', text: 'Which plant?' }],
      });
      const [question] = asked.questions;
      return c.answerBriefQuestion({ projectId: 'p1', questionId: question.id, answer: '1000' });
    }),
  },
  runFlow: { demo: (c) => c.runFlow('flow-failed-jobs', 'ws-1') },
  mindSessionDetail: { demo: (c) => c.mindSessionDetail('run-2c9f1a') },
  connectorsDetail: { demo: (c) => c.connectorsDetail('conn-jira') },
  connectorsResource: { demo: (c) => c.connectorsResource('conn-jira', 'ZDEMO-1') },
  connectorsNormalize: { demo: (c) => c.connectorsNormalize('conn-jira', 'ZDEMO-1') },
  getInvoiceDeskCase: { demo: (c) => c.getInvoiceDeskCase('case-demo1') },
  runInvoiceDeskAction: { demo: (c) => c.runInvoiceDeskAction({ case_id: 'case-demo1', action: 'extract' }) },
  ...Object.fromEntries(
    operations
      .filter((row) => row.name.includes('Brief') && !['startBrief', 'answerBriefQuestion'].includes(row.name))
      .map((row) => [row.name, { demo: briefed((c) => row.call(c) as Promise<unknown>) }]),
  ),
};

function httpClientAnswering(answer: Response | (() => Response)): Client {
  const rec = createRecordingFetch();
  rec.otherwise(typeof answer === 'function' ? answer : () => answer);
  return new HttpBridgeClient({ base: TEST_BASE, fetch: rec.fetch }, async () => laterSurfaces);
}

const answered = operations.filter((row) => !STREAMED.includes(row.name));

describe('every demo answer read through its operation schema', () => {
  it.each(answered.map((row) => [row.name, row] as const))('%s', async (name, row) => {
    const contract = CONTRACTS[name] ?? {};
    const ask = contract.demo ?? ((c: Client) => row.call(c) as Promise<unknown>);
    const demo = await ask(new FakeBridgeClient());
    const wire = contract.wire ?? ((answer: unknown) => jsonResponse(answer ?? null));
    const read = await row.call(httpClientAnswering(() => wire(demo)));
    const pick = contract.result ?? ((value: unknown) => value);
    expect(pick(read), `${name}: the demo's answer as the client reads it`).toEqual(pick(demo));
  });

  it('covers every operation of the client, streamed ones apart', () => {
    expect(operations).toHaveLength(160);
    expect(answered.length + STREAMED.length).toBe(operations.length);
    expect(Object.keys(CONTRACTS).filter((name) => !answered.some((row) => row.name === name))).toEqual([]);
  });
});
