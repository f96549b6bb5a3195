import { expect, test, type Page } from '@playwright/test';
import type { GraphNodeStatus } from '../src/api';
import { roleColor, statusColor } from '../src/graphRun/model/graphLook';
import { failOnPageErrors } from './support/pageErrors';

// An agent-graph run's workers keep their role colour on the left edge through every status.

failOnPageErrors();

const rgb = (hex: string) => {
  const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
  return `rgb(${r}, ${g}, ${b})`;
};

/** The borders of the strip's chip and the canvas's node of one worker. */
const borders = (page: Page, role: string) =>
  page.evaluate((role) => {
    const look = (el: Element | undefined) => {
      if (!el) return null;
      const style = getComputedStyle(el);
      return {
        left: `${style.borderLeftWidth} ${style.borderLeftColor}`,
        top: `${style.borderTopWidth} ${style.borderTopColor}`,
      };
    };
    const chip = Array.from(document.querySelectorAll('.graph-worker')).find((el) => el.textContent?.startsWith(role));
    const node = Array.from(document.querySelectorAll('.graph-node')).find((el) => el.textContent?.startsWith(role));
    return { chip: look(chip), node: look(node) };
  }, role);

const expected = (role: string, status: GraphNodeStatus) => ({
  chip: { left: `4px ${rgb(roleColor(role))}`, top: `2px ${rgb(statusColor(status))}` },
  node: { left: `5px ${rgb(roleColor(role))}`, top: `2px ${rgb(statusColor(status))}` },
});

test('workers going pending → running → succeeded keep the role colour on the left', async ({ page }) => {
  await page.goto('/graph-test.html');
  await expect(page.locator('.react-flow__node')).toHaveCount(2);
  await expect.poll(() => borders(page, 'writer')).toEqual(expected('writer', 'pending'));
  for (const [kind, status] of [
    ['node.started', 'running'],
    ['node.succeeded', 'succeeded'],
  ] as const) {
    await page.evaluate((kind) => window.__orviaGraphTick?.('w1', kind), kind);
    await expect.poll(() => borders(page, 'writer')).toEqual(expected('writer', status));
    await expect.poll(() => borders(page, 'analyst')).toEqual(expected('analyst', 'pending'));
  }
});
