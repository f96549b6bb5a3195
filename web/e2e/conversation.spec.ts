import { expect, test, type Page } from '@playwright/test';
import { finishReply, stopClock } from './support/clock';
import { watchErrors } from './support/pageErrors';

// The conversation view, the workspace panel and the session notes on the demo engine, the way a
// new user tries them. The clock is fixed a day after the showcase chats were last changed; a test
// that steps through a paced reply stops it instead and moves it on itself.

const DAY_AFTER = new Date('2026-07-08T12:00:00');

async function open(page: Page, clock: 'fixed' | 'stepped' = 'fixed') {
  if (clock === 'fixed') await page.clock.setFixedTime(DAY_AFTER);
  else await page.clock.install({ time: DAY_AFTER });
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/?demo');
  await expect(panel(page)).toBeVisible();
  if (clock === 'stepped') await stopClock(page);
}

const panel = (page: Page) => page.getByRole('region', { name: 'Workspaces and chats' });
const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });
const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });
const chatRow = (page: Page, title: string) => panel(page).getByRole('listitem').filter({ hasText: title });

test('a new chat: a starter fills the composer, the reply streams, the chat takes its title and regenerates', async ({
  page,
}) => {
  const errors = watchErrors(page);
  await open(page, 'stepped');
  await expect(page.getByRole('heading', { name: 'Connect a system to start exploring SAP.' })).toBeVisible();
  await page.getByRole('button', { name: /Show me the company codes and their details/ }).click();
  await expect(composer(page)).toHaveValue('Show me the company codes and their details');
  await expect(transcript(page)).toHaveCount(0);

  await composer(page).fill('List the company codes of T001');
  await composer(page).press('Enter');
  await expect(transcript(page).getByText('List the company codes of T001')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Stop' })).toBeVisible();
  await finishReply(page);
  await expect(transcript(page).getByText('T001 has 2 company codes.')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Send' })).toBeVisible();
  await expect(page.getByRole('status').filter({ hasText: 'Reply ready.' })).toBeAttached();
  await expect(panel(page).getByRole('button', { name: 'List the company codes of T001', exact: true })).toBeVisible();

  await page.getByRole('button', { name: 'regenerate reply' }).click();
  await expect(transcript(page).getByText('Thinking…')).toBeVisible();
  await finishReply(page);
  await expect(transcript(page).getByText('T001 has 2 company codes.')).toHaveCount(1);
  await expect(transcript(page).getByRole('listitem')).toHaveCount(2);
  expect(errors).toEqual([]);
});

for (const how of ['Enter', 'the Send button'] as const) {
  test(`a reply sent with ${how} gives the focus back to the composer`, async ({ page }) => {
    await open(page, 'stepped');
    await composer(page).fill('List the company codes of T001');
    if (how === 'Enter') await composer(page).press('Enter');
    else await page.getByRole('button', { name: 'Send' }).click();
    await expect(composer(page)).toBeDisabled();
    await finishReply(page);
    await expect(transcript(page).getByText('T001 has 2 company codes.')).toBeVisible();
    await expect(composer(page)).toBeFocused();
    await composer(page).press('x');
    await expect(composer(page)).toHaveValue('x');
  });
}

test('a reply keeps streaming in its chat while another chat is open, then marks new activity', async ({ page }) => {
  await open(page, 'stepped');
  await composer(page).fill('Check the company codes');
  await composer(page).press('Enter');
  await panel(page).getByRole('button', { name: 'Clean-core assessment', exact: true }).click();
  await expect(transcript(page).getByText('Assess package $ZDEV for ABAP Cloud compatibility.')).toBeVisible();
  const streamed = chatRow(page, 'Check the company codes');
  // The demo engine paces its reply by timers, and the clock stands: the reply is still on its way.
  await expect(streamed.getByText('generating')).toBeVisible();
  await finishReply(page);
  await expect(streamed.getByText('new activity')).toBeVisible();
  await expect(transcript(page).getByText('T001 has 2 company codes.')).toHaveCount(0);

  await streamed.getByRole('button', { name: 'Check the company codes', exact: true }).click();
  await expect(streamed.getByText('new activity')).toHaveCount(0);
  await expect(transcript(page).getByText('T001 has 2 company codes.')).toBeVisible();
});

test('chats and workspaces: recency groups, rename, delete and a new workspace', async ({ page }) => {
  await open(page);
  const groups = panel(page).getByRole('button', { expanded: true });
  await expect(groups).toHaveText(['Yesterday· 5']);

  await panel(page).getByRole('button', { name: 'Rename chat QA incident — stuck updates' }).click();
  const title = panel(page).getByRole('textbox', { name: 'Chat title' });
  await title.fill('Stuck updates on QA');
  await title.press('Enter');
  await expect(panel(page).getByRole('button', { name: 'Stuck updates on QA', exact: true })).toBeVisible();

  await panel(page).getByRole('button', { name: 'Rename chat Stuck updates on QA' }).click();
  await title.fill('Something else');
  await title.press('Escape');
  await expect(panel(page).getByRole('button', { name: 'Stuck updates on QA', exact: true })).toBeVisible();

  await panel(page).getByRole('button', { name: 'Delete chat Stuck updates on QA' }).click();
  const confirm = page.getByRole('dialog', { name: 'Delete chat?' });
  await expect(confirm).toContainText('Delete chat "Stuck updates on QA"? This cannot be undone.');
  await confirm.getByRole('button', { name: 'Delete' }).click();
  await expect(page.getByText('Chat "Stuck updates on QA" deleted')).toBeVisible();
  await expect(panel(page).getByRole('button', { name: 'Yesterday' })).toContainText('· 4');

  await panel(page).getByRole('button', { name: 'New workspace' }).click();
  await expect(panel(page).getByRole('combobox', { name: 'Workspace' })).toHaveValue(/.+/);
  await expect(panel(page).getByRole('button', { name: 'Today' })).toContainText('· 1');
  await panel(page).getByRole('button', { name: 'Rename workspace' }).click();
  const name = panel(page).getByRole('textbox', { name: 'Workspace name' });
  await name.fill('Month end');
  await name.press('Enter');
  await expect(panel(page).getByRole('combobox', { name: 'Workspace' }).locator('option:checked')).toHaveText(
    'Month end',
  );
  await panel(page).getByRole('button', { name: 'Delete workspace Month end' }).click();
  const confirmWs = page.getByRole('dialog', { name: 'Delete workspace?' });
  await expect(confirmWs).toContainText('Delete workspace "Month end" and its 1 chat? This cannot be undone.');
  await confirmWs.getByRole('button', { name: 'Delete' }).click();
  await expect(page.getByText('Workspace "Month end" deleted')).toBeVisible();
  await expect(panel(page).getByRole('combobox', { name: 'Workspace' }).locator('option:checked')).toHaveText(
    'Workspace',
  );
});

test('the rail keeps the whole chat list in view instead of squeezing it', async ({ page }) => {
  await open(page);
  await expect(panel(page).getByRole('button', { name: 'Order-to-cash RCA — DEV↔PRD', exact: true })).toBeInViewport({
    ratio: 1,
  });
  await expect(panel(page).getByRole('button', { name: '+ New chat' })).toBeInViewport({ ratio: 1 });
});

test('session notes: read a note, open it as text, delete it', async ({ page }) => {
  await open(page);
  const notes = page.getByRole('complementary', { name: 'Session notes' });
  await notes.getByRole('button', { name: 'Session notes (2)' }).click();
  await notes.getByRole('button', { name: /rca/ }).click();
  await expect(notes.getByRole('heading', { name: 'Root cause: ZDEMO_JOB' })).toBeVisible();

  const popup = page.waitForEvent('popup');
  await notes.getByRole('button', { name: 'Open' }).click();
  const tab = await popup;
  await expect(tab.locator('body')).toContainText('# Root cause: ZDEMO_JOB');
  expect(await tab.evaluate(() => window.opener)).toBeNull();
  await tab.close();

  await notes.getByRole('button', { name: 'Delete note' }).click();
  await notes.getByRole('button', { name: 'Confirm delete' }).click();
  await expect(notes.getByRole('button', { name: 'Session notes (1)' })).toBeVisible();
  await expect(notes.getByRole('button', { name: 'Close note' })).toHaveCount(0);
});

test('a report opens in the preview, can be dismissed and re-opened; compaction says when nothing is to do', async ({
  page,
}) => {
  await open(page);
  await panel(page).getByRole('button', { name: 'Fit-Gap — DEV vs QA', exact: true }).click();
  const preview = page.getByRole('complementary', { name: 'Report preview' });
  await expect(preview).toBeVisible();
  await expect(preview.getByRole('separator', { name: 'Resize preview' })).toBeVisible();
  await preview.getByRole('button', { name: /close/i }).click();
  await expect(preview).toHaveCount(0);
  await page.getByRole('button', { name: 'Preview' }).click();
  await expect(preview).toBeVisible();

  await page.getByRole('button', { name: /^[\d,]+ \/ [\d,]+ \(\d+%\)/ }).click();
  await expect(page.getByText('Conversation is already within the context window — nothing to compact.')).toBeVisible();
});

test('plan mode: the proposed plan blocks sending until it is approved, then the reply runs', async ({ page }) => {
  await open(page);
  await page.getByRole('button', { name: /^Run options/ }).click();
  await page.getByRole('checkbox', { name: /Plan mode/ }).check();
  await page.keyboard.press('Escape');
  await composer(page).fill('Fix the pricing job');
  await composer(page).press('Enter');
  const plan = page.getByRole('region', { name: 'Proposed plan — awaiting approval' });
  await expect(plan).toBeVisible();
  await composer(page).fill('Another question');
  await expect(page.getByRole('button', { name: 'Send' })).toBeDisabled();
  await composer(page).press('Enter');
  await expect(transcript(page).getByText('Another question')).toHaveCount(0);

  await plan.getByRole('button', { name: 'Approve & run' }).click();
  await expect(transcript(page).getByText(/^Approved plan:/)).toBeVisible();
  await expect(transcript(page).getByText('T001 has 2 company codes.')).toBeVisible();
});
