import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import type { FeedbackResponse } from '../api';
import { OverlayProvider } from '../overlays';
import { ToastProvider } from '../ui';
import { BugReportDialog } from './BugReportDialog';
import { FeedbackDialog } from './FeedbackDialog';

describe('BugReportDialog', () => {
  it('aborts the opening request on close and shows no error for it', async () => {
    const signals: AbortSignal[] = [];
    const createBugReport = vi.fn(
      (_req: unknown, signal?: AbortSignal) =>
        new Promise<never>((_resolve, reject) => {
          if (signal) signals.push(signal);
          signal?.addEventListener('abort', () => reject(new Error('aborted')));
        }),
    );
    function Host() {
      const [open, setOpen] = useState(true);
      return (
        <OverlayProvider>
          <button type="button" onClick={() => setOpen(true)}>
            reopen
          </button>
          <BugReportDialog client={{ createBugReport }} open={open} onClose={() => setOpen(false)} />
        </OverlayProvider>
      );
    }
    render(<Host />);
    expect(createBugReport).toHaveBeenCalledWith({ limit: 500 }, expect.any(AbortSignal));
    await userEvent.click(screen.getByRole('button', { name: 'close bug report' }));
    expect(signals[0].aborted).toBe(true);
    await userEvent.click(screen.getByRole('button', { name: 'reopen' }));
    expect(createBugReport).toHaveBeenCalledTimes(2);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByText('loading logs')).toBeInTheDocument();
  });
});

describe('FeedbackDialog', () => {
  const delivered: FeedbackResponse = { feedbackId: 'f', submittedAt: 't', delivered: true, redactions: [] };

  it.each([
    ['a delivered reply closes with the toast', async () => delivered, 'Thanks for your feedback', true],
    [
      'a failure keeps the form filled with its message',
      async (): Promise<FeedbackResponse> => {
        throw new Error('feedback: 503');
      },
      'feedback: 503',
      false,
    ],
  ])('%s', async (_case, submitFeedback, text, closes) => {
    const onClose = vi.fn();
    render(
      <OverlayProvider>
        <ToastProvider>
          <FeedbackDialog client={{ submitFeedback }} open onClose={onClose} cloud />
        </ToastProvider>
      </OverlayProvider>,
    );
    await userEvent.type(screen.getByLabelText('Message'), 'Nice');
    await userEvent.click(screen.getByRole('button', { name: 'Send' }));
    expect(await screen.findByText(text)).toBeInTheDocument();
    await waitFor(() => expect(onClose.mock.calls).toEqual(closes ? [[]] : []));
    if (!closes) expect(screen.getByLabelText('Message')).toHaveValue('Nice');
  });
});
