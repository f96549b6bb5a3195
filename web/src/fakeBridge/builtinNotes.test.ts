import { describe, expect, it } from 'vitest';
import { FakeBridgeClient } from './FakeBridgeClient';

describe('the demo session notes', () => {
  it('lists the two built-in notes and reads their bodies; a delete lasts for the page, across clients', async () => {
    const client = new FakeBridgeClient();
    expect(await client.sessionNotes('chat-fresh')).toEqual([
      { name: 'rca', category: 'finding', summary: 'Job ZDEMO_JOB failed at step 2' },
      { name: 'decisions', category: 'decision', summary: 'Add a validator to ZCL_DEMO' },
    ]);
    expect((await client.sessionNote('chat-fresh', 'rca')).content).toContain('ZCL_DEMO_BATCH');
    await client.deleteSessionNote('chat-fresh', 'rca');
    expect((await new FakeBridgeClient().sessionNotes('chat-rca')).map((n) => n.name)).toEqual(['decisions']);
  });
});
