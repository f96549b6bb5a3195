// The inline strip of an agent-graph run with its lazily loaded canvas, drawn by the turn view.
export { ChatGraphRunView } from './ChatGraphRunView';
