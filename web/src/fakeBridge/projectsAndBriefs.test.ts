import { describe, expect, it } from 'vitest';
import { BriefError } from '../api/core/errors';
import { FakeBridgeClient } from './FakeBridgeClient';

const buildTurn = (client: FakeBridgeClient, projectId: string) =>
  client.chat({ messages: [{ role: 'user', content: 'x' }], buildMode: true, projectId }, () => {});

describe('demo projects', () => {
  it('creates without adding, and links chats to projects', async () => {
    const client = new FakeBridgeClient();
    const created = await client.createProject({ name: '  My   new project ' });
    expect(created).toMatchObject({
      id: 'proj-demo',
      name: 'My   new project',
      path: '/tmp/orvia-projects/My_new_project',
    });
    expect((await client.createProject({ name: '   ' })).name).toBe('Untitled');
    const { projects } = await client.listProjects();
    expect(projects.map((p) => [p.id, p.name])).toEqual([
      ['proj-demo', 'Demo Spec'],
      ['proj-clean-core', 'Clean Core RFC'],
    ]);

    await client.setActiveProject({ chatId: 'c1', projectId: 'proj-clean-core' });
    expect(await client.getActiveProject('c1')).toEqual({ chatId: 'c1', projectId: 'proj-clean-core' });
    expect(await client.setActiveProject({ chatId: 'c1', projectId: '' })).toEqual({ chatId: 'c1' });
    expect(await client.getActiveProject('c1')).toEqual({ chatId: 'c1' });
  });

  it('reads the demo project document through both the document and the file calls', async () => {
    const client = new FakeBridgeClient();
    const spec = await client.getProjectSpec('proj-demo');
    expect(spec.content).toMatch(/^# Demo Spec\n\n> Living specification\. The spec leads, code follows\./);
    expect((await client.readProjectFile('proj-demo', 'spec/spec.md')).content).toBe(spec.content);
    expect((await client.readProjectFile('proj-demo', 'src/a.abap')).content).toBe('// src/a.abap\n');
    expect((await client.listProjectFiles('proj-demo')).files).toEqual([
      { path: 'spec/spec.md', size: spec.content.length },
      { path: 'README.md', size: 120 },
    ]);
  });
});

describe('demo brief lifecycle', () => {
  it('walks the phases once the build-mode questions are answered', async () => {
    const client = new FakeBridgeClient();
    await client.startBrief({ projectId: 'p' });
    await buildTurn(client, 'p');
    await expect(client.advanceBriefPhase('p')).rejects.toMatchObject({
      message: 'open blocking questions remain',
      status: 400,
    });
    await client.answerBriefQuestion({ projectId: 'p', questionId: 'q-1', answer: 'Approve faster' });
    await client.answerBriefQuestion({ projectId: 'p', questionId: 'q-2', answer: 'Clerks' });
    const phases = [];
    for (let step = 0; step < 3; step += 1) phases.push((await client.advanceBriefPhase('p')).phase);
    expect(phases).toEqual(['requirements', 'acceptance', 'design-ready']);
    await expect(client.advanceBriefPhase('p')).rejects.toMatchObject({
      message: 'already at final phase',
      status: 400,
    });
    // Starting again answers the active session unchanged.
    expect((await client.startBrief({ projectId: 'p' })).phase).toBe('design-ready');
  });

  it.each([
    ['no session', (c: FakeBridgeClient) => c.getBriefState('none'), 'no brief session', 404],
    ['no session to render', (c: FakeBridgeClient) => c.renderBriefSpec('none'), 'no brief session', 404],
    [
      'unknown question',
      (c: FakeBridgeClient) => c.answerBriefQuestion({ projectId: 'p', questionId: 'q-9', answer: 'a' }),
      'unknown question',
      400,
    ],
  ])('fails with %s and changes nothing', async (_case, call, message, status) => {
    const client = new FakeBridgeClient();
    const before = await client.startBrief({ projectId: 'p' });
    const failure = await call(client).catch((err: unknown) => err);
    expect(failure).toBeInstanceOf(BriefError);
    expect(failure).toMatchObject({ message, status });
    expect(await client.getBriefState('p')).toEqual(before);
  });

  it('keeps requirement ids by name and never hands one out twice', async () => {
    const client = new FakeBridgeClient();
    await client.startBrief({ projectId: 'p' });
    const ids = async (...names: string[]) =>
      (
        await client.updateBriefRequirements({ projectId: 'p', requirements: names.map((name) => ({ name })) })
      ).requirements.map((req) => `${req.name}=${req.id}`);
    expect(await ids('a', ' ', 'b', 'c')).toEqual(['a=req-1', 'b=req-2', 'c=req-3']);
    expect(await ids('c', 'a')).toEqual(['c=req-3', 'a=req-1']);
    // Two stored, the highest is 3: the new one is req-4, not a second req-3.
    expect(await ids('c', 'a', 'd')).toEqual(['c=req-3', 'a=req-1', 'd=req-4']);
  });

  it('numbers questions, evidence and memories on from what is stored', async () => {
    const client = new FakeBridgeClient();
    await client.startBrief({ projectId: 'p' });
    await client.askBriefQuestions({ projectId: 'p', questions: [{ category: 'scope', text: 'Which plants?' }] });
    await client.recordBriefEvidence({
      projectId: 'p',
      evidence: [
        { source: '', summary: 'T001 has two codes' },
        { source: 'sap', summary: '  ' },
      ],
    });
    const session = await client.stageBriefMemory({
      projectId: 'p',
      candidates: [
        { type: 'fact', summary: '' },
        { type: 'fact', summary: 'Clerks approve' },
      ],
    });
    expect(session.questions.map((q) => [q.id, q.blocking, q.status])).toEqual([['q-1', false, 'open']]);
    expect(session.evidence.map((e) => [e.id, e.source])).toEqual([['ev-1', 'manual']]);
    expect(session.memoryCandidates?.map((m) => [m.id, m.sanitized, m.localOnly])).toEqual([['mem-1', true, true]]);
    expect(session.version).toBe(4);
  });

  it('renders the specification line for line', async () => {
    const client = new FakeBridgeClient();
    await client.startBrief({ projectId: 'p' });
    expect((await client.renderBriefSpec('p')).content).toBe(
      [
        '# Demo Build',
        '',
        '> Living specification. orvia keeps it in sync as you build.',
        '',
        '_Build Brief phase: **discovery**_',
        '',
        '## Overview',
        '_(Describe the goal.)_',
        '',
        '## Open questions',
        '- _(none — all questions resolved)_',
        '',
      ].join('\n'),
    );
    await buildTurn(client, 'p');
    await client.answerBriefQuestion({ projectId: 'p', questionId: 'q-1', answer: 'x' });
    await client.askBriefQuestions({ projectId: 'p', questions: [{ category: 'scope', text: 'Which plants?' }] });
    const { content, path } = await client.renderBriefSpec('p');
    expect(path).toBe('spec/spec.md');
    expect(content).toContain(
      '## Open questions\n- [actors] Who are the main users or actors involved? _(blocking)_\n- [scope] Which plants?\n',
    );
  });
});
