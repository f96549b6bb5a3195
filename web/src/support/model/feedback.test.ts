import { describe, expect, it } from 'vitest';
import type { FeedbackResponse } from '../../api';
import { EMPTY_FEEDBACK_FORM, canSubmitFeedback, feedbackMailto, feedbackRequest, type FeedbackForm } from './feedback';

const form = (changes: Partial<FeedbackForm>): FeedbackForm => ({ ...EMPTY_FEEDBACK_FORM, ...changes });

const SAVED: FeedbackResponse = {
  feedbackId: 'fb-1',
  submittedAt: '2026-08-17T10:00:00.000Z',
  delivered: false,
  localPath: '/home/ada/.local/feedback/fb-1.json',
  redactions: [],
};

function mailParts(link: string) {
  const [address, query] = link.slice('mailto:'.length).split('?');
  const params = new URLSearchParams(query);
  return { address, subject: params.get('subject'), body: params.get('body') };
}

describe('feedbackRequest', () => {
  it.each([
    [
      'plain feedback leaves out what was typed for a feature request',
      form({ message: '  Love it  ', title: 'Dark mode', why: 'eyes', category: 'ui' }),
      { kind: 'feedback', category: 'ui', message: 'Love it', includeDiagnostics: true },
    ],
    [
      'a feature request sends its trimmed title and why and always the priority',
      form({ kind: 'feature_request', message: 'm', title: ' Dark mode ', why: '  ', email: ' a@b.c ' }),
      {
        kind: 'feature_request',
        category: 'general',
        message: 'm',
        title: 'Dark mode',
        priority: 'medium',
        email: 'a@b.c',
        includeDiagnostics: true,
      },
    ],
  ])('%s', (_case, typed, sent) => {
    expect(feedbackRequest(typed)).toEqual(sent);
  });

  it('cannot submit a message of blanks', () => {
    expect(canSubmitFeedback(form({ message: ' \n\t ' }))).toBe(false);
    expect(canSubmitFeedback(form({ message: 'x' }))).toBe(true);
  });
});

describe('feedbackMailto', () => {
  it('ends a plain feedback without e-mail and redactions with the message line', () => {
    const { address, subject, body } = mailParts(feedbackMailto(form({ message: 'Works & fast?' }), SAVED));
    expect(address).toBe('feedback@orvia.dev');
    expect(subject).toBe('[orvia feedback] Feedback — general');
    expect(body).toBe(
      [
        'Feedback ID: fb-1',
        'Submitted: 2026-08-17T10:00:00.000Z',
        'Saved locally at: /home/ada/.local/feedback/fb-1.json',
        '',
        'Kind: feedback',
        'Category: general',
        '',
        'Message:',
        'Works & fast?',
      ].join('\n'),
    );
  });

  it('adds the title, priority, why, contact and redactions of a feature request, percent-encoded', () => {
    const link = feedbackMailto(
      form({ kind: 'feature_request', category: 'integration', message: 'm', title: 'T', why: 'W', email: 'a@b.c' }),
      { ...SAVED, localPath: undefined, redactions: ['token', 'host'] },
    );
    expect(link).toContain('subject=%5Borvia%20feedback%5D%20Feature%20request%20%E2%80%94%20integration&body=');
    expect(mailParts(link).body).toBe(
      [
        'Feedback ID: fb-1',
        'Submitted: 2026-08-17T10:00:00.000Z',
        '',
        'Kind: feature_request',
        'Category: integration',
        'Title: T',
        'Priority: medium',
        '',
        'Message:',
        'm',
        '',
        'Why:',
        'W',
        '',
        'Contact: a@b.c',
        '',
        'Redacted: token, host',
      ].join('\n'),
    );
  });
});
