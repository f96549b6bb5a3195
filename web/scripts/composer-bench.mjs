// Typing into a long message: 200 characters at the end of a 100 KB text in the composer, in
// Chromium, with the mention list closed and open. Prints the time per keystroke.
import { previewInChromium } from './bench-support.mjs';

const KEYS = 200;
const PREFILL = 100 * 1024;

const { base, browser, close } = await previewInChromium(4199);

async function run(label, query) {
  const page = await browser.newPage();
  await page.goto(`${base}composer-test.html?demo&prefill=${PREFILL}${query}`);
  const field = page.getByRole('textbox', { name: 'Message the assistant' });
  await field.waitFor();
  await field.focus();
  await page.keyboard.press('Control+End');
  const listbox = page.getByRole('listbox', { name: 'Mention a skill, agent, or connector' });
  if (query.includes('mention')) await listbox.waitFor();
  const before = await field.evaluate((el) => el.value.length);
  const started = performance.now();
  await page.keyboard.type('x'.repeat(KEYS));
  await page.waitForFunction(
    (n) => globalThis.document.querySelector('#composer-input').value.length === n,
    before + KEYS,
  );
  const perKey = (performance.now() - started) / KEYS;
  const stillOpen = (await listbox.count()) > 0;
  console.log(
    `composer typing, ${label}: ${perKey.toFixed(2)} ms per keystroke${query ? ` (list open: ${stillOpen})` : ''}`,
  );
  await page.close();
}

try {
  await run('100 KB message, mention list closed', '');
  await run('100 KB message, mention list open', '&mention');
} finally {
  await close();
}
