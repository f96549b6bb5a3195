import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';
import { toastTimers } from './ui/Toast';

// findBy… and waitFor give up after 1 s by default; on a loaded machine booting the app takes far
// longer. One generous limit here, none per test.
configure({ asyncUtilTimeout: 60_000 });

// A toast goes after seconds of wall time, and on a loaded machine a test's look at it can come
// later than that. So toasts stay until dismissed here; their own times are tested on fake timers.
toastTimers.expire = false;

afterEach(() => {
  cleanup();
});
