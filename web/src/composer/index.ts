export { ChatComposer, type ChatComposerProps, type ComposerModel } from './ChatComposer';
export {
  ComposerChips,
  type AttachedAgent,
  type AttachedSkill,
  type ComposerAttachment,
  type ComposerChipsProps,
} from './ComposerChips';
export { ChatAddMenu, type ChatAddMenuProps, type ComposerAddMenu } from './ChatAddMenu';
export { ChatComposerConfig, type ChatComposerConfigProps } from './ChatComposerConfig';
export { ModelMenu, type ModelMenuGroup, type ModelMenuProps } from './ModelMenu';
export { SystemMultiSelect, type SystemMultiSelectProps } from './SystemMultiSelect';
export { ContextChip, ContextRing, type ContextChipProps, type ContextRingProps } from './ContextChip';
export { MentionPopover, type MentionPopoverProps } from './MentionPopover';
export { autoGrow, COMPOSER_MAX_HEIGHT } from './autoGrow';
export { useCaretCoords } from './useCaretCoords';
export { useMentionTrigger } from './useMentionTrigger';
export { useRevealGrace, REVEAL_GRACE_MS, type RevealGraceBind, type UseRevealGraceResult } from './useRevealGrace';
export { computeCaretCoords, type CaretCoords, type CaretMetrics } from './model/caret';
export { type ContextChipUsage } from './model/contextGauge';
export { buildMentionList, MAX_ROWS, type MentionItem, type MentionKind } from './model/mentionList';
export { scanMention, type MentionScan } from './model/mentionScan';
export { POPOVER_GAP, VIEWPORT_MARGIN } from './model/mentionPlacement';
export { isNearBottom, STICK_THRESHOLD } from './model/scroll';
export { authIconName, authLabel, systemLabel } from './model/systems';
