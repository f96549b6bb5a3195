import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { HTMLPreviewPanel } from './HTMLPreviewPanel';

const PAGE = '<html><body><h1>Q3</h1></body></html>';

function frame(): HTMLIFrameElement {
  const found = document.querySelector('iframe');
  if (!found) throw new Error('no frame');
  expect(found).toHaveAttribute('title', 'Q3 report');
  return found;
}

function post(data: unknown, source: MessageEventSource | null) {
  act(() => void window.dispatchEvent(new MessageEvent('message', { data, source })));
}

describe('HTMLPreviewPanel', () => {
  it('shows the toolbar in order, Save and Close only when asked for', () => {
    const { rerender } = render(
      <HTMLPreviewPanel html={PAGE} title="Q3 report" onSave={() => {}} onClose={() => {}} />,
    );
    expect(screen.getAllByRole('button').map((button) => button.getAttribute('title'))).toEqual([
      'Reload preview',
      'Open in new tab',
      'Save as dashboard',
      'Close preview',
    ]);
    rerender(<HTMLPreviewPanel html={PAGE} title="Q3 report" />);
    expect(screen.getAllByRole('button').map((button) => button.textContent)).toEqual(['Refresh', 'Open in new tab']);
  });

  it('holds the page in a frame that may run scripts and pop-ups and nothing else', () => {
    render(<HTMLPreviewPanel html={PAGE} title="Q3 report" />);
    expect(frame().getAttribute('srcdoc')).toBe(PAGE);
    expect(frame().getAttribute('sandbox')).toBe('allow-scripts allow-popups');
    expect(frame().getAttribute('referrerpolicy')).toBe('no-referrer');
  });

  it('shows "Preparing preview…" with six lines and disables the page actions while the page is empty', () => {
    const { container } = render(<HTMLPreviewPanel html="" title="Q3 report" onSave={() => {}} />);
    expect(screen.getByRole('status')).toHaveTextContent('Preparing preview…');
    expect(container.querySelectorAll('.skeleton-line')).toHaveLength(6);
    expect(container.querySelector('iframe')).toBeNull();
    expect(screen.getByRole('button', { name: 'Open in new tab' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Save' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Refresh' })).toBeEnabled();
  });

  it('calls its callbacks', () => {
    const onSave = vi.fn();
    const onClose = vi.fn();
    render(<HTMLPreviewPanel html={PAGE} title="Q3 report" onSave={onSave} onClose={onClose} />);
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    fireEvent.click(screen.getByRole('button', { name: 'Close preview' }));
    expect(onSave).toHaveBeenCalledOnce();
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('rebuilds the frame on Refresh', () => {
    render(<HTMLPreviewPanel html={PAGE} title="Q3 report" />);
    const before = frame();
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    expect(frame()).not.toBe(before);
    expect(frame().getAttribute('srcdoc')).toBe(PAGE);
  });

  it('takes its height only from its own frame and only from a well-formed message', () => {
    render(<HTMLPreviewPanel html={PAGE} title="Q3 report" />);
    const own = frame().contentWindow;
    post({ type: 'orvia-preview-height', h: 480 }, own);
    expect(frame().style.height).toBe('480px');
    post({ type: 'orvia-preview-height', h: 900 }, window);
    post({ type: 'orvia-preview-height', h: 900 }, null);
    post({ type: 'orvia-preview-height', h: '900' }, own);
    post({ type: 'orvia-preview-height', h: Number.NaN }, own);
    post({ type: 'other', h: 900 }, own);
    post('orvia-preview-height', own);
    expect(frame().style.height).toBe('480px');
  });
});

describe('Open in new tab', () => {
  function stubAddresses() {
    const created: Blob[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      created.push(blob as Blob);
      return 'blob:report';
    });
    const revoke = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    return { created, revoke };
  }

  it('opens a wrapper page without a way back, and releases its address once loaded', async () => {
    const { created, revoke } = stubAddresses();
    const opened = new EventTarget() as EventTarget & { opener: unknown };
    opened.opener = window;
    const open = vi.spyOn(window, 'open').mockReturnValue(opened as unknown as Window);
    render(<HTMLPreviewPanel html={PAGE} title="Q3 report" />);
    fireEvent.click(screen.getByRole('button', { name: 'Open in new tab' }));
    expect(open).toHaveBeenCalledWith('blob:report', '_blank');
    expect(opened.opener).toBeNull();
    expect(created[0].type).toBe('text/html');
    const wrapper = new DOMParser().parseFromString(await created[0].text(), 'text/html');
    expect(wrapper.querySelector('iframe')?.getAttribute('srcdoc')).toBe(PAGE);
    expect(revoke).not.toHaveBeenCalled();
    opened.dispatchEvent(new Event('load'));
    expect(revoke).toHaveBeenCalledWith('blob:report');
  });

  it('releases the address at once when no window opens', () => {
    const { revoke } = stubAddresses();
    vi.spyOn(window, 'open').mockReturnValue(null);
    render(<HTMLPreviewPanel html={PAGE} title="Q3 report" />);
    fireEvent.click(screen.getByRole('button', { name: 'Open in new tab' }));
    expect(revoke).toHaveBeenCalledWith('blob:report');
  });
});
