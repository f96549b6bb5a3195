import { expect, test, type Page } from '@playwright/test';

// Connectors, OData, web search, the screenshot overlay and the theme, on the demo engine.

const shownPanel = (page: Page) => page.locator('.settings-panel:not([hidden])');
const saveBar = (page: Page) => page.locator('.settings-save-bar');

async function openSection(page: Page, label: string) {
  await page.goto('/?demo');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Settings', exact: true }).click();
  const sections = page.getByRole('navigation', { name: 'Settings sections' });
  await expect(sections).toBeVisible();
  await sections.getByRole('button', { name: new RegExp(`^${label}`) }).click();
}

function consoleOf(page: Page): string[] {
  const logged: string[] = [];
  page.on('console', (message) => logged.push(message.text()));
  return logged;
}

async function addConnector(page: Page, label: string) {
  const panel = shownPanel(page);
  await panel.getByRole('group', { name: 'Add a connector' }).getByLabel('Type').selectOption({ label });
  await panel.getByRole('button', { name: '+ Add connector' }).click();
  return panel.getByRole('group', { name: label });
}

test.describe('connector settings', () => {
  test('an A2A agent and an MCP server are added and saved with the token masked', async ({ page }) => {
    const logged = consoleOf(page);
    await openSection(page, 'Connectors');
    await expect(shownPanel(page).getByText('No connectors configured yet. Pick a type above and Add.')).toBeVisible();

    const agent = await addConnector(page, 'A2A — Agent2Agent');
    await expect(agent.getByLabel('Authentication method')).toHaveValue('bearer');
    await expect(agent.getByLabel('Header name')).toHaveCount(0);
    await agent.getByLabel('Authentication method').selectOption({ label: 'API key (header)' });
    await agent.getByLabel('Header name').fill('x-agent-key');
    await agent.getByLabel('Base URL').fill('https://agent.example.com');
    await agent.getByLabel(/^Token \/ API key/).fill('a2a-secret-typed-4711');

    const mcp = await addConnector(page, 'MCP — stdio');
    await expect(mcp.getByLabel('Base URL')).toHaveCount(0);
    const env = mcp.getByLabel('Env (KEY=VALUE per line)');
    await env.pressSequentially('API_HOST=local\nMODE=x=y');
    await expect(env).toHaveValue('API_HOST=local\nMODE=x=y');
    const args = mcp.getByLabel('Args (one per line)');
    await args.pressSequentially('-y\n\nserver');
    await expect(args).toHaveValue('-y\n\nserver');

    await saveBar(page).getByRole('button', { name: 'Save changes' }).click();
    await expect(saveBar(page)).toContainText('All changes saved');
    const token = agent.getByLabel(/^Token \/ API key/);
    await expect(token).toHaveAttribute('type', 'password');
    await expect(agent.getByText('(saved — re-type to replace)')).toBeVisible();
    await expect(agent.getByLabel('Header name')).toHaveValue('x-agent-key');
    await expect(env).toHaveValue('API_HOST=local\nMODE=x=y');
    await expect(args).toHaveValue('-y\nserver');
    expect(await page.content()).not.toContain('a2a-secret-typed');
    expect(logged.join('\n')).not.toContain('a2a-secret-typed');
  });

  test('a drive signs in on a page without access back', async ({ page, context }) => {
    await context.route('https://accounts.google.com/**', (route) =>
      route.fulfill({ contentType: 'text/html', body: '<title>consent</title>' }),
    );
    await openSection(page, 'Connectors');
    const drive = await addConnector(page, 'Google Drive');
    await expect(drive.getByLabel(/^Token/)).toHaveCount(0);
    const [consent] = await Promise.all([
      context.waitForEvent('page'),
      drive.getByRole('button', { name: 'Connect (sign in)' }).click(),
    ]);
    await consent.waitForLoadState();
    expect(consent.url()).toContain('/o/oauth2/v2/auth?client_id=demo');
    expect(await consent.evaluate(() => window.opener)).toBeNull();
    expect(context.pages()).toHaveLength(2);

    await drive.getByRole('button', { name: 'Pick folder' }).click();
    await expect(drive.getByLabel('Folder')).toHaveValue('');
    await expect(drive.getByRole('alert')).toHaveCount(0);
  });
});

