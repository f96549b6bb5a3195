// Saved HTML dashboards: snapshots of self-contained HTML reports.

import * as v from '../core/schema';

export const DashboardSchema = v.object({
  id: v.string(),
  name: v.string(),
  title: v.optional(v.string()),
  description: v.optional(v.string()),
  createdAt: v.optional(v.string()),
  updatedAt: v.optional(v.string()),
});
export type Dashboard = v.InferOutput<typeof DashboardSchema>;

/** The list never carries the HTML; `getDashboardHTML` fetches it. */
export const DashboardListResponseSchema = v.object({
  dashboards: v.array(DashboardSchema),
});
export type DashboardListResponse = v.InferOutput<typeof DashboardListResponseSchema>;

export interface DashboardSaveRequest {
  /** Empty: create; set: update an existing dashboard. */
  id?: string;
  name: string;
  title?: string;
  description?: string;
  /** Required to create; left out on an update to keep the saved snapshot. */
  html?: string;
}

export const DashboardHTMLSchema = v.object({
  id: v.string(),
  name: v.string(),
  /** The whole document, ready for the preview frame. */
  html: v.string(),
});
export type DashboardHTML = v.InferOutput<typeof DashboardHTMLSchema>;
