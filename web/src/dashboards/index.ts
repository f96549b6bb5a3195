// The dashboards area: the saved HTML-report apps and the dialog that saves a report as one.
import './dashboards.css';

export { DashboardsView, type DashboardsViewProps } from './DashboardsView';
export { SaveDashboardDialog, type SaveDashboardDialogProps } from './SaveDashboardDialog';
