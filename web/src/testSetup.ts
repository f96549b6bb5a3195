import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// findBy… and waitFor give up after 1 s by default; on a loaded machine booting the app takes far
// longer. One generous limit here, none per test.
configure({ asyncUtilTimeout: 60_000 });

afterEach(() => {
  cleanup();
});
