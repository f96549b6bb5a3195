import { expect, test, type Page } from '@playwright/test';
import { finishReply, stepUntilText, stopClock } from './support/clock';
import { watchErrors } from './support/pageErrors';

// Turns in the conversation view of the demo, tried as a new user would. A test that watches a reply
// on its way stops the clock and moves it on itself.

const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });
const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });
const chats = (page: Page) => page.getByRole('region', { name: 'Workspaces and chats' });

async function open(page: Page, clock: 'running' | 'stepped' = 'running') {
  if (clock === 'stepped') await page.clock.install();
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/?demo');
  await expect(composer(page)).toBeVisible();
  if (clock === 'stepped') await stopClock(page);
}

async function send(page: Page, text: string) {
  await composer(page).fill(text);
  await composer(page).press('Enter');
}

test('a reply streams with its working line and settles into its tool card', async ({ page }) => {
  const errors = watchErrors(page);
  await open(page, 'stepped');
  await send(page, 'Show the company codes');
  const working = transcript(page).getByRole('status');
  await stepUntilText(page, working, 'Reading table T001…');
  await expect(working).toContainText('Reading table T001…');
  await finishReply(page);
  const card = transcript(page).getByRole('button', { name: 'Reading table T001 done' });
  await expect(card).toBeVisible();
  await expect(transcript(page)).toContainText('T001 has 2 company codes.');
  await expect(page.getByRole('button', { name: 'regenerate reply' })).toBeVisible();
  await card.click();
  await expect(transcript(page).locator('.tool-card-body pre').first()).toHaveText('{\n  "table_name": "T001"\n}');
  expect(errors).toEqual([]);
});

test('an agent-graph run shows its strip; its canvas is fetched only on "Show graph"', async ({ page }) => {
  const errors = watchErrors(page);
  const canvasChunks: string[] = [];
  page.on('request', (request) => {
    if (/GraphRunCanvas/.test(request.url())) canvasChunks.push(request.url());
  });
  await open(page);
  await send(page, '/graph find the pricing owner');
  const strip = page.getByRole('region', { name: 'Dynamic agent graph run' });
  await expect(strip.getByRole('status')).toHaveText('Done — completed');
  expect(canvasChunks).toEqual([]);
  await strip.getByRole('button', { name: 'Show graph' }).click();
  const canvas = page.locator('#graph-canvas-graph-demo-0001');
  await expect(canvas.locator('.react-flow__node')).toHaveCount(3);
  await expect(canvas.locator('.react-flow__edge')).toHaveCount(2);
  expect(canvasChunks).toHaveLength(1);
  expect(errors).toEqual([]);
});

test('a showcase chat’s tool calls are cards with their system', async ({ page }) => {
  await open(page);
  await chats(page).getByRole('button', { name: 'Clean-core assessment', exact: true }).click();
  const card = transcript(page).getByRole('button', { name: /^Reading source ZCL_DEMO_CLASS .+ done$/ });
  await expect(card).toBeVisible();
  await card.click();
  await expect(transcript(page).getByText(/CLASS zcl_demo_class DEFINITION PUBLIC/)).toBeVisible();
  await expect(transcript(page).getByRole('button', { name: 'Copy tool call' })).toBeVisible();
});
