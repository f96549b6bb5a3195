// The conversation area: the chat view, the workspace panel, the session notes and the
// screenshot hand-off.
export { ChatView, type ChatViewClient, type ChatViewProps } from './ChatView';
export { ChatStart, type ChatStartProps } from './ChatStart';
export { WorkspacePanel, type WorkspacePanelProps } from './WorkspacePanel';
export { SessionNotesPanel, type SessionNotesPanelProps } from './SessionNotesPanel';
export { useScreenshotCapture, type ScreenshotCaptureOptions } from './useScreenshotCapture';
export { defaultCollapsed, groupChatsByRecency, type ChatGroup } from './model/chatGroups';
export { CONNECT_STARTERS, PROJECT_STARTERS, SYSTEM_STARTERS, chatStartContent, type Starter } from './model/starters';
export { CONNECTED_REFRESH_INTERVAL_MS, resolveSystemLabel } from './model/systems';
export { buildImageTurn, defaultSeedPlaceholder, type ScreenshotPayload } from './model/screenshotChat';
