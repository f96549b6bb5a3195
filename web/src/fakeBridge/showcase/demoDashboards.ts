// The demo's two saved dashboards with their pages.
import type { Dashboard } from '../../api/types/dashboard';

export interface DemoDashboard extends Dashboard {
  html: string;
}

const SALES_HTML = `<!doctype html>
<html><head><meta charset="utf-8"><title>Sales Overview</title>
<style>
body { font-family: system-ui, sans-serif; color: var(--ink, #1d2733); margin: 1.5rem; }
.figures { display: flex; gap: 1rem; }
.figure { background: var(--panel-2, #f1f3f6); border-radius: 8px; padding: 1rem 1.25rem; }
.figure span { display: block; color: var(--ink-dim, #5b6776); font-size: 0.85rem; }
.figure strong { font-size: 1.6rem; }
</style></head>
<body>
<h1>Sales Overview</h1>
<div class="figures">
<div class="figure"><span>Revenue, quarter to date</span><strong>$1.4M</strong></div>
<div class="figure"><span>Open orders</span><strong>312</strong></div>
<div class="figure"><span>On-time delivery</span><strong>97%</strong></div>
</div>
</body></html>`;

const ACCESS_HTML = `<!doctype html>
<html><head><meta charset="utf-8"><title>Access Risk Summary</title></head>
<body><p>Demo dashboard — 3 critical transactions, 1 SOD conflict.</p></body></html>`;

export const DEMO_DASHBOARDS: readonly DemoDashboard[] = [
  {
    id: 'dash-sales',
    name: 'Sales Overview',
    description: 'Quarterly revenue, open orders, delivery rate.',
    createdAt: '2026-07-08T10:00:00Z',
    updatedAt: '2026-07-10T14:30:00Z',
    html: SALES_HTML,
  },
  {
    id: 'dash-auth',
    name: 'Access Risk Summary',
    description: 'Critical transactions + SOD flags across roles.',
    createdAt: '2026-07-06T08:00:00Z',
    updatedAt: '2026-07-06T08:00:00Z',
    html: ACCESS_HTML,
  },
];
