// The demo engine's two Build-mode projects and the specification every one of them reads.
import type { Project } from '../../api/types/project';

export const DEMO_PROJECTS: readonly Project[] = [
  { id: 'proj-demo', name: 'Demo Spec', path: '/tmp/orvia-projects/Demo_Spec', createdAt: '2026-07-07T09:00:00Z' },
  {
    id: 'proj-clean-core',
    name: 'Clean Core RFC',
    path: '/tmp/orvia-projects/Clean_Core_RFC',
    createdAt: '2026-07-09T12:30:00Z',
  },
];

export const DEMO_SPEC = [
  '# Demo Spec',
  '',
  '> Living specification. The spec leads, code follows.',
  '',
  '## Overview',
  '',
  "A demonstration project for orvia's Build mode.",
  '',
  '## Goals',
  '',
  '- Show the spec-driven loop end to end',
  '',
  '## Open questions',
  '',
  '- Which SAP system is the target?',
  '',
].join('\n');
