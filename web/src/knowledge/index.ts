// The knowledge base (the twin of an SAP package scope) and the user's document library, both
// shown as tabs of the Mind view.
import './knowledge.css';

export { DocLibView, type DocLibViewProps } from './DocLibView';
export { KnowledgeBaseView, type KBTab, type KnowledgeBaseViewProps } from './KnowledgeBaseView';
export { explainKBError } from './model/explainKBError';
