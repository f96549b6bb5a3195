import { readdirSync, readFileSync } from 'node:fs';
import { type Page } from '@playwright/test';
import { HEALTHY_ENGINE } from './support/stubEngine';
import { expect, test, type StartStubEngine } from './support/stubTest';

// The login screen against the stub engine, the Profile view on the demo engine and the stub.

async function openAgainst(page: Page, stubEngine: StartStubEngine, capabilities: unknown) {
  await stubEngine({ ...HEALTHY_ENGINE, '/api/capabilities': { body: capabilities } });
  await page.goto('/');
}

const login = (page: Page) => page.getByRole('dialog', { name: 'orvia' });
const openProfile = (page: Page) =>
  page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Profile', exact: true }).click();

test('Local Mode continues into the interface, whose Profile says accounts are unavailable', async ({
  page,
  stubEngine,
}) => {
  await openAgainst(page, stubEngine, { firebase: { enabled: false } });
  await expect(login(page).getByText('Autonomous SAP agents, controlled by design.')).toBeVisible();
  await expect(login(page).getByText('Local Mode')).toBeVisible();
  await expect(
    login(page).getByText('Sign-in is unavailable in this build. You can use orvia locally without an account.'),
  ).toBeVisible();
  await expect(login(page).getByRole('button', { name: 'Continue with Google' })).toHaveCount(0);
  // The one control holds the focus: Tab never reaches the frame underneath.
  const proceed = login(page).getByRole('button', { name: 'Continue without account' });
  await expect(proceed).toBeFocused();
  await page.keyboard.press('Tab');
  await page.keyboard.press('Shift+Tab');
  await expect(proceed).toBeFocused();
  await proceed.click();
  await expect(login(page)).toHaveCount(0);
  await openProfile(page);
  await expect(page.getByRole('heading', { name: 'Account features are unavailable in this build' })).toBeVisible();
});

test('an engine reporting sign-in without the build settings shows the controls, and continuing still works', async ({
  page,
  stubEngine,
}) => {
  await openAgainst(page, stubEngine, { firebase: { enabled: true } });
  const card = login(page);
  await expect(card.getByRole('button', { name: 'Continue with Google' })).toBeVisible();
  await card.getByLabel('Email').fill('ada@example.com');
  await card.getByLabel('Password').fill('secret1');
  await card.getByRole('button', { name: 'Sign in' }).click();
  // The actions do nothing without a sign-in service: still on the card, no error.
  await expect(card.getByRole('alert')).toHaveText('');
  await card.getByRole('button', { name: 'Continue without account' }).click();
  await expect(card).toHaveCount(0);
  await openProfile(page);
  await expect(page.getByRole('heading', { name: 'Sign in with Google to use Quarn' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Sign in with Google' })).toBeVisible();
});

test('the demo starts past the login screen and its Profile has no account features', async ({ page }) => {
  await page.goto('/?demo');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  await expect(login(page)).toHaveCount(0);
  await openProfile(page);
  await expect(page.getByRole('heading', { name: 'Profile', exact: true })).toBeVisible();
  await expect(page.getByRole('heading', { name: 'Account features are unavailable in this build' })).toBeVisible();
});

test('a build without the sign-in settings carries no sign-in library', () => {
  const assets = new URL('../dist/assets/', import.meta.url);
  const scripts = readdirSync(assets).filter((name) => name.endsWith('.js'));
  expect(scripts.length).toBeGreaterThan(0);
  // The sign-in library's own endpoint appears in every build of it.
  const carrying = scripts.filter((name) => readFileSync(new URL(name, assets), 'utf8').includes('identitytoolkit'));
  expect(carrying).toEqual([]);
});
