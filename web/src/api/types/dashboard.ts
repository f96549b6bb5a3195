// Saved HTML dashboards: snapshots of self-contained HTML reports.

export interface Dashboard {
  id: string;
  name: string;
  title?: string;
  description?: string;
  createdAt?: string;
  updatedAt?: string;
}

/** The list never carries the HTML; `getDashboardHTML` fetches it. */
export interface DashboardListResponse {
  dashboards: Dashboard[];
}

export interface DashboardSaveRequest {
  /** Empty: create; set: update an existing dashboard. */
  id?: string;
  name: string;
  title?: string;
  description?: string;
  /** Required to create; left out on an update to keep the saved snapshot. */
  html?: string;
}

export interface DashboardHTML {
  id: string;
  name: string;
  /** The whole document, ready for the preview frame. */
  html: string;
}
