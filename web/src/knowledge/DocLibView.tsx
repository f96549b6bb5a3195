import { useRef, useState } from 'react';
import { ConfirmDialog } from '../overlays';
import { DrawnList, EmptyState, ErrorState, Icon } from '../ui';
import { useRowFocusAfterRemoval } from '../ui/views';
import { useDocLib, type DocLibViewClient } from './useDocLib';

export interface DocLibViewProps {
  client: DocLibViewClient;
}

function PageGlyph() {
  return (
    <svg className="doclib-glyph" width="18" height="18" viewBox="0 0 24 24" aria-hidden="true">
      <path d="M6 2h8l5 5v15H6z M14 2v5h5" fill="none" stroke="currentColor" strokeWidth="1.5" />
    </svg>
  );
}

/** The user's own documents: upload, list, delete and search them. */
export function DocLibView({ client }: DocLibViewProps) {
  const lib = useDocLib(client);
  const fileInput = useRef<HTMLInputElement>(null);
  const [query, setQuery] = useState('');
  const [deleting, setDeleting] = useState<{ id: string; name: string } | null>(null);
  const rowFocus = useRowFocusAfterRemoval<HTMLElement>(lib.docs?.map((doc) => doc.id) ?? []);

  const picked = (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // Cleared so that picking the same file again uploads it again.
    input.value = '';
    if (file) void lib.upload(file);
  };

  return (
    <section className="doclib" aria-label="Document library" ref={rowFocus.containerRef} tabIndex={-1}>
      <div className="doclib-head">
        <h2 className="doclib-title">Documents</h2>
        <button type="button" className="btn" disabled={lib.uploading} onClick={() => fileInput.current?.click()}>
          <Icon name="attach" size={16} />
          Choose file
        </button>
        <input
          ref={fileInput}
          type="file"
          className="sr-only"
          aria-label="Choose file to upload"
          tabIndex={-1}
          onChange={(e) => picked(e.currentTarget)}
        />
        {lib.uploading ? (
          <span className="kb-muted" role="status">
            Uploading…
          </span>
        ) : null}
      </div>
      <input
        className="field doclib-search"
        type="search"
        aria-label="Search library"
        placeholder="Search library…"
        autoComplete="off"
        value={query}
        onChange={(e) => setQuery(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') lib.search(query);
        }}
      />
      {lib.error ? <ErrorState title={lib.error} /> : null}
      {lib.docs === null ? null : lib.docs.length === 0 ? (
        <EmptyState title="No documents yet" icon="knowledge">
          Upload one to get started.
        </EmptyState>
      ) : (
        <DrawnList as="ul" list="documents" rows={lib.docs} rowSize={59} className="doclib-list" aria-label="Documents">
          {(doc) => (
            <li key={doc.id} className="doclib-row">
              <PageGlyph />
              <div className="doclib-doc">
                <span className="kb-name">{doc.name}</span>
                <span className="kb-muted">
                  {doc.chunks} chunks · {doc.status}
                </span>
                {doc.status === 'failed' && doc.error ? <span className="doclib-error">{doc.error}</span> : null}
              </div>
              <button
                type="button"
                className="icon-button"
                data-row-focus
                aria-label={`Delete ${doc.name}`}
                title={`Delete ${doc.name}`}
                onClick={() => setDeleting({ id: doc.id, name: doc.name })}
              >
                <Icon name="trash" size={16} />
              </button>
            </li>
          )}
        </DrawnList>
      )}
      {lib.hits.length > 0 ? (
        <section className="doclib-results" aria-label="Search results">
          <h3>Results</h3>
          <DrawnList as="ul" list="hits" rows={lib.hits} rowSize={40}>
            {(hit, index) => (
              <li key={`${hit.docId}-${index}`}>
                <strong>{hit.docName}</strong> — {hit.body}
              </li>
            )}
          </DrawnList>
        </section>
      ) : null}
      <ConfirmDialog
        open={deleting !== null}
        title="Delete this document?"
        message={deleting?.name ?? ''}
        confirmLabel="Delete"
        tone="danger"
        onConfirm={() => {
          if (!deleting) return;
          rowFocus.removing(deleting.id);
          void lib.remove(deleting.id);
        }}
        onClose={() => setDeleting(null)}
      />
    </section>
  );
}
