import { expect, test, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// Build-mode projects on the demo engine: the Projects view, and the chat's Build pane.

failOnPageErrors();

async function openProjects(page: Page) {
  await page.goto('/?demo');
  const rail = page.getByRole('navigation', { name: 'Main' });
  await expect(rail).toBeVisible();
  await rail.getByRole('button', { name: 'Projects', exact: true }).click();
}

test('Projects lists both demo projects, starts a brief and saves the project document', async ({ page }) => {
  await openProjects(page);
  await expect(page.getByRole('heading', { name: 'Projects' })).toBeVisible();
  await expect(page.getByRole('button', { name: /Clean Core RFC/ })).toBeVisible();
  await page.getByRole('button', { name: /Demo Spec/ }).click();

  await page.getByRole('button', { name: 'Start Brief' }).click();
  const strip = page.getByRole('list', { name: 'Brief phases' });
  await expect(strip.locator('[aria-current="step"]')).toHaveText(/Discovery/);

  const spec = page.getByRole('region', { name: 'Specification' });
  await expect(spec.getByRole('heading', { name: 'Demo Spec' })).toBeVisible();
  await spec.getByRole('button', { name: 'Edit' }).click();
  await spec.getByRole('textbox', { name: 'specification editor' }).fill('# Approval flow\n\nClerks approve.');
  await spec.getByRole('button', { name: 'Save' }).click();
  await expect(spec.getByRole('status')).toHaveText('Saved');
  await expect(spec.getByRole('heading', { name: 'Approval flow' })).toBeVisible();

  // Refresh reads both panels again; the started brief stays.
  const bar = page.getByRole('navigation', { name: 'Demo Spec' });
  await bar.getByRole('button', { name: 'Refresh' }).click();
  await expect(strip).toBeVisible();
  await bar.getByRole('button', { name: 'Projects' }).click();
  await expect(page.getByRole('button', { name: /Demo Spec/ })).toBeVisible();
});

test('the chat’s Build pane picks a project, shows its brief and spec, and goes back to the list', async ({ page }) => {
  await page.goto('/?demo');
  await page.getByTitle('Build mode — spec-driven development').click();
  const pane = page.getByRole('complementary', { name: 'Build' });
  await expect(pane.getByRole('heading', { name: 'Build mode' })).toBeVisible();
  await pane.getByRole('button', { name: /Clean Core RFC/ }).click();

  await pane.getByRole('button', { name: 'Start Brief' }).click();
  await expect(pane.getByRole('list', { name: 'Brief phases' })).toBeVisible();
  await expect(pane.getByRole('heading', { name: 'Demo Spec' })).toBeVisible();

  // A build-mode turn opens the brief's first questions; the panels read again after it.
  const composer = page.getByRole('textbox', { name: 'Message the assistant' });
  await composer.fill('Approve purchase orders');
  await composer.press('Enter');
  await expect(
    page.getByText('I’ve opened two questions for you:').or(page.getByText("I've opened two questions for you:")),
  ).toBeVisible();

  await pane.getByRole('button', { name: 'Back to project list' }).click();
  await expect(pane.getByRole('button', { name: /Demo Spec/ })).toBeVisible();
});
