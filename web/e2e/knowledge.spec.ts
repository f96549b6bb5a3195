import { type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';
import { HEALTHY_ENGINE } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// The knowledge base's showcase twin and the document library in the Mind view, on the demo engine.

failOnPageErrors();

type MindTab = 'Objects' | 'Customizing' | 'Docs' | 'Library';

async function openMindTab(page: Page, name: MindTab, query = '?demo') {
  await page.goto(`/${query}`);
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Mind' }).click();
  const tabs = page.getByRole('tablist', { name: 'Mind sections' });
  await tabs.getByRole('tab', { name, exact: true }).click();
}

async function openKnowledge(page: Page, name: Exclude<MindTab, 'Library'>) {
  await openMindTab(page, name);
  await expect(page.getByText('twin ready')).toBeVisible();
}

test('the twin lists seven objects; one shows its provenance and three dependents', async ({ page }) => {
  await openKnowledge(page, 'Objects');
  const objects = page.getByRole('list', { name: 'Objects' });
  await expect(objects.getByRole('listitem')).toHaveCount(7);
  await expect(page.getByText('Objects: 7')).toBeVisible();

  await page.getByLabel('object type filter').selectOption('CLAS');
  await expect(objects.getByRole('listitem')).toHaveCount(4);
  await page.getByLabel('search objects').fill('zcl_sd');
  await expect(objects.getByRole('listitem')).toHaveCount(2);
  await page.getByLabel('search objects').fill('nothing-like-this');
  await expect(page.getByText('No objects match.')).toBeVisible();
  await page.getByLabel('search objects').fill('');
  await page.getByLabel('object type filter').selectOption('all');

  await expect(page.getByText('Select an object to see its detail and where-used.')).toBeVisible();
  await objects.getByRole('button', { name: /ZCL_SD_PRICING/ }).click();
  const detail = page.getByRole('region', { name: 'Object detail' });
  await expect(detail.getByRole('heading', { name: 'ZCL_SD_PRICING' })).toBeVisible();
  await expect(detail).toContainText('Package$ZDEMO');
  await expect(detail).toContainText('SourceTADIR');
  await expect(detail).toContainText('Tracerun-demo');
  await expect(detail.getByRole('list', { name: 'Where used' }).getByRole('listitem')).toHaveText([
    'CLAS ZCL_SD_ORDER',
    'CLAS ZCL_MM_PURCHASE',
    'CLAS ZCL_FI_RECON',
  ]);
});

test('customizing shows four nodes and the docs tab six documents, read as plain text', async ({ page }) => {
  await openKnowledge(page, 'Customizing');
  const nodes = page.getByRole('list', { name: 'Customizing' }).getByRole('listitem');
  await expect(nodes).toHaveCount(4);
  await expect(nodes.first()).toContainText('TVARVC');
  await expect(nodes.first()).toContainText('BUKRS_ACTIVE');

  await page.getByRole('tablist', { name: 'Mind sections' }).getByRole('tab', { name: 'Docs' }).click();
  const docs = page.getByRole('list', { name: 'Documents' });
  await expect(docs.getByRole('listitem')).toHaveCount(6);
  await expect(page.getByText('Select a document to read it.')).toBeVisible();
  await docs.getByRole('button', { name: /module-handbook-sd\.md/ }).click();
  const body = page.getByRole('region', { name: 'Document', exact: true }).locator('pre');
  await expect(body).toHaveText('# module-handbook-sd.md\n\nDemo documentation rendered from the $ZDEMO Mind.');
  await expect(page.getByRole('region', { name: 'Document', exact: true }).getByRole('heading')).toHaveCount(0);
});

test('a sync over two chosen systems shows one chip per system', async ({ page }) => {
  await openKnowledge(page, 'Objects');
  const controls = page.getByRole('group', { name: 'sync controls' });
  await controls.getByRole('button', { name: /^Attach SAP systems/ }).click();
  const picker = page.getByRole('dialog', { name: 'Attach SAP systems' });
  await picker.getByRole('checkbox', { name: /^DEV/ }).check();
  await picker.getByRole('checkbox', { name: /^QA/ }).check();
  await picker.getByRole('button', { name: 'Done' }).click();
  await controls.getByLabel('Package scope').fill('Z*');
  await controls.getByRole('button', { name: 'Sync from system' }).click();
  const systems = page.getByRole('list', { name: 'Synced systems' });
  await expect(systems.getByRole('listitem')).toContainText(['sys-dev (100) · 7 obj', 'sys-qa (100) · 7 obj']);
  await expect(page.getByText(/^last run run-seed/)).toBeVisible();
});

test('the library lists two documents, searches, deletes through a confirmation and uploads', async ({ page }) => {
  await openMindTab(page, 'Library');
  const library = page.getByRole('region', { name: 'Document library' });
  const documents = library.getByRole('list', { name: 'Documents' });
  await expect(documents.getByRole('listitem')).toHaveCount(2);
  await expect(documents.getByRole('listitem').first()).toContainText('3 chunks · ready');

  const search = library.getByLabel('Search library');
  await search.fill('pricing');
  await search.press('Enter');
  const results = library.getByRole('region', { name: 'Search results' });
  await expect(results).toContainText('glossary.md — …pricing…');
  await search.fill('   ');
  await search.press('Enter');
  await expect(results).toHaveCount(0);

  await documents.getByRole('button', { name: 'Delete architecture-review.pdf' }).click();
  const confirm = page.getByRole('dialog', { name: 'Delete this document?' });
  await expect(confirm.getByRole('button', { name: 'Cancel' })).toBeFocused();
  await confirm.getByRole('button', { name: 'Delete' }).click();
  await expect(confirm).toHaveCount(0);

  const input = library.getByLabel('Choose file to upload');
  await input.setInputFiles({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('notes') });
  await expect(input).toHaveValue('');
  await expect(library.getByRole('alert')).toHaveCount(0);
});

// The demo engine's library keeps no deletions, so this one runs on the stub engine, whose
// library the test holds.
test('a deleted document hands the focus to the next row, the last one to the library', async ({
  page,
  stubEngine,
}) => {
  const doc = (id: string) => ({
    id,
    name: `${id}.md`,
    kind: 'text',
    bytes: 1,
    sha256: id,
    chunks: 1,
    status: 'ready',
    ingestedAt: 0,
  });
  let library = [doc('alpha'), doc('beta')];
  await page.route(/\/api\/doclib$/, (route) => route.fulfill({ json: library }));
  await page.route(/\/api\/doclib\/item\//, (route) => {
    const id = decodeURIComponent(route.request().url().split('/').pop() ?? '');
    library = library.filter((entry) => entry.id !== id);
    return route.fulfill({ status: 204 });
  });
  await stubEngine(HEALTHY_ENGINE);
  await page.goto('/');
  await page.getByRole('button', { name: 'Continue without account' }).click();
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Mind' }).click();
  await page.getByRole('tablist', { name: 'Mind sections' }).getByRole('tab', { name: 'Library', exact: true }).click();

  const libraryRegion = page.getByRole('region', { name: 'Document library' });
  const documents = libraryRegion.getByRole('list', { name: 'Documents' });
  const confirm = page.getByRole('dialog', { name: 'Delete this document?' });
  await documents.getByRole('button', { name: 'Delete alpha.md' }).click();
  await confirm.getByRole('button', { name: 'Delete' }).click();
  await expect(documents.getByRole('listitem')).toHaveCount(1);
  await expect(documents.getByRole('button', { name: 'Delete beta.md' })).toBeFocused();

  await documents.getByRole('button', { name: 'Delete beta.md' }).click();
  await confirm.getByRole('button', { name: 'Delete' }).click();
  await expect(libraryRegion.getByText('No documents yet')).toBeVisible();
  await expect(libraryRegion).toBeFocused();
});

test('without an SAP system the knowledge base points to Settings', async ({ page }) => {
  await openMindTab(page, 'Objects', '?demo&sap=empty');
  const controls = page.getByRole('group', { name: 'sync controls' });
  await expect(controls).toContainText('SAP system: not configured');
  await expect(page.getByText('No SAP connection configured.')).toBeVisible();
  await page.getByRole('button', { name: 'Open Settings →' }).click();
  await expect(page.getByRole('navigation', { name: 'Settings sections' })).toBeVisible();
});
