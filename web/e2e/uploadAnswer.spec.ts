import { expect, test } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';
import { HEALTHY_ENGINE, pointPageAt, startStubEngine, WITH_PROVIDER, type StubEngine } from './support/stubEngine';

// An upload answer the client cannot read, against the stub engine: the chat view stays, the file
// is skipped with a message, and the next upload goes through.

failOnPageErrors();

let engine: StubEngine | undefined;
test.afterEach(() => {
  engine?.stop();
  engine = undefined;
});

const file = (name: string) => ({ name, mimeType: 'text/plain', buffer: Buffer.from('x') });

test('an upload answer without its attachment leaves the chat view with a message on the file', async ({ page }) => {
  engine = await startStubEngine({
    ...HEALTHY_ENGINE,
    ...WITH_PROVIDER,
    'PUT /api/chats': { status: 204 },
    'POST /api/upload': {
      body: { ok: true },
      then: { body: { attachment: { id: 'att-notes', name: 'notes.txt', mime: 'text/plain', size: 1, text: 'x' } } },
    },
  });
  await pointPageAt(page, engine);
  await page.goto('/');
  await page.getByRole('button', { name: 'Continue without account' }).click();

  await page.getByLabel('Attach files').setInputFiles(file('scan.txt'));
  await expect(page.getByRole('alert').filter({ hasText: 'upload failed: upload: missing attachment' })).toBeVisible();
  await expect(page.getByText('Chat is unavailable.')).toHaveCount(0);
  await expect(page.getByRole('textbox', { name: 'Message the assistant' })).toBeVisible();

  await page.getByLabel('Attach files').setInputFiles(file('notes.txt'));
  await expect(page.getByText('notes.txt', { exact: true })).toBeVisible();
  await expect(page.getByText(/upload failed/)).toHaveCount(0);
});
