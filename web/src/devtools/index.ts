// Developer tools: the orchestrator cockpit, the ABAP debugger panel and the docked debug console.
export { DeveloperView, type DeveloperViewProps } from './DeveloperView';
export { DebugPanel, type DebugPanelProps } from './DebugPanel';
export { DebugConsole, type DebugConsoleProps } from './DebugConsole';
