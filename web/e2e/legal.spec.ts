import { type Page } from '@playwright/test';
import { HEALTHY_ENGINE, type StubEngine } from './support/stubEngine';
import { expect, test, type StartStubEngine } from './support/stubTest';

// The legal gate against the stub engine, the Legal view on the demo engine.

const UNACCEPTED = { providers: [], ui: { theme: 'paper-ink' } };

async function openUnaccepted(page: Page, stubEngine: StartStubEngine): Promise<StubEngine> {
  const stub = await stubEngine({
    ...HEALTHY_ENGINE,
    'GET /api/settings': { body: UNACCEPTED },
    'PUT /api/settings': { body: { ...UNACCEPTED, ui: { ...UNACCEPTED.ui, legalAcknowledgedAt: 'x' } } },
  });
  await page.goto('/');
  return stub;
}

const gate = (page: Page) => page.getByRole('dialog', { name: 'Terms of Use & Disclaimer' });

test('the gate waits for the login screen, stays on Escape and the scrim, and saves one acceptance', async ({
  page,
  stubEngine,
}) => {
  const stub = await openUnaccepted(page, stubEngine);
  const proceed = page.getByRole('button', { name: 'Continue without account' });
  await expect(proceed).toBeVisible();
  // The settings are loaded behind the login screen, but the gate is not drawn under it.
  await expect.poll(() => stub.requests().some((r) => r.target === '/api/settings')).toBe(true);
  await expect(gate(page)).toHaveCount(0);

  await proceed.click();
  await expect(gate(page)).toBeVisible();
  await expect(gate(page).getByRole('region', { name: 'Terms of Use' })).toContainText('1. Independence from SAP SE');
  await page.keyboard.press('Escape');
  await page.mouse.click(5, 5);
  await expect(gate(page)).toBeVisible();

  await gate(page).getByRole('button', { name: 'Read privacy policy & notices' }).click();
  await expect(page.locator('.app-shell')).toHaveAttribute('data-view', 'legal');
  await expect(gate(page)).toBeVisible();

  await gate(page).getByRole('button', { name: 'I have read and accept the terms' }).click();
  await expect(gate(page)).toHaveCount(0);
  await expect(page.getByRole('heading', { name: 'Legal', exact: true })).toBeVisible();
  await expect.poll(() => stub.bodies('PUT', '/api/settings').length).toBe(1);
  const saved = JSON.parse(stub.bodies('PUT', '/api/settings')[0]);
  expect(saved.ui.theme).toBe('paper-ink');
  expect(saved.ui.legalAcknowledgedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
});

test('the demo never shows the gate, and the Legal view reads all three documents', async ({ page }) => {
  await page.goto('/?demo');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Legal', exact: true }).click();
  await expect(gate(page)).toHaveCount(0);
  await expect(page.getByText('Effective 2026-08-17. Independent tool — not affiliated with SAP SE.')).toBeVisible();

  const tabs = page.getByRole('tablist', { name: 'Legal documents' });
  const terms = tabs.getByRole('tab', { name: 'Terms & Disclaimer' });
  await expect(terms).toHaveAttribute('aria-selected', 'true');
  const panel = page.getByRole('tabpanel');
  await expect(panel.getByRole('heading', { name: 'Terms of Use & Legal Disclaimer' })).toBeVisible();
  await expect(panel.getByRole('heading', { level: 2 })).toHaveCount(14);

  await terms.focus();
  await page.keyboard.press('ArrowRight');
  await expect(tabs.getByRole('tab', { name: 'Privacy' })).toBeFocused();
  await expect(panel.getByRole('heading', { name: 'Privacy Policy' })).toBeVisible();
  await expect(panel.getByRole('heading', { level: 2 })).toHaveCount(9);

  await page.keyboard.press('ArrowRight');
  await expect(tabs.getByRole('tab', { name: 'Third-party notices' })).toHaveAttribute('aria-selected', 'true');
  await expect(panel).toContainText('react 19');
  await expect(panel).toContainText('WebKitGTK (webkit2gtk-4.1) — LGPL-2.1-or-later AND BSD-2-Clause');
  await expect(panel).toContainText('(not part of this build: no hosted sign-in settings)');

  await page.keyboard.press('ArrowRight');
  await expect(terms).toHaveAttribute('aria-selected', 'true');
});
