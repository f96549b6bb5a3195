// The skill and agent catalogs, and the catalog pieces other views reuse (search, filter, match).
import './catalog.css';

export { AgentsView, type AgentsViewProps } from './AgentsView';
export { CatalogFilter, type CatalogFilterProps } from './CatalogFilter';
export { CatalogSearch, type CatalogSearchProps } from './CatalogSearch';
export { DetailInspector, type DetailInspectorProps, type DetailItem } from './DetailInspector';
export { SkillsView, type SkillsViewProps } from './SkillsView';
export { catalogMatch } from './model/catalogMatch';
