// The knowledge base (the twin of an SAP package scope) and the user's document library, both
// shown as tabs of the Mind view.
import './knowledge.css';

export { DocLibView } from './DocLibView';
export { KnowledgeBaseView, type KBTab } from './KnowledgeBaseView';
