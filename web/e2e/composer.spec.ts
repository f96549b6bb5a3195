import { expect, test, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// The composer over the demo engine's catalogs (4 skills, 6 agents, 4 connectors), hosted on a
// bare page the way the conversation view hosts it.

failOnPageErrors();

const field = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });
const mentionList = (page: Page) => page.getByRole('listbox', { name: 'Mention a skill, agent, or connector' });

async function openPage(page: Page, query = '') {
  await page.goto(`/composer-test.html?demo${query}`);
  await expect(field(page)).toBeVisible();
  // The catalogs have arrived once the add menu lists them; the connectors come separately.
  await page.getByRole('button', { name: 'Add to chat' }).click();
  await page.getByRole('tab', { name: 'Connectors' }).click();
  await expect(page.getByRole('button', { name: /Shared Specs/ })).toBeVisible();
  await page.getByRole('button', { name: 'Done' }).click();
}

test('"@" lists the whole catalog; a selected row becomes a chip and its text goes', async ({ page }) => {
  await openPage(page);
  await field(page).click();
  await page.keyboard.type('Check @');
  await expect(mentionList(page).getByRole('option')).toHaveCount(14);

  await page.keyboard.type('clean');
  const options = mentionList(page).getByRole('option');
  await expect(options).toHaveCount(2);
  await expect(options.nth(0)).toContainText('Clean Core Architect');
  await expect(options.nth(0)).toContainText('agent');
  await expect(options.nth(1)).toContainText('ABAP — Clean Core Readiness');

  await page.keyboard.press('Enter');
  await expect(mentionList(page)).toHaveCount(0);
  await expect(field(page)).toHaveValue('Check ');
  await expect(page.getByRole('button', { name: 'Remove agent Clean Core Architect' })).toBeVisible();
  await expect(page.getByRole('list', { name: 'Sent messages' }).getByRole('listitem')).toHaveCount(0);

  // A click on a row keeps the focus and the caret in the field.
  await page.keyboard.type('@jira');
  await mentionList(page)
    .getByRole('option', { name: /Client Jira/ })
    .click();
  await expect(page.getByRole('button', { name: 'Remove Client Jira' })).toBeVisible();
  await expect(field(page)).toBeFocused();
  await page.keyboard.type('now');
  await expect(field(page)).toHaveValue('Check now');
});

test('Escape keeps that "@" closed while typing on; a new "@" after a space opens again', async ({ page }) => {
  await openPage(page);
  await field(page).click();
  await page.keyboard.type('@ab x');
  await expect(mentionList(page)).toHaveCount(0);
  // Moving the caret back into the word opens the list again, until it is dismissed.
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  await expect(mentionList(page)).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(mentionList(page)).toHaveCount(0);
  await page.keyboard.type('ap');
  await expect(mentionList(page)).toHaveCount(0);
  // Leaving the word and coming back keeps it dismissed.
  await page.keyboard.press('End');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  await expect(mentionList(page)).toHaveCount(0);
  await page.keyboard.press('End');
  await page.keyboard.type(' @');
  await expect(mentionList(page).getByRole('option')).toHaveCount(14);
  // An address never opens the list.
  await page.keyboard.press('Escape');
  await page.keyboard.type(' me@host');
  await expect(mentionList(page)).toHaveCount(0);
});

test('Enter that confirms an input-method composition does not send', async ({ page }) => {
  await openPage(page);
  await field(page).click();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.imeSetComposition', { text: 'にほん', selectionStart: 3, selectionEnd: 3 });
  // The composition's Enter: the browser reports it as composing, key code 229.
  await field(page).dispatchEvent('keydown', { key: 'Enter', keyCode: 229, isComposing: true, bubbles: true });
  await cdp.send('Input.insertText', { text: '日本' });
  await expect(field(page)).toHaveValue('日本');
  await expect(page.getByRole('list', { name: 'Sent messages' }).getByRole('listitem')).toHaveCount(0);
  await page.keyboard.press('Enter');
  await expect(page.getByRole('list', { name: 'Sent messages' }).getByRole('listitem')).toHaveText(['日本']);
});

test('in a 40-line scrolled message the list opens beside the visible caret', async ({ page }) => {
  await openPage(page);
  const text = Array.from({ length: 40 }, (_, i) => `line ${i + 1}`).join('\n');
  await field(page).fill(text);
  await field(page).click();
  await page.keyboard.press('Control+End');
  const box = await field(page).boundingBox();
  expect(box?.height).toBe(160);
  expect(await field(page).evaluate((el) => el.scrollTop)).toBeGreaterThan(0);

  await page.keyboard.type(' @');
  const list = mentionList(page);
  await expect(list).toBeVisible();
  // The list scrolls inside its floating panel; measure the panel.
  const listBox = await list.locator('..').boundingBox();
  const fieldBox = await field(page).boundingBox();
  if (!listBox || !fieldBox) throw new Error('no layout');
  // The caret is on the field's last visible line: the list sits just below it or, with no
  // room below, just above it, never far off at the unscrolled position.
  const caretLineTop = fieldBox.y + fieldBox.height - 24 - 8;
  const gapBelow = listBox.y - caretLineTop;
  const gapAbove = caretLineTop - (listBox.y + listBox.height);
  expect((gapBelow >= 0 && gapBelow < 60) || (gapAbove >= 0 && gapAbove < 40)).toBe(true);
});

test('the field grows to 160 pixels and shrinks back when cleared', async ({ page }) => {
  await openPage(page);
  const oneRow = (await field(page).boundingBox())?.height ?? 0;
  await field(page).fill(Array.from({ length: 40 }, () => 'x').join('\n'));
  await expect.poll(async () => (await field(page).boundingBox())?.height).toBe(160);
  await field(page).fill('');
  await expect.poll(async () => (await field(page).boundingBox())?.height).toBe(oneRow);
});

test('the systems picker pins a default; the run options count what is on', async ({ page }) => {
  await openPage(page);
  await page.getByRole('button', { name: 'Attach SAP systems — none' }).click();
  const panel = page.getByRole('dialog', { name: 'Attach SAP systems' });
  await panel.getByRole('checkbox', { name: 'DEV (100)' }).check();
  await panel.getByRole('checkbox', { name: 'QA (200)' }).check();
  await panel.getByRole('button', { name: 'Set QA (200) as default' }).click();
  await expect(panel.getByLabel('default target')).toHaveText('(default)');
  await panel.getByRole('button', { name: 'Done' }).click();
  await expect(page.locator('.composer-chip[data-kind="system"]')).toHaveText(['QA (200)', 'DEV (100)']);

  await page.getByRole('button', { name: 'Run options, 1 active' }).click();
  const options = page.getByRole('dialog', { name: 'Run options' });
  await options.getByRole('checkbox', { name: /Plan mode/ }).check();
  await expect(options.getByRole('checkbox', { name: /Web search/ })).toBeDisabled();
  await expect(options).toContainText('Configure a search provider in Settings to enable web search.');
  await page.keyboard.press('Escape');
  await expect(page.getByRole('button', { name: 'Run options, 2 active' })).toBeFocused();
  await expect(page.getByRole('button', { name: 'Plan mode is on — click to exit' })).toBeVisible();
});
