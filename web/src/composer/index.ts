export { ChatComposer, type ChatComposerProps, type ComposerModel } from './ChatComposer';
export { type ModelMenuGroup } from './ModelMenu';
export { SystemMultiSelect } from './SystemMultiSelect';
export { autoGrow } from './autoGrow';
export { useRevealGrace } from './useRevealGrace';
export { isNearBottom } from './model/scroll';
export { systemLabel } from './model/systems';
