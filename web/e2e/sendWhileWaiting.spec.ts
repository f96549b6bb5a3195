import { type Page } from '@playwright/test';
import { expect, test } from './support/stubTest';

// A send that waits for an attachment's text, against the stub engine holding the extraction:
// what the user types and attaches meanwhile stays in the composer; only what was sent goes.

const TEXT_READY = '/test/text-ready';
const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });
const file = (name: string, mimeType: string) => ({ name, mimeType, buffer: Buffer.from('x') });

test('text typed and a file attached while a send waits for attachment text stay in the composer', async ({
  page,
  openOnStub,
}) => {
  const engine = await openOnStub({
    'PUT /api/chats': { status: 204, store: 'chats' },
    'POST /api/upload': {
      body: { attachment: { id: 'att-scan', name: 'scan.png', mime: 'image/png', size: 1, ocrPending: true } },
      then: { body: { attachment: { id: 'att-notes', name: 'notes.txt', mime: 'text/plain', size: 1, text: 'x' } } },
    },
    'GET /api/attachment/text': { hold_until: `POST ${TEXT_READY}`, body: { state: 'done', text: 'scanned words' } },
    'POST /api/chat': { sse: [{ event: 'done', data: { text: 'It shows a scan.', steps: 1 } }] },
  });

  await page.getByLabel('Attach files').setInputFiles(file('scan.png', 'image/png'));
  await expect(page.getByText('scan.png reading…')).toBeVisible();
  await composer(page).fill('read this');
  await composer(page).press('Enter');
  await composer(page).press('End');
  await composer(page).pressSequentially(' and this too');
  await page.getByLabel('Attach files').setInputFiles(file('notes.txt', 'text/plain'));
  await expect(page.getByText('notes.txt', { exact: true })).toBeVisible();
  expect(engine.bodies('POST', '/api/chat')).toEqual([]);

  await engine.send('POST', TEXT_READY);
  await expect(page.getByRole('list', { name: 'Chat transcript' }).getByText('It shows a scan.')).toBeVisible();
  const [request] = engine.bodies('POST', '/api/chat').map((body) => JSON.parse(body));
  expect(request.messages).toEqual([{ role: 'user', content: 'read this' }]);
  expect(request.attachments).toEqual([{ id: 'att-scan', name: 'scan.png', text: 'scanned words' }]);
  await expect(composer(page)).toHaveValue('and this too');
  await expect(page.getByText('notes.txt', { exact: true })).toBeVisible();
  await expect(page.getByText(/^scan\.png/)).toHaveCount(0);
});
