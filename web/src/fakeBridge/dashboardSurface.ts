// Saved dashboards of the demo engine: the two showcase dashboards, kept per client.
import type { DashboardClient } from '../api/surfaces/dashboard';
import type { Dashboard } from '../api/types/dashboard';
import { copy } from './copy';
import { randomHex } from './random';
import { DEMO_DASHBOARDS, type DemoDashboard } from './showcase/demoDashboards';

type Dashboards = Pick<DashboardClient, 'listDashboards' | 'getDashboardHTML' | 'saveDashboard' | 'deleteDashboard'>;

function withoutHTML({ html: _html, ...dashboard }: DemoDashboard): Dashboard {
  return dashboard;
}

export function createFakeDashboards(initial: readonly DemoDashboard[] = DEMO_DASHBOARDS): Dashboards {
  const saved = new Map(initial.map((dashboard) => [dashboard.id, copy(dashboard)]));
  const newest = (a: Dashboard, b: Dashboard) => {
    const [left, right] = [a.updatedAt ?? '', b.updatedAt ?? ''];
    return left === right ? 0 : left < right ? 1 : -1;
  };

  return {
    async listDashboards() {
      return { dashboards: [...saved.values()].map(withoutHTML).sort(newest) };
    },
    async getDashboardHTML(id) {
      const dashboard = saved.get(id);
      return { id, name: dashboard?.name || 'Dashboard', html: dashboard?.html ?? '' };
    },
    async saveDashboard(req) {
      const now = new Date().toISOString();
      if (req.id) {
        const current = saved.get(req.id);
        if (!current) throw new Error(`unknown dashboard ${req.id}`);
        const updated: DemoDashboard = {
          ...current,
          name: req.name,
          title: req.title || current.title,
          description: req.description || current.description,
          updatedAt: now,
          html: req.html ?? current.html,
        };
        saved.set(updated.id, updated);
        return copy(withoutHTML(updated));
      }
      const created: DemoDashboard = {
        id: `dash-${randomHex(6)}`,
        name: req.name,
        ...(req.title ? { title: req.title } : {}),
        ...(req.description ? { description: req.description } : {}),
        createdAt: now,
        updatedAt: now,
        html: req.html ?? '',
      };
      saved.set(created.id, created);
      return copy(withoutHTML(created));
    },
    async deleteDashboard(id) {
      saved.delete(id);
    },
  };
}
