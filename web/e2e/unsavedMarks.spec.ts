import { expect, test, type Locator, type Page } from '@playwright/test';

// The unsaved marks of the settings view tell the truth: every field of every section, changed
// and put back to what it showed, leaves no unsaved change behind, whatever kind of field it is.

const SECTIONS = [
  'AI Providers',
  'SAP Connections',
  'Connectors',
  'OData',
  'Models',
  'Chat',
  'Appearance',
  'Web Search',
  'Coding',
  'Updates',
  'Developer',
];

const sections = (page: Page) => page.getByRole('navigation', { name: 'Settings sections' });
const saveBar = (page: Page) => page.locator('.settings-save-bar');
const shownPanel = (page: Page) => page.locator('.settings-panel:not([hidden])');

async function openSection(page: Page, section: string) {
  await page.goto('/?demo');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Settings', exact: true }).click();
  await sections(page)
    .getByRole('button', { name: new RegExp(`^${section}`) })
    .click();
  await expect(saveBar(page)).toContainText('No pending changes');
}

/** The section's editable fields: text and number fields, selects, switches and check boxes. */
const fields = (page: Page) =>
  shownPanel(page).locator(
    'input:not([type=file]):not([type=hidden]):not([disabled]):not([readonly]), select:not([disabled]), textarea:not([disabled]):not([readonly])',
  );

/** The field at `index`, marked so that the locator keeps to it while the section redraws. */
async function fieldAt(page: Page, index: number): Promise<Locator> {
  await page.locator('[data-walked]').evaluateAll((all) => all.forEach((e) => e.removeAttribute('data-walked')));
  await fields(page)
    .nth(index)
    .evaluate((e) => e.setAttribute('data-walked', ''));
  return page.locator('[data-walked]');
}

/** What every field of the shown section shows. */
const shown = (page: Page) =>
  fields(page).evaluateAll((all) =>
    all.map((element) =>
      element instanceof HTMLInputElement && (element.type === 'checkbox' || element.type === 'radio')
        ? element.checked
        : (element as HTMLInputElement).value,
    ),
  );

/** Changes a field to something else, and returns how to put it back to what it showed. */
async function changeField(field: Locator): Promise<() => Promise<void>> {
  const kind = await field.evaluate((element) =>
    element instanceof HTMLSelectElement ? 'select' : ((element as HTMLInputElement).type ?? 'text'),
  );
  if (kind === 'radio') {
    const group = field.page().locator(`input[type=radio][name="${await field.getAttribute('name')}"]`);
    const was = (await field.isChecked()) ? field : group.locator(':scope:checked');
    const other = (await field.isChecked()) ? group.locator(':scope:not(:checked)').first() : field;
    if ((await other.count()) === 0 || (await was.count()) === 0) return async () => {};
    await other.check();
    return () => was.check();
  }
  if (kind === 'checkbox') {
    const was = await field.isChecked();
    await field.setChecked(!was);
    return () => field.setChecked(was);
  }
  if (kind === 'select') {
    const was = await field.inputValue();
    const other = await field.evaluate(
      (select: HTMLSelectElement, current) =>
        [...select.options].find((option) => !option.disabled && option.value !== current)?.value,
      was,
    );
    if (other === undefined) return async () => {};
    await field.selectOption(other);
    return async () => {
      await field.selectOption(was);
    };
  }
  const was = await field.inputValue();
  await field.fill(kind === 'number' ? String(Number(was || '0') + 1) : `${was}x`);
  return () => field.fill(was);
}

for (const section of SECTIONS) {
  test(`${section}: every field changed and put back leaves no unsaved change`, async ({ page }) => {
    await openSection(page, section);
    const count = await fields(page).count();
    expect(count).toBeGreaterThan(0);
    const marked: string[] = [];
    for (let index = 0; index < count; index += 1) {
      const field = await fieldAt(page, index);
      if (!(await field.isVisible())) continue;
      const name =
        (await field.getAttribute('aria-label')) ??
        (await field.evaluate((e) => (e as HTMLInputElement).labels?.[0]?.textContent ?? e.outerHTML.slice(0, 80)));
      const before = await shown(page);
      const putBack = await changeField(field);
      await putBack();
      // A field whose change moved others (a provider type's defaults) is not back where it was.
      const back = JSON.stringify(await shown(page)) === JSON.stringify(before);
      await expect(saveBar(page)).toContainText(/No pending changes|Unsaved changes/);
      if ((await saveBar(page).textContent())?.includes('Unsaved changes')) {
        if (back) marked.push(name);
        // Afresh, so that no form keeps an edit of this field for the next.
        await openSection(page, section);
      }
    }
    expect(marked).toEqual([]);
    await expect(sections(page).getByRole('img', { name: 'unsaved changes' })).toHaveCount(0);
  });
}

test('SAP Connections: "Discard" puts the connect form back to the stored system', async ({ page }) => {
  await openSection(page, 'SAP Connections');
  const client = shownPanel(page).getByLabel('SAP Client', { exact: true });
  const saved = await client.inputValue();
  await client.fill('999');
  await expect(saveBar(page)).toContainText('Unsaved changes');
  await saveBar(page).getByRole('button', { name: 'Discard' }).click();
  await expect(saveBar(page)).toContainText('No pending changes');
  await expect(client).toHaveValue(saved);
  // The next edit writes only itself.
  await shownPanel(page).getByLabel('Language', { exact: true }).fill('DE');
  await shownPanel(page).getByLabel('Language', { exact: true }).fill('EN');
  await expect(saveBar(page)).toContainText('No pending changes');
});
