import { expect, test, type Page } from '@playwright/test';
import { finishReply, stepUntilText, stopClock } from './support/clock';
import { failOnPageErrors } from './support/pageErrors';

// The turn view over the demo engine's paced chat script, hosted on a bare page the way the
// conversation view hosts it. A test that watches a reply on its way stops the clock and moves it
// on itself.

failOnPageErrors();

const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });
const field = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });

async function openPage(page: Page, query = '', clock: 'running' | 'stepped' = 'running') {
  if (clock === 'stepped') await page.clock.install();
  await page.goto(`/turns-test.html?demo${query}`);
  await expect(field(page)).toBeVisible();
  if (clock === 'stepped') await stopClock(page);
}

async function send(page: Page, text: string) {
  await field(page).fill(text);
  await page.getByRole('button', { name: 'Send' }).click();
}

test('a reply streams with its working line and settles into a tool card, the reply and regenerate', async ({
  page,
}) => {
  await openPage(page, '', 'stepped');
  await send(page, 'Show the company codes');
  const working = transcript(page).getByRole('status');
  await stepUntilText(page, working, 'Reading table T001…');
  await expect(working).toContainText('Reading table T001…');
  await expect(working).toHaveText(/\d+\.\ds$/);

  await finishReply(page);
  const card = transcript(page).getByRole('button', { name: 'Reading table T001 done' });
  await expect(card).toBeVisible();
  await expect(transcript(page)).toContainText('T001 has 2 company codes.');
  await expect(working).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'regenerate reply' })).toBeVisible();

  await expect(card).toHaveAttribute('aria-expanded', 'false');
  await card.click();
  await expect(card).toHaveAttribute('aria-expanded', 'true');
  await expect(transcript(page).locator('.tool-card-body pre').first()).toHaveText('{\n  "table_name": "T001"\n}');

  // Regenerate replaces the reply with a fresh one.
  await page.getByRole('button', { name: 'regenerate reply' }).click();
  await expect(transcript(page).getByRole('status')).toBeVisible();
  await finishReply(page);
  await expect(page.getByRole('button', { name: 'regenerate reply' })).toBeVisible();
  await expect(transcript(page).getByRole('listitem')).toHaveCount(2);
});

test('plan mode shows the plan card and blocks Send until the plan is approved', async ({ page }) => {
  await openPage(page);
  await page.getByRole('checkbox', { name: 'Plan mode' }).check();
  await send(page, 'Add a validation method');
  const plan = page.getByRole('region', { name: 'Proposed plan — awaiting approval' });
  await expect(plan).toBeVisible();
  await expect(plan).toContainText('Goal: add a validation method to ZCL_DEMO_PLAN.');
  await expect(page.getByRole('button', { name: 'regenerate reply' })).toHaveCount(0);

  await field(page).fill('Something else');
  const sendButton = page.getByRole('button', { name: 'Send' });
  await expect(sendButton).toBeDisabled();
  await expect(sendButton).toHaveAttribute('title', 'Approve or cancel the proposed plan to continue');

  await plan.getByRole('button', { name: 'Edit' }).click();
  const draft = plan.getByRole('textbox', { name: 'Plan' });
  await expect(draft).toHaveAttribute('rows', '9');
  await draft.press('End');
  await draft.pressSequentially(' Keep it small.');
  await plan.getByRole('button', { name: 'Approve & run' }).click();
  await expect(plan).toHaveCount(0);
  await expect(transcript(page)).toContainText('Approved plan:');
  await expect(transcript(page)).toContainText('Keep it small.');
  await expect(transcript(page)).toContainText('T001 has 2 company codes.');
  await expect(page.getByRole('button', { name: 'Send' })).toBeEnabled();
});

test('an invitation is answered from its card by keyboard', async ({ page }) => {
  await openPage(page, '&invite=1');
  await send(page, 'Why do background jobs fail?');
  const group = page.getByRole('radiogroup', { name: 'Proposed skills — pick one or none' });
  await expect(group).toBeVisible();
  await expect(transcript(page)).toContainText('I found 1 relevant skill for this:');
  const option = group.getByRole('radio');
  await expect(option).toContainText('🩺System Health Checkskillconfidence 0.86background job question');
  await option.focus();
  await page.keyboard.press('Enter');
  await expect(group).toHaveCount(0);
  await expect(transcript(page)).toContainText('T001 has 2 company codes.');
});

test('an agent-graph run shows its strip; the canvas is fetched and drawn only on demand', async ({ page }) => {
  const canvasChunks: string[] = [];
  page.on('request', (request) => {
    if (/GraphRunCanvas-[^/]*\.js$/.test(request.url())) canvasChunks.push(request.url());
  });
  await openPage(page);
  await send(page, '/graph find the pricing owner');
  const strip = page.getByRole('region', { name: 'Dynamic agent graph run' });
  await expect(strip).toBeVisible();
  await expect(strip.getByRole('status')).toHaveText('Done — completed');
  await expect(strip.getByText('researcher · Succeeded')).toHaveCount(2);
  await expect(strip.getByText('analyst · Succeeded')).toHaveAttribute('title', 'analyst: combine');
  await expect(transcript(page)).toContainText('Synthesized answer for: find the pricing owner');
  expect(canvasChunks).toEqual([]);

  await strip.getByRole('button', { name: 'Show graph' }).click();
  const canvas = page.locator('#graph-canvas-graph-demo-0001');
  await expect(canvas.locator('.react-flow__node')).toHaveCount(3);
  await expect(canvas.locator('.react-flow__edge')).toHaveCount(2);
  await expect(canvas.locator('.react-flow__node').first()).toContainText('Succeeded');
  expect(canvasChunks).toHaveLength(1);
  await expect(strip.getByRole('button', { name: 'Hide graph' })).toHaveAttribute('aria-expanded', 'true');
});

test('a folded reply shows its tool results and asks about its budget', async ({ page }) => {
  await openPage(page, '&fixture');
  const t = transcript(page);
  await expect(t.getByRole('button', { name: 'Writing class ZCL_DEMO_CLASS denied' })).toBeVisible();

  await t.getByRole('button', { name: /^Running query/ }).click();
  await expect(t.getByText('query self-heal')).toBeVisible();
  await expect(t.getByText('attempt 2 · field corrected')).toBeVisible();

  await t.getByRole('button', { name: 'Running fit-gap analysis pricing done' }).click();
  await expect(t.getByRole('list', { name: 'Fit-gap summary' }).getByRole('listitem')).toHaveText(['Fit: 1', 'Gap: 1']);
  await expect(t.getByText('Run RUN-EXAMPLE · scope pricing · 2 row(s)')).toBeVisible();

  await t.getByRole('button', { name: 'Apply condition record A005 done' }).click();
  await expect(t.getByRole('status', { name: 'payload-prepared' })).toHaveText('Propose-only · apply manually');

  const pause = t.getByRole('group', { name: 'Step budget exhausted — continue?' });
  await expect(pause).toContainText('The run paused after 8 steps. Continue for 8 more?');
  await pause.getByRole('button', { name: 'Continue' }).click();
  await expect(t.getByText('step budget exhausted — continued for 8 more steps')).toBeVisible();
});
