import { expect, test } from '@playwright/test';

// The shipped faces load for every weight the styles use, for Latin and Latin Extended text.

const FACES = [
  ['Inter Variable', [400, 500, 600, 700]],
  ['JetBrains Mono', [400, 600]],
] as const;

test('the interface and code faces load for Latin and Latin Extended text at every weight', async ({ page }) => {
  await page.goto('/?demo');
  await expect(page.locator('.app-shell')).toBeAttached();
  const loaded = await page.evaluate(async (faces) => {
    const result: Record<string, string[]> = {};
    for (const [family, weights] of faces) {
      for (const weight of weights) {
        for (const text of ['Aa', 'ĄąŁłŐő']) {
          const found = await document.fonts.load(`${weight} 16px "${family}"`, text);
          result[`${family} ${weight} ${text}`] = found.map((face) => face.status);
        }
      }
    }
    return result;
  }, FACES);
  for (const [face, statuses] of Object.entries(loaded)) {
    expect(statuses.length, face).toBeGreaterThan(0);
    expect(statuses, face).toEqual(statuses.map(() => 'loaded'));
  }
  const families = await page.evaluate(() => ({
    body: getComputedStyle(document.body).fontFamily,
    code: getComputedStyle(document.body.appendChild(document.createElement('code'))).fontFamily,
  }));
  expect(families.body).toMatch(/^"?'?Inter Variable/);
  expect(families.code).toMatch(/^"?'?JetBrains Mono/);
});
