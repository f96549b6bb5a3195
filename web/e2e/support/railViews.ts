// The rail's views below the chat, in the rail's order, as the browser tests open them, and the
// steps that move between them.
import { expect, type Page } from '@playwright/test';

export const RAIL_VIEWS = [
  'Skills',
  'Agents',
  'Mind',
  'Projects',
  'Build',
  'Dashboards',
  'Invoice Desk',
  'Flow',
  'Connectors',
  'Settings',
  'Developer',
  'Debug',
  'Profile',
  'Legal',
] as const;

/** The frame's rail of views. */
export const rail = (page: Page) => page.getByRole('navigation', { name: 'Main' });

/** Shows a view by its button on the rail. */
export function showView(page: Page, name: string): Promise<void> {
  return rail(page).getByRole('button', { name, exact: true }).click();
}

/** Goes to the view `name` on the rail and waits until the frame shows it. */
export async function leaveFor(page: Page, name: string): Promise<void> {
  await showView(page, name);
  await expect(page.locator('.app-shell')).toHaveAttribute('data-view', name.toLowerCase());
}
