import { expect, test, type Page } from '@playwright/test';

// The bug-report and feedback dialogs on the demo engine, opened from the status popover.

test.use({ permissions: ['clipboard-read', 'clipboard-write'] });

async function openFromStatus(page: Page, link: string) {
  await page.goto('/?demo');
  await page.locator('.readiness-badge').click();
  await page.getByRole('dialog', { name: 'system status' }).getByRole('button', { name: link }).click();
}

const clipboard = (page: Page) => page.evaluate(() => navigator.clipboard.readText());

test('a bug report keeps its fields, copies and downloads the Markdown report', async ({ page }) => {
  await openFromStatus(page, 'Report a problem…');
  const dialog = page.getByRole('dialog', { name: 'Report a bug' });
  await expect(dialog).toHaveAccessibleDescription('Review sanitized logs before sharing.');
  await expect(dialog.getByText(/^\d+ logs$/)).toBeVisible();

  await dialog.getByLabel('What happened').fill('Save hangs');
  await dialog.getByLabel('Steps to reproduce').fill('1. open settings\n2. save');
  await dialog.getByLabel('Expected behavior').fill('saved');
  await dialog.getByLabel('Actual behavior').fill('spinner forever');

  await dialog.getByRole('button', { name: 'Copy report' }).click();
  await expect(dialog.getByRole('button', { name: 'Copied' })).toBeVisible();
  const copied = await clipboard(page);
  expect(copied.split('\n')[0]).toBe('# Bug Report bug-demo-1');
  expect(copied).toContain('## Summary\nSave hangs\n');
  expect(copied).toContain('## Steps to Reproduce\n1. open settings\n2. save\n');
  expect(copied).toContain('Engine: ready (guarded-write)');
  await expect(dialog.getByRole('button', { name: 'Copy report' })).toBeVisible();

  const download = page.waitForEvent('download');
  await dialog.getByRole('button', { name: 'Download report' }).click();
  const file = await download;
  expect(file.suggestedFilename()).toBe('bug-demo-1.md');
  const stream = await file.createReadStream();
  const chunks: Buffer[] = [];
  for await (const chunk of stream) chunks.push(chunk as Buffer);
  expect(Buffer.concat(chunks).toString('utf8')).toBe(copied);

  await dialog.getByRole('button', { name: 'close bug report' }).click();
  await expect(dialog).toHaveCount(0);
  await page.locator('.readiness-badge').click();
  await page.getByRole('dialog', { name: 'system status' }).getByRole('button', { name: 'Report a problem…' }).click();
  await expect(page.getByRole('dialog', { name: 'Report a bug' }).getByLabel('What happened')).toHaveValue(
    'Save hangs',
  );
});

test('feedback saved locally offers its summary and a mail link, and starts afresh at the next opening', async ({
  page,
}) => {
  await openFromStatus(page, 'Send feedback…');
  const dialog = page.getByRole('dialog', { name: 'Send feedback' });
  const submit = dialog.getByRole('button', { name: 'Save locally' });
  await expect(submit).toBeDisabled();

  await dialog.getByRole('radio', { name: 'Feature request' }).check();
  await dialog.getByLabel('Title').fill('Dark mode');
  await dialog.getByLabel('Priority').selectOption('high');
  await dialog.getByLabel('Message').fill('Please add a darker theme.');
  await dialog.getByLabel('Email (optional)').fill('ada@example.com');
  await dialog.getByLabel('Email (optional)').press('Enter');

  await expect(dialog.getByText('Saved locally at:')).toContainText('/demo/.local/feedback/fb-demo-1.json');
  const mail = new URL((await dialog.getByRole('link', { name: 'Email' }).getAttribute('href')) ?? '');
  expect(mail.protocol).toBe('mailto:');
  expect(mail.searchParams.get('subject')).toBe('[orvia feedback] Feature request — general');
  const body = mail.searchParams.get('body') ?? '';
  expect(body).toContain('Title: Dark mode\nPriority: high\n\nMessage:\nPlease add a darker theme.');
  expect(body.endsWith('Contact: ada@example.com')).toBe(true);

  await dialog.getByRole('button', { name: 'Copy' }).click();
  await expect(page.getByText('Copied to clipboard')).toBeVisible();
  expect(JSON.parse(await clipboard(page))).toEqual({
    feedbackId: 'fb-demo-1',
    submittedAt: '1970-01-01T00:00:00.000Z',
    localPath: '/demo/.local/feedback/fb-demo-1.json',
    redactions: [],
  });

  await dialog.getByRole('button', { name: 'Done' }).click();
  await page.locator('.readiness-badge').click();
  await page.getByRole('dialog', { name: 'system status' }).getByRole('button', { name: 'Send feedback…' }).click();
  const again = page.getByRole('dialog', { name: 'Send feedback' });
  await expect(again.getByRole('radio', { name: 'General feedback' })).toBeChecked();
  await expect(again.getByLabel('Message')).toHaveValue('');
  await expect(again.getByLabel('Title')).toHaveCount(0);
});
