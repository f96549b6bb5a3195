import { expect, test, type Locator, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// The flow editor on the demo engine: a new draft on the canvas, edited as a user would.

failOnPageErrors({ consoleErrors: true });

const nodeCard = (page: Page, label: string) => page.getByRole('group', { name: label, exact: true });
const canvasNode = (page: Page, id: string) => page.locator(`.react-flow__node[data-id="${id}"]`);
const insertButtons = (page: Page) => page.getByRole('button', { name: 'Insert node between' });

async function openDraft(page: Page) {
  await page.goto('/?demo');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Flow', exact: true }).click();
  await page.getByRole('button', { name: '+ New Flow' }).click();
  await expect(page.getByRole('region', { name: 'Flow canvas surface' })).toBeVisible();
  await expect(nodeCard(page, 'Schedule Trigger t')).toBeVisible();
}

async function menuOn(page: Page, id: string, item: string) {
  await canvasNode(page, id).click({ button: 'right' });
  await page.getByRole('menu', { name: 'Node actions' }).getByRole('menuitem', { name: item }).click();
}

async function dragBetween(page: Page, from: Locator, to: { x: number; y: number }) {
  const box = await from.boundingBox();
  if (!box) throw new Error('no handle box');
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move((box.x + to.x) / 2, (box.y + to.y) / 2, { steps: 5 });
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await page.mouse.up();
}

async function centre(locator: Locator) {
  const box = await locator.boundingBox();
  if (!box) throw new Error('no box');
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

test('the canvas code loads only when a draft first shows it', async ({ page }) => {
  // Bodies are read as they come; each check waits for every body of the scripts loaded so far.
  const scripts: Promise<string>[] = [];
  page.on('response', (response) => {
    if (response.url().endsWith('.js')) scripts.push(response.text());
  });
  const canvasLoaded = async () => (await Promise.all(scripts)).some((text) => text.includes('react-flow__pane'));
  await page.goto('/?demo');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Flow', exact: true }).click();
  await expect(page.getByRole('button', { name: '+ New Flow' })).toBeVisible();
  expect(await canvasLoaded()).toBe(false);
  await page.getByRole('button', { name: '+ New Flow' }).click();
  await expect(nodeCard(page, 'AI a')).toBeVisible();
  expect(await canvasLoaded()).toBe(true);
});

test.describe('on a new draft', () => {
  test.beforeEach(async ({ page }) => {
    await openDraft(page);
  });

  test('a new flow opens as the valid starter chain', async ({ page }) => {
    await expect(page.getByRole('heading', { name: 'New Flow' })).toBeVisible();
    await expect(page.getByText(/^flow-[0-9a-f]{6} · v1 · paused$/)).toBeVisible();
    await expect(
      page.getByRole('tablist', { name: 'Flow editor' }).getByRole('tab', { name: 'Canvas' }),
    ).toHaveAttribute('aria-selected', 'true');
    await expect(nodeCard(page, 'AI a')).toContainText('(no prompt)');
    await expect(nodeCard(page, 'Visualization v')).toContainText('→ ChatEmail · Webhook soon');
    await expect(nodeCard(page, 'Schedule Trigger t')).toContainText('0 9 * * *');
    await expect(page.locator('[data-invalid="true"]')).toHaveCount(0);
    await expect(page.getByRole('alert', { name: 'Flow validation errors' })).toHaveCount(0);
    await expect(insertButtons(page)).toHaveCount(2);
    await expect(page.getByRole('img', { name: 'Flow minimap' }).or(page.getByLabel('Flow minimap'))).toHaveCount(1);
  });

  test('adding after a node fans out and marks the nodes that break the chain', async ({ page }) => {
    await page.getByRole('button', { name: 'Add node after a' }).click();
    const picker = page.getByRole('dialog', { name: 'Add node after a' });
    await expect(picker.getByRole('list', { name: 'Node types' }).getByRole('button')).toHaveText(['AI', 'Landscape']);
    await picker.getByRole('button', { name: 'Landscape' }).click();
    await expect(picker).toHaveCount(0);
    await expect(nodeCard(page, 'Landscape landscape-1')).toHaveAttribute('data-invalid', 'true');
    await expect(nodeCard(page, 'AI a')).toContainText('⚠ 1 issue');
    await expect(nodeCard(page, 'Landscape landscape-1')).toContainText('⚠ 1 issue');
    await expect(nodeCard(page, 'AI a')).toHaveAttribute('data-selected', 'false');

    await canvasNode(page, 'a').dblclick();
    const details = page.getByRole('dialog', { name: 'AI a details' });
    await expect(details.getByRole('alert')).toContainText(
      'processing node must have in-degree <=1 and out-degree <=1',
    );
    await details.getByRole('button', { name: 'Close a details' }).click();
    await expect(details).toHaveCount(0);
  });

  test('duplicate, disable, enable and delete from the node menu', async ({ page }) => {
    await menuOn(page, 'a', 'Duplicate');
    await expect(nodeCard(page, 'AI ai-1')).toBeVisible();
    await menuOn(page, 'ai-1', 'Disable');
    await expect(nodeCard(page, 'AI ai-1')).toHaveAttribute('data-disabled', 'true');
    await canvasNode(page, 'ai-1').click({ button: 'right' });
    const menu = page.getByRole('menu', { name: 'Node actions' });
    await expect(menu.getByRole('menuitem', { name: 'Edit' })).toBeFocused();
    await expect(menu.getByRole('menuitem')).toHaveText(['Edit', 'Duplicate', 'Enable', 'Delete']);
    await page.keyboard.press('Escape');
    await expect(menu).toHaveCount(0);
    await menuOn(page, 'ai-1', 'Delete');
    await expect(nodeCard(page, 'AI ai-1')).toHaveCount(0);
    // The last ai node stays.
    await menuOn(page, 'a', 'Delete');
    await expect(nodeCard(page, 'AI a')).toBeVisible();
  });

  test('the delete key leaves the trigger, the visualization and the last ai node with their edges', async ({
    page,
  }) => {
    for (const id of ['t', 'a', 'v']) {
      await canvasNode(page, id).click();
      await expect(canvasNode(page, id).getByRole('group')).toHaveAttribute('data-selected', 'true');
      await page.keyboard.press('Delete');
      await page.keyboard.press('Backspace');
      await expect(canvasNode(page, id)).toBeVisible();
      await expect(insertButtons(page)).toHaveCount(2);
    }
    await expect(page.locator('[data-invalid="true"]')).toHaveCount(0);
  });

  test('insert between two nodes by searching the picker', async ({ page }) => {
    await insertButtons(page).first().click();
    const picker = page.getByRole('dialog', { name: 'Insert between t and a' });
    await expect(picker.getByRole('searchbox', { name: 'Search nodes' })).toBeFocused();
    await page.keyboard.type('land');
    await page.keyboard.press('Enter');
    await expect(nodeCard(page, 'Landscape landscape-1')).toBeVisible();
    await expect(insertButtons(page)).toHaveCount(3);
    // The new node sits at the midpoint, over both neighbours.
    await expect(nodeCard(page, 'Schedule Trigger t')).toContainText('⚠ 1 issue');
    await expect(nodeCard(page, 'Schedule Trigger t')).toHaveAttribute('data-invalid', 'true');
  });

  test('a long prompt is typed with the focus kept and shown cut on the node', async ({ page }) => {
    const prompt = 'Summarise the failed background jobs of the night for the team';
    expect(prompt.length).toBeGreaterThanOrEqual(60);
    await canvasNode(page, 'a').dblclick();
    const field = page.getByRole('dialog', { name: 'AI a details' }).getByRole('textbox', { name: 'Prompt objective' });
    await field.click();
    await page.keyboard.type(prompt.slice(0, 60));
    await expect(field).toBeFocused();
    await expect(field).toHaveValue(prompt.slice(0, 60));
    await page.keyboard.press('Escape');
    await expect(nodeCard(page, 'AI a')).toContainText(`${prompt.slice(0, 47)}…`);
  });

  test('connections snap only where allowed, and one dropped on empty canvas opens the picker', async ({ page }) => {
    const surface = await page.getByRole('region', { name: 'Flow canvas surface' }).boundingBox();
    if (!surface) throw new Error('no surface');
    await page.mouse.click(surface.x + 60, surface.y + surface.height - 90, { button: 'right' });
    await page.getByRole('menu', { name: 'Canvas actions' }).getByRole('menuitem', { name: 'Add node here' }).click();
    const picker = page.getByRole('dialog', { name: 'Add node' });
    await expect(picker.getByRole('list', { name: 'Node types' }).getByRole('button')).toHaveText(['AI', 'Landscape']);
    await picker.getByRole('button', { name: 'AI' }).click();
    await expect(nodeCard(page, 'AI ai-1')).toContainText('⚠ 1 issue');

    // Out of the visualization or into the trigger: nothing.
    const aiOut = canvasNode(page, 'ai-1').locator('.react-flow__handle.source');
    await dragBetween(
      page,
      canvasNode(page, 'v').locator('.react-flow__handle.target'),
      await centre(canvasNode(page, 't')),
    );
    await expect(insertButtons(page)).toHaveCount(2);

    // Into the visualization: allowed, the fan-in marked.
    await dragBetween(page, aiOut, await centre(canvasNode(page, 'v').locator('.react-flow__handle.target')));
    await expect(insertButtons(page)).toHaveCount(3);
    await expect(nodeCard(page, 'Visualization v')).toContainText('⚠ 1 issue');

    // Dropped on empty canvas: the picker for a node after the one the drag began at.
    await dragBetween(page, aiOut, { x: surface.x + surface.width - 60, y: surface.y + surface.height - 40 });
    await expect(page.getByRole('dialog', { name: 'Add node after ai-1' })).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(insertButtons(page)).toHaveCount(3);
  });

  test('a moved node keeps its place through later edits', async ({ page }) => {
    const before = await centre(canvasNode(page, 'v'));
    await page.mouse.move(before.x, before.y);
    await page.mouse.down();
    await page.mouse.move(before.x + 30, before.y + 80, { steps: 8 });
    await page.mouse.up();
    const moved = await centre(canvasNode(page, 'v'));
    expect(moved.y).toBeGreaterThan(before.y + 40);
    await menuOn(page, 'a', 'Duplicate');
    await expect(nodeCard(page, 'AI ai-1')).toBeVisible();
    const after = await centre(canvasNode(page, 'v'));
    expect(Math.abs(after.y - moved.y)).toBeLessThan(2);
    await page.getByRole('button', { name: 'Auto-layout' }).click();
    expect(Math.abs((await centre(canvasNode(page, 'v'))).y - moved.y)).toBeLessThan(2);
  });

  test('by keyboard alone: duplicate from the menu, then edit settings that stay with the draft', async ({ page }) => {
    await canvasNode(page, 'a').focus();
    await page.keyboard.press('Shift+F10');
    await expect(page.getByRole('menuitem', { name: 'Edit' })).toBeFocused();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await expect(nodeCard(page, 'AI ai-1')).toBeVisible();

    await canvasNode(page, 'a').focus();
    await page.keyboard.press('Shift+F10');
    await page.keyboard.press('Enter');
    const details = page.getByRole('dialog', { name: 'AI a details' });
    await expect(details.getByRole('button', { name: 'Close a details' })).toBeFocused();
    await details.getByRole('textbox', { name: 'Prompt objective' }).focus();
    await page.keyboard.type('Brief the team');
    const skills = details.getByRole('group', { name: 'Skills' });
    await skills.getByRole('checkbox').first().focus();
    await page.keyboard.press('Space');
    await expect(skills.getByText('1 selected')).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(details).toHaveCount(0);
    await expect(nodeCard(page, 'AI a')).toContainText('Brief the team');

    await canvasNode(page, 'a').dblclick();
    await expect(details.getByRole('textbox', { name: 'Prompt objective' })).toHaveValue('Brief the team');
    await expect(details.getByRole('group', { name: 'Skills' }).getByRole('checkbox').first()).toBeChecked();
    // The copy made before the edit keeps its own, empty prompt.
    await page.keyboard.press('Escape');
    await expect(nodeCard(page, 'AI ai-1')).toContainText('(no prompt)');
  });

  test('the visualization embeds a saved dashboard of the demo', async ({ page }) => {
    await canvasNode(page, 'v').dblclick();
    const details = page.getByRole('dialog', { name: 'Visualization v details' });
    await expect(details.getByRole('textbox', { name: 'Theme' })).toHaveValue('orvia-light');
    await details.getByRole('combobox', { name: 'Mode' }).selectOption('embed');
    await expect(details.getByRole('textbox', { name: 'Theme' })).toHaveCount(0);
    const dashboard = details.getByRole('combobox', { name: 'Dashboard' });
    await expect(dashboard.locator('option')).toHaveText([
      '(select a dashboard)',
      'Sales Overview',
      'Access Risk Summary',
    ]);
    await dashboard.selectOption('Sales Overview');
    await page.keyboard.press('Escape');
    await expect(nodeCard(page, 'Visualization v')).toContainText('embed');
  });

  test('a selected edge goes with the delete key, and the chain break is marked', async ({ page }) => {
    const edge = page.locator('.react-flow__edge').filter({ has: page.locator('[id="a->v"]') });
    // Near its source end: the middle holds the edge's "+".
    const box = await edge.locator('.react-flow__edge-interaction').boundingBox();
    if (!box) throw new Error('no edge box');
    await page.mouse.click(box.x + box.width * 0.2, box.y + box.height / 2);
    await expect(edge).toHaveClass(/selected/);
    await page.keyboard.press('Delete');
    await expect(insertButtons(page)).toHaveCount(1);
    await expect(nodeCard(page, 'Visualization v')).toContainText('⚠ 1 issue');
    await expect(canvasNode(page, 'a')).toBeVisible();
  });

  test('another new flow starts afresh, without the marks of the last draft', async ({ page }) => {
    const meta = page.getByText(/^flow-[0-9a-f]{6} · v1 · paused$/);
    const firstID = await meta.textContent();
    await menuOn(page, 'a', 'Disable');
    await menuOn(page, 'a', 'Duplicate');
    await page.getByRole('button', { name: '+ New Flow' }).click();
    await expect(meta).not.toHaveText(firstID ?? '');
    await expect(nodeCard(page, 'AI a')).toHaveAttribute('data-disabled', 'false');
    await expect(nodeCard(page, 'AI ai-1')).toHaveCount(0);
  });
});
