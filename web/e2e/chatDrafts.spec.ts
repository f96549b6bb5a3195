import { expect, test, type Page } from '@playwright/test';
import { finishReply, stopClock } from './support/clock';
import { failOnPageErrors } from './support/pageErrors';

// An unsent draft on the demo engine: its text, files and picks stay with their chat while the
// user goes to other chats and views; a send empties only its own chat's draft.

failOnPageErrors();

const panel = (page: Page) => page.getByRole('region', { name: 'Workspaces and chats' });
const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });
const fileChip = (page: Page) => page.getByRole('button', { name: 'remove attachment' });
const skillChip = (page: Page) => page.getByRole('button', { name: 'Remove skill ABAP Code Review' });
const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });
const openChat = (page: Page, title: string) => panel(page).getByRole('button', { name: title, exact: true }).click();

test('a draft keeps its text, file and skill across chats and views; a send or a delete leaves the others', async ({
  page,
}) => {
  await page.clock.install({ time: new Date('2026-07-08T12:00:00') });
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/?demo');
  await expect(panel(page)).toBeVisible();
  await stopClock(page);

  await composer(page).fill('Compare the plants of DEV and QA');
  await page.getByLabel('Attach files').setInputFiles({
    name: 'plants.csv',
    mimeType: 'text/csv',
    buffer: Buffer.from('WERKS\n1000\n'),
  });
  await page.getByRole('button', { name: 'Add to chat' }).click();
  await page.getByRole('button', { name: /ABAP Code Review/ }).click();
  await page.getByRole('button', { name: 'Done' }).click();
  await expect(fileChip(page)).toHaveCount(1);
  await expect(skillChip(page)).toBeVisible();

  await openChat(page, 'Clean-core assessment');
  await expect(transcript(page)).toContainText('Assess package $ZDEV for ABAP Cloud compatibility.');
  await expect(composer(page)).toHaveValue('');
  await expect(fileChip(page)).toHaveCount(0);
  await expect(skillChip(page)).toHaveCount(0);
  await composer(page).fill('Only the clean-core findings');

  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Skills' }).click();
  await expect(composer(page)).toHaveCount(0);
  await page.getByRole('button', { name: /^orvia/ }).click();
  await expect(composer(page)).toHaveValue('Only the clean-core findings');

  await openChat(page, 'New chat');
  await expect(composer(page)).toHaveValue('Compare the plants of DEV and QA');
  await expect(page.locator('.chat-composer-slot').getByText('plants.csv')).toBeVisible();
  await expect(skillChip(page)).toBeVisible();

  await composer(page).press('Enter');
  await expect(transcript(page).getByText('Compare the plants of DEV and QA')).toBeVisible();
  await finishReply(page);
  await expect(page.getByRole('button', { name: 'Send' })).toBeVisible();
  await expect(composer(page)).toHaveValue('');
  // The chat's skill is the chat's own, not the draft's: it stays for the next message.
  await expect(fileChip(page)).toHaveCount(0);
  await expect(skillChip(page)).toBeVisible();

  await openChat(page, 'Clean-core assessment');
  await expect(composer(page)).toHaveValue('Only the clean-core findings');

  // The deleted chat's draft goes with it: the chat opened in its place shows its own.
  await panel(page).getByRole('button', { name: 'Delete chat Clean-core assessment' }).click();
  await page.getByRole('dialog', { name: 'Delete chat?' }).getByRole('button', { name: 'Delete' }).click();
  await expect(panel(page).getByRole('button', { name: 'Clean-core assessment', exact: true })).toHaveCount(0);
  await expect(transcript(page)).toBeVisible();
  await expect(composer(page)).toHaveValue('');
});
