// The flow area: the flow view, and the flow model the rest of the program may reason with.
export { FlowPage, type FlowPageProps } from './FlowPage';
export { FlowRunResultPanel, type FlowRunResultPanelProps } from './FlowRunResultPanel';
export {
  raiseFlowNotification,
  requestFlowNotificationPermission,
  startFlowNotifications,
  type FlowNotificationPermission,
} from './notifications';
export {
  NODE_KINDS,
  formatSchedulePreview,
  orderedOutline,
  validate,
  type Definition,
  type Edge,
  type Node,
  type NodeConfig,
  type NodeID,
  type NodeKind,
  type OutlineEntry,
  type Position,
  type ValidationError,
  type ValidationErrorKind,
  type Version,
} from './model/flow';
export { digest } from './model/digest';
export { toWireDef, wireToDefinition } from './model/wire';
export { newFlowDraft, newFlowID } from './model/draft';
export type { FlowNodeCatalog } from './model/catalog';
