// The demo engine's document library: two ready documents, timed from page load.
import type { DocLibDocument } from '../api/types/knowledge';

const PAGE_LOADED_AT = Date.now();

export const BUILTIN_LIBRARY: readonly DocLibDocument[] = [
  {
    id: 'doc_demo1',
    name: 'glossary.md',
    kind: 'markdown',
    bytes: 320,
    sha256: 'demo1',
    chunks: 3,
    status: 'ready',
    ingestedAt: PAGE_LOADED_AT,
  },
  {
    id: 'doc_demo2',
    name: 'architecture-review.pdf',
    kind: 'pdf',
    bytes: 48_211,
    sha256: 'demo2',
    chunks: 12,
    status: 'ready',
    ingestedAt: PAGE_LOADED_AT - 1000,
  },
];