test('the connectors view finds and normalises a demo ticket', async ({ page }) => {
  await page.goto('/?demo');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Connectors', exact: true }).click();
  const search = page.getByRole('searchbox', { name: 'Search connectors' });
  await expect(search).toBeVisible();
  await expect(page.getByText('4 / 4')).toBeVisible();

  await search.fill('mcp-std');
  await expect(page.getByText('1 / 4')).toBeVisible();
  await expect(page.getByRole('button', { name: /Custom MCP/ })).toBeVisible();
  await search.fill('nothing-like-this');
  await expect(page.getByText('No connectors match “nothing-like-this”.')).toBeVisible();
  await page.getByRole('button', { name: 'clear search' }).click();
  await expect(page.getByText('4 / 4')).toBeVisible();

  await page.getByRole('button', { name: /Fix login flow/ }).click();
  const ticket = page.getByRole('article', { name: 'Fix login flow' });
  await expect(ticket.getByRole('link', { name: /ZDEMO-1/ })).toHaveAttribute('rel', 'noopener noreferrer');
  await ticket.getByRole('button', { name: 'Normalize' }).click();
  const doc = page.getByRole('article', { name: 'Normalized document' });
  await expect(doc.getByRole('heading', { name: 'Normalized — Fix login flow' })).toBeVisible();
  await expect(doc.getByRole('heading')).toHaveText(['Normalized — Fix login flow', 'Title', 'Summary', 'Content']);

  await page.getByRole('button', { name: /Custom MCP/ }).click();
  await expect(page.getByRole('button', { name: /Greet someone by name/ })).toBeVisible();
  await expect(doc).toHaveCount(0);
});

test('an OData service is exposed at once', async ({ page }) => {
  await openSection(page, 'OData');
  const panel = shownPanel(page);
  await expect(panel.getByText('1 of 3 exposed as MCP resources')).toBeVisible();
  await panel.getByRole('checkbox', { name: 'Expose ZAPI_SALES_ORDER_SRV' }).check();
  await expect(panel.getByText('2 of 3 exposed as MCP resources')).toBeVisible();
  await expect(saveBar(page)).toContainText('No pending changes');
  await panel.getByRole('button', { name: 'Re-discover' }).click();
  await expect(panel.getByRole('checkbox', { name: 'Expose ZAPI_SALES_ORDER_SRV' })).toBeChecked();
});

test('a Tavily provider reads "key set" and its key never reaches the console', async ({ page }) => {
  const logged = consoleOf(page);
  await openSection(page, 'Web Search');
  const panel = shownPanel(page);
  await expect(panel.getByRole('group', { name: 'Screenshot overlay' })).toHaveCount(0);
  await panel.getByRole('switch', { name: /^Enable web search/ }).check();
  await panel.getByLabel('Search provider type').selectOption({ label: 'Tavily (API key)' });
  const add = panel.getByRole('button', { name: 'Add provider' });
  await expect(add).toBeDisabled();
  await panel.getByLabel('Search base URL').fill('https://api.tavily.example');
  await panel.getByLabel(/^Tavily API key/).fill('tvly-typed-key-0815');
  await add.click();
  await expect(panel.getByText('tavily · https://api.tavily.example · key set')).toBeVisible();
  await expect(panel.getByRole('radio', { name: 'active' })).toBeChecked();
  await expect(panel.getByLabel('Search base URL')).toHaveValue('');
  await saveBar(page).getByRole('button', { name: 'Save changes' }).click();
  await expect(saveBar(page)).toContainText('All changes saved');
  await expect(panel.getByText('tavily · https://api.tavily.example · key set')).toBeVisible();
  expect(await page.content()).not.toContain('tvly-typed-key');
  expect(logged.join('\n')).not.toContain('tvly-typed-key');
});

test('the overlay switch talks to the shell', async ({ page }) => {
  await page.addInitScript(() => {
    const calls: unknown[] = [];
    (window as unknown as Record<string, unknown>).__ORVIA_SHELL_CALLS__ = calls;
    (window as unknown as Record<string, unknown>).__ORVIA_SHELL__ = {
      invoke: async (command: string, args?: unknown) => {
        calls.push([command, args]);
        return command === 'get_overlay_enabled' ? false : null;
      },
      listen: async () => () => {},
    };
  });
  await openSection(page, 'Web Search');
  const toggle = shownPanel(page).getByRole('switch', { name: /^Enable the screenshot overlay/ });
  await expect(toggle).not.toBeChecked();
  await toggle.check();
  await expect(toggle).toBeChecked();
  const calls = await page.evaluate(() => (window as unknown as Record<string, unknown>).__ORVIA_SHELL_CALLS__);
  expect(calls).toContainEqual(['set_overlay_enabled', { enabled: true }]);
  await expect(saveBar(page)).toContainText('No pending changes');
});

test('a theme previews at once and reverts unless saved', async ({ page }) => {
  await openSection(page, 'Appearance');
  const html = page.locator('html');
  const saved = await html.getAttribute('data-theme');
  await shownPanel(page).getByLabel('Theme').selectOption('carbon');
  await expect(html).toHaveAttribute('data-theme', 'carbon');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Connectors', exact: true }).click();
  await expect(html).toHaveAttribute('data-theme', saved ?? '');
  expect(await page.evaluate(() => localStorage.getItem('orvia.theme'))).toBe(saved);

  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Settings', exact: true }).click();
  await page
    .getByRole('navigation', { name: 'Settings sections' })
    .getByRole('button', { name: /^Appearance/ })
    .click();
  await shownPanel(page).getByLabel('Theme').selectOption('carbon');
  await saveBar(page).getByRole('button', { name: 'Save changes' }).click();
  await expect(saveBar(page)).toContainText('All changes saved');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Connectors', exact: true }).click();
  await expect(html).toHaveAttribute('data-theme', 'carbon');
});
