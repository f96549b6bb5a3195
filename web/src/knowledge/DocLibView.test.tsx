import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { KBError, type DocLibDocument } from '../api';
import { OverlayProvider } from '../overlays';
import { deferred } from '../testing/deferred';
import { DocLibView } from './DocLibView';
import type { DocLibViewClient } from './useDocLib';

const doc = (over: Partial<DocLibDocument>): DocLibDocument => ({
  id: 'doc_1',
  name: 'scan.pdf',
  kind: 'pdf',
  bytes: 10,
  sha256: 'x',
  chunks: 0,
  status: 'ready',
  ingestedAt: 0,
  ...over,
});

function show(over: Partial<DocLibViewClient> = {}) {
  const client = {
    doclibList: vi.fn(async () => [] as DocLibDocument[]),
    doclibUpload: vi.fn(async () => doc({})),
    doclibDelete: vi.fn(async () => {}),
    doclibSearch: vi.fn(async () => []),
    ...over,
  };
  render(
    <OverlayProvider>
      <DocLibView client={client} />
    </OverlayProvider>,
  );
  return client;
}

describe('DocLibView', () => {
  it('lists a failed upload with its error after the upload', async () => {
    const failed = doc({ status: 'failed', error: 'no text layer' });
    const lists = [[], [failed]];
    const client = show({
      doclibList: vi.fn(async () => lists.shift() ?? []),
      doclibUpload: vi.fn(async () => failed),
    });
    expect(await screen.findByText('No documents yet')).toBeInTheDocument();
    const input = screen.getByLabelText('Choose file to upload');
    fireEvent.change(input, { target: { files: [new File(['x'], 'scan.pdf')] } });
    expect(await screen.findByText('0 chunks · failed')).toBeInTheDocument();
    expect(screen.getByText('no text layer')).toBeInTheDocument();
    expect(client.doclibUpload).toHaveBeenCalledTimes(1);
  });

  it('keeps the list read after an upload when the first read answers after it', async () => {
    const first = deferred<DocLibDocument[]>();
    const uploaded = doc({ name: 'ledger.pdf', chunks: 3 });
    show({
      doclibList: vi.fn().mockReturnValueOnce(first.promise).mockResolvedValue([uploaded]),
      doclibUpload: vi.fn(async () => uploaded),
    });
    fireEvent.change(screen.getByLabelText('Choose file to upload'), {
      target: { files: [new File(['x'], 'ledger.pdf')] },
    });
    expect(await screen.findByText('ledger.pdf')).toBeInTheDocument();
    await act(async () => first.resolve([]));
    expect(screen.getByText('ledger.pdf')).toBeInTheDocument();
    expect(screen.queryByText('No documents yet')).toBeNull();
  });

  it('tells the failure of an upload while another file of the same name uploads', async () => {
    const first = deferred<DocLibDocument>();
    const second = deferred<DocLibDocument>();
    show({ doclibUpload: vi.fn().mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise) });
    expect(await screen.findByText('No documents yet')).toBeInTheDocument();
    const input = screen.getByLabelText('Choose file to upload');
    fireEvent.change(input, { target: { files: [new File(['a'], 'scan.pdf')] } });
    fireEvent.change(input, { target: { files: [new File(['b'], 'scan.pdf')] } });
    await act(async () => first.reject(new KBError('doclib upload failed: 413', 413)));
    expect(await screen.findByRole('alert')).toHaveTextContent('doclib upload failed: 413');
    expect(screen.getByRole('status')).toHaveTextContent('Uploading…');
    await act(async () => second.resolve(doc({})));
    await waitFor(() => expect(screen.queryByText('Uploading…')).toBeNull());
  });

  it('clears the hits for a blank search without asking, and a later search clears a list failure', async () => {
    const client = show({
      doclibList: vi.fn(async () => Promise.reject(new KBError('doclib list failed: 503', 503))),
      doclibSearch: vi.fn(async (query: string) => [
        { docId: 'd', docName: 'glossary.md', title: 't', body: query, distance: 0.1, sourceUri: 'doclib://d' },
      ]),
    });
    expect(await screen.findByRole('alert')).toHaveTextContent('doclib list failed: 503');
    const search = screen.getByLabelText('Search library');
    fireEvent.change(search, { target: { value: ' vat ' } });
    fireEvent.keyDown(search, { key: 'Enter' });
    expect(await screen.findByText('glossary.md')).toBeInTheDocument();
    expect(client.doclibSearch).toHaveBeenCalledWith('vat');
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    fireEvent.change(search, { target: { value: '   ' } });
    fireEvent.keyDown(search, { key: 'Enter' });
    expect(screen.queryByRole('region', { name: 'Search results' })).not.toBeInTheDocument();
    expect(client.doclibSearch).toHaveBeenCalledTimes(1);
  });
});
