import { describe, expect, it } from 'vitest';
import type { UserMindProfileField, UserMindProfileResponse } from '../../api';
import { evidenceLine, fieldSlug, isEmptyProfile, profileGroups } from './profileFields';
import { signInErrorMessage } from './signInErrors';

const field = (value: string, confidence = 0.8): UserMindProfileField => ({ value, confidence, source: 'inferred' });
const EMPTY: UserMindProfileResponse = {
  uid: 'u',
  role: field('', 0),
  domain: [],
  preferences: [],
  habits: [],
  currentFocus: field('', 0),
  uncertain: [],
  changelog: [],
  paused: false,
};

describe('fieldSlug', () => {
  it.each([
    ['FI', 'FI'],
    ['ABAP', 'ABAP'],
    ['ABAP4', 'abap4'],
    ['ABAPX', 'abapx'],
    ['Fiori UX', 'fiori_ux'],
    ['  S/4HANA -- migration ', '_s_4hana_migration_'],
    ['x'.repeat(40), 'x'.repeat(32)],
  ])('%s → %s', (text, slug) => {
    expect(fieldSlug(text)).toBe(slug);
  });
});

describe('profileGroups', () => {
  it('keeps the Role heading, keys list rows by slug and drops empty groups', () => {
    const groups = profileGroups({
      ...EMPTY,
      domain: [field('FI'), field('Fiori UX')],
      habits: [field('Reviews transports on Fridays')],
      currentFocus: field('Year-end close'),
    });
    expect(groups.map((g) => [g.heading, g.rows.map((r) => r.key)])).toEqual([
      ['Role', []],
      ['Domain', ['domain:FI', 'domain:fiori_ux']],
      ['Habits', ['habit:reviews_transports_on_fridays']],
      ['Current focus (rolling 7d)', ['current_focus']],
    ]);
  });

  it('calls a profile empty only without any value', () => {
    expect(isEmptyProfile(EMPTY)).toBe(true);
    expect(isEmptyProfile({ ...EMPTY, role: field('Developer') })).toBe(false);
    expect(isEmptyProfile({ ...EMPTY, preferences: [field('short answers')] })).toBe(false);
  });

  it.each([
    [{ ...field('x', 0.834) }, 'inferred at 83% confidence'],
    [{ ...field('x'), source: 'user_corrected' as const }, 'you corrected this'],
    [{ ...field('x'), source: 'user_asserted' as const }, 'you asserted this'],
  ])('evidence of %o', (f, line) => {
    expect(evidenceLine(f)).toBe(line);
  });
});

describe('signInErrorMessage', () => {
  const failure = (code: string, message = 'raw') => Object.assign(new Error(message), { code });
  it.each([
    ['auth/invalid-credential', 'Wrong email or password.'],
    ['auth/wrong-password', 'Wrong email or password.'],
    ['auth/user-not-found', 'No account found for that email.'],
    ['auth/invalid-email', 'No account found for that email.'],
    ['auth/email-already-in-use', 'An account with that email already exists. Sign in instead.'],
    ['auth/weak-password', 'Password is too weak. Use at least 6 characters.'],
    ['auth/too-many-requests', 'Too many attempts. Try again in a moment.'],
    ['auth/popup-closed-by-user', 'Sign-in was cancelled.'],
    ['auth/cancelled-popup-request', 'Sign-in was cancelled.'],
    ['auth/network-request-failed', 'Network error. Check your connection and retry.'],
    ['auth/internal-error', 'raw'],
  ])('%s', (code, message) => {
    expect(signInErrorMessage(failure(code))).toBe(message);
  });
});
