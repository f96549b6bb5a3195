import { type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';
import { HEALTHY_ENGINE, WITH_PROVIDER } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// The transcript follows its bottom while the user has not scrolled up: after each send, while a
// reply streams, and when turns lay out taller after they were appended.

failOnPageErrors();

const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });
const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });

/** Where the transcript stands: how far the last turn's bottom lies below the visible bottom (0
 * when in view) and how far the scroll box is from its own bottom. */
const measure = (page: Page) =>
  transcript(page).evaluate((list) => {
    let box: HTMLElement | null = list as HTMLElement;
    while (box && !/(auto|scroll)/.test(getComputedStyle(box).overflowY)) box = box.parentElement;
    if (!box) throw new Error('the transcript has no scroll box');
    const turns = list.querySelectorAll(':scope > li');
    const last = turns[turns.length - 1].getBoundingClientRect();
    const seenBottom = box.getBoundingClientRect().top + box.clientTop + box.clientHeight;
    return {
      gap: Math.max(last.bottom - seenBottom, 0),
      distance: box.scrollHeight - box.scrollTop - box.clientHeight,
    };
  });
const gapBelow = async (page: Page) => (await measure(page)).gap;
const distanceFromBottom = async (page: Page) => (await measure(page)).distance;

/** The highest section number drawn in the last turn; the newest section sits at the bottom, always drawn. */
const latestSection = (page: Page) =>
  transcript(page).evaluate((list) => {
    const headings = list.querySelectorAll(':scope > li:last-child h2');
    return Math.max(0, ...Array.from(headings, (h) => Number(/^Section (\d+)$/.exec(h.textContent ?? '')?.[1] ?? 0)));
  });

test('alternating short and five-line questions: each question and its reply end in view', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto('/?demo');
  await expect(composer(page)).toBeVisible();
  const lines = ['Line one of a longer question', 'line two', 'line three', 'line four', 'line five'];
  for (let round = 1; round <= 6; round += 1) {
    const question = round % 2 === 0 ? lines.map((line) => `${line} (${round})`).join('\n') : `Short ${round}`;
    await composer(page).fill(question);
    // The composer grows with a long question; the last turn stays in view above it.
    if (round > 1) await expect.poll(() => gapBelow(page), { message: `typing ${round}` }).toBeLessThanOrEqual(2);
    await composer(page).press('Enter');
    await expect(page.getByRole('button', { name: 'Stop' })).toBeVisible();
    await expect.poll(() => gapBelow(page), { message: `while reply ${round} streams` }).toBeLessThanOrEqual(2);
    await expect(page.getByRole('button', { name: 'Send' })).toBeVisible();
    await expect(transcript(page).locator(':scope > li')).toHaveCount(2 * round);
    await expect.poll(() => gapBelow(page), { message: `after reply ${round}` }).toBeLessThanOrEqual(2);
  }
});

test.describe('a long streamed reply', () => {
  // Markdown sections of mixed height, streamed in pieces of about 1 KB.
  const section = (n: number) =>
    `\n\n## Section ${n}\n\n` +
    `Paragraph ${n} explains the company code setup in some detail, `.repeat(6) +
    `\n\n- item a of ${n}\n- item b of ${n}\n- item c of ${n}\n\n` +
    '```abap\n' +
    `SELECT bukrs FROM t001 INTO TABLE @DATA(codes${n}).\n`.repeat(4) +
    '```\n';
  const SECTIONS = 60;

  test('stays followed while it streams, and stops following once the user scrolls up', async ({
    page,
    stubEngine,
  }) => {
    const chunks = Array.from({ length: SECTIONS }, (_, i) => ({
      delay_ms: 60,
      event: 'assistant',
      data: { text: section(i + 1), step: 1 },
    }));
    const answer = chunks.map((chunk) => chunk.data.text).join('');
    await stubEngine({
      ...HEALTHY_ENGINE,
      ...WITH_PROVIDER,
      'PUT /api/chats': { status: 204, store: 'chats' },
      'POST /api/chat': {
        sse: [
          { event: 'meta', data: { personaId: 'reader', scope: 's', model: 'gpt-4o-mini' } },
          ...chunks,
          { delay_ms: 60, event: 'done', data: { text: answer, steps: 1 } },
        ],
      },
    });
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.goto('/');
    await page.getByRole('button', { name: 'Continue without account' }).click();
    await composer(page).fill('Explain the company code setup');
    await composer(page).press('Enter');

    for (const milestone of [5, 15, 25]) {
      await expect.poll(() => latestSection(page)).toBeGreaterThanOrEqual(milestone);
      await expect.poll(() => gapBelow(page), { message: `at section ${milestone}` }).toBeLessThanOrEqual(2);
    }

    // The user scrolls up: the reply goes on streaming below without pulling the view along.
    await transcript(page).hover();
    await page.mouse.wheel(0, -1200);
    await expect.poll(() => distanceFromBottom(page)).toBeGreaterThan(80);
    await expect.poll(() => latestSection(page)).toBeGreaterThanOrEqual(SECTIONS - 10);
    await expect(page.getByRole('button', { name: 'Send' })).toBeVisible();
    expect(await distanceFromBottom(page)).toBeGreaterThan(800);

    // Sending follows the bottom again, from far above it.
    await composer(page).fill('And the plants?');
    await composer(page).press('Enter');
    await expect(transcript(page).locator(':scope > li')).toHaveCount(4);
    await expect.poll(() => gapBelow(page), { message: 'after the next send' }).toBeLessThanOrEqual(2);
    await expect.poll(() => latestSection(page)).toBeGreaterThanOrEqual(5);
    await expect.poll(() => gapBelow(page), { message: 'while the next reply streams' }).toBeLessThanOrEqual(2);
  });
});
