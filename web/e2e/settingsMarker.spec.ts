import { failOnPageErrors } from './support/pageErrors';
import { HEALTHY_ENGINE, type StubRoutes } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// The "!" on the Settings rail item: a loaded document without a provider, or one that could not
// be read, each with its own title; a failed read never passes for a missing provider.

failOnPageErrors();

const MARKERS: Record<string, { settings: StubRoutes[string]; title: string | null }> = {
  'a document with no provider': { settings: HEALTHY_ENGINE['/api/settings'], title: 'LLM provider not configured' },
  'a refused document': {
    settings: { status: 503, body: { error: 'engine busy' } },
    title: 'Settings could not be loaded.',
  },
  'a document of the wrong shape': { settings: { body: 42 }, title: 'Settings could not be loaded.' },
  'a document with a provider': {
    settings: {
      body: {
        providers: [{ id: 'p1', name: 'Main', baseUrl: 'https://llm.example/v1', model: 'm', apiKey: '••••' }],
        activeProviderId: 'p1',
        ui: { legalAcknowledgedAt: '2026-01-01T00:00:00.000Z' },
      },
    },
    title: null,
  },
};

for (const [what, { settings, title }] of Object.entries(MARKERS)) {
  test(`marks Settings for ${what}`, async ({ page, stubEngine }) => {
    await stubEngine({ ...HEALTHY_ENGINE, '/api/settings': settings });
    await page.goto('/');
    await page.getByRole('button', { name: 'Continue without account' }).click();
    const item = page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Settings', exact: true });
    await expect(item).toBeVisible();
    const marker = item.locator('.nav-item-marker');
    if (title === null) {
      // The composer knows the provider once the document is read.
      await expect(page.getByPlaceholder('Ask anything about this SAP system…')).toBeVisible();
      await expect(marker).toHaveCount(0);
    } else {
      await expect(marker).toHaveAttribute('title', title);
      await expect(marker).toHaveText('!');
    }
  });
}
