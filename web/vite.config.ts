import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

export default defineConfig({
  plugins: [react()],
  // The shell serves the bundle from its own URI scheme, so asset URLs stay relative.
  base: './',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    sourcemap: false,
    rolldownOptions: {
      // kit-test.html, composer-test.html and markdown-test.html are bare pages for the browser
      // tests of the overlay kit, the composer and the Markdown renderer with the report preview,
      // platform-check.html one for the shell's check of what its own scheme may reach.
      input: {
        main: 'index.html',
        'kit-test': 'kit-test.html',
        'composer-test': 'composer-test.html',
        'markdown-test': 'markdown-test.html',
        'platform-check': 'platform-check.html',
      },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/testSetup.ts'],
    restoreMocks: true,
    // The machine is shared; a test that renders a large tree can pass 5 s under load.
    testTimeout: 15_000,
  },
});
