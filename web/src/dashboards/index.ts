// The dashboards area: the dialog that saves a report as a dashboard; the view of the saved
// HTML-report apps is in views.ts.
import './dashboards.css';

export { SaveDashboardDialog } from './SaveDashboardDialog';
export { savingDashboardKey } from './savingKey';
