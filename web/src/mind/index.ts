// The Mind view: memories, the semantic graph, and the knowledge-base and library tabs.
import './mind.css';

export { MemoryBrowser, type MemoryBrowserProps } from './MemoryBrowser';
export { MindView, type MindViewProps } from './MindView';
