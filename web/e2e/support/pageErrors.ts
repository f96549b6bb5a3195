import { expect, test, type Page } from '@playwright/test';

/** Console errors and uncaught exceptions of the page, gathered from the first script on. */
export function watchErrors(page: Page): string[] {
  const errors: string[] = [];
  page.on('pageerror', (err) => errors.push(err.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  return errors;
}

/**
 * Fails every test of the file in which the page threw an uncaught exception (and, with
 * `consoleErrors`, logged a console error). Call it at the top of the file, before its own hooks.
 */
export function failOnPageErrors({ consoleErrors = false } = {}): void {
  let errors: string[] = [];
  test.beforeEach(({ page }) => {
    errors = consoleErrors ? watchErrors(page) : [];
    if (!consoleErrors) page.on('pageerror', (err) => errors.push(err.message));
  });
  test.afterEach(() => {
    expect(errors).toEqual([]);
  });
}
