// The dashboards area's view, loaded on first use.
export { DashboardsView, type DashboardsViewProps } from './DashboardsView';
