// The projects area's view, loaded on first use.
export { ProjectsView, type ProjectsViewClient } from './ProjectsView';
