import { describe, expect, it } from 'vitest';
import type { NoteSummary } from '../api/types/knowledge';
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

  it('deletes from the list in use only, which a later client with that list sees too', async () => {
    const summaries: NoteSummary[] = [
      { name: 'decisions', summary: 'mine' },
      { name: 'todo', summary: 'later' },
    ];
    await new FakeBridgeClient({ notes: { summaries } }).deleteSessionNote('c', 'decisions');
    expect((await new FakeBridgeClient({ notes: { summaries } }).sessionNotes('c')).map((n) => n.name)).toEqual([
      'todo',
    ]);
    const builtin = await new FakeBridgeClient().sessionNotes('c');
    expect(builtin.map((n) => n.name)).toContain('decisions');
  });

  it.each([
    ['the option content', { content: 'given' }, 'rca', 'given'],
    ['the built-in body of that name', {}, 'decisions', expect.stringContaining('VALIDATE_INPUT')],
    ['a stand-in for any other name', {}, 'other', '# other\n\nDemo session note.'],
  ])('reads %s', async (_label, notes, name, content) => {
    expect((await new FakeBridgeClient({ notes }).sessionNote('c', name)).content).toEqual(content);
  });
});
