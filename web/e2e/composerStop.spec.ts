import { type Page } from '@playwright/test';
import { stopClock } from './support/clock';
import { failOnPageErrors } from './support/pageErrors';
import { storedTree, type StubEngine } from './support/stubEngine';
import { expect, test, type OpenOnStub } from './support/stubTest';

// Stop while text waits in the composer (typed before a regenerate): the reply stops, nothing is
// sent, the text stays. Against the stub engine and in the demo.

failOnPageErrors();

const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });
const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });
const panel = (page: Page) => page.getByRole('region', { name: 'Workspaces and chats' });
const WAITING = 'Only the open items, please';

const MONTH_END = storedTree([
  {
    id: 'chat-a',
    title: 'Month end',
    turns: [
      { id: 't-1', role: 'user', content: 'Close the books' },
      { id: 't-2', role: 'assistant', content: 'Books closed.' },
    ],
  },
]);

/** Opens the chat with a reply to regenerate; the engine it runs against, if a stub one. */
type Open = (page: Page, openOnStub: OpenOnStub) => Promise<StubEngine | undefined>;

const places: [string, Open][] = [
  [
    'the engine',
    async (page, openOnStub) => {
      const engine = await openOnStub({
        '/api/chats': { store: 'chats', body: MONTH_END },
        'POST /api/chat': {
          sse: [
            { event: 'meta', data: { personaId: 'reader', scope: 's', model: 'stub' } },
            { event: 'assistant', data: { text: 'Closing ag', step: 1 } },
            { event: 'done', data: { text: 'never', steps: 1 }, after: 'POST /test/never' },
          ],
        },
      });
      await expect(transcript(page).getByText('Books closed.')).toBeVisible();
      return engine;
    },
  ],
  [
    'the demo',
    async (page) => {
      // The demo's reply moves only with the page's clock, so it is still running at the Stop.
      await page.clock.install({ time: new Date('2026-07-08T12:00:00') });
      await page.goto('/?demo');
      await expect(panel(page)).toBeVisible();
      await stopClock(page);
      await panel(page).getByRole('button', { name: 'Clean-core assessment', exact: true }).click();
      await expect(page.getByRole('button', { name: 'regenerate reply' })).toBeVisible();
      return undefined;
    },
  ],
];

for (const [place, open] of places) {
  test(`Stop during a regenerated reply in ${place} sends nothing and keeps the waiting text`, async ({
    page,
    openOnStub,
  }) => {
    const engine = await open(page, openOnStub);
    const turnsBefore = await transcript(page).getByRole('listitem').count();
    await composer(page).fill(WAITING);
    await page.getByRole('button', { name: 'regenerate reply' }).click();
    await page.getByRole('button', { name: 'Stop' }).click();

    await expect(transcript(page).getByText('stopped')).toBeVisible();
    await expect(page.getByRole('button', { name: 'Send' })).toBeVisible();
    await expect(composer(page)).toHaveValue(WAITING);
    await expect(transcript(page).getByText(WAITING)).toHaveCount(0);
    await expect(transcript(page).getByRole('listitem')).toHaveCount(turnsBefore);
    // The regenerate's request alone.
    if (engine) expect(engine.bodies('POST', '/api/chat')).toHaveLength(1);
  });
}
