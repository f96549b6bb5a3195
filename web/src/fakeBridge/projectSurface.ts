// Build-mode projects of the demo engine: the two demo projects, one specification for all,
// writes echoed without being stored, and the chat-to-project links.
import type { ProjectClient } from '../api/surfaces/project';
import { copy } from './copy';
import type { FakeState } from './state';
import { DEMO_PROJECTS, DEMO_SPEC } from './showcase/demoProjects';

const SPEC_PATH = 'spec/spec.md';

export function createFakeProjects(state: FakeState): ProjectClient {
  const { projectLinks } = state;
  return {
    async listProjects() {
      return { projects: copy([...DEMO_PROJECTS]) };
    },
    // The demo hands out its one id again and keeps the list as it is.
    async createProject(req) {
      const name = req.name.trim() || 'Untitled';
      return {
        id: 'proj-demo',
        name,
        path: `/tmp/orvia-projects/${name.replace(/\s+/g, '_')}`,
        createdAt: '2026-07-07T09:00:00Z',
      };
    },
    async getProjectSpec(projectId) {
      return { projectId, path: SPEC_PATH, content: DEMO_SPEC };
    },
    async saveProjectSpec(req) {
      return { projectId: req.projectId, path: SPEC_PATH, content: req.content };
    },
    async listProjectFiles(projectId) {
      return {
        projectId,
        files: [
          { path: SPEC_PATH, size: DEMO_SPEC.length },
          { path: 'README.md', size: 120 },
        ],
      };
    },
    async readProjectFile(projectId, path) {
      return { projectId, path, content: path === SPEC_PATH ? DEMO_SPEC : `// ${path}\n` };
    },
    async saveProjectFile(req) {
      return { ...req };
    },
    async revealProject() {},
    async getActiveProject(chatId) {
      const projectId = projectLinks.get(chatId);
      return projectId ? { chatId, projectId } : { chatId };
    },
    async setActiveProject(req) {
      if (req.projectId) projectLinks.set(req.chatId, req.projectId);
      else projectLinks.delete(req.chatId);
      return req.projectId ? { chatId: req.chatId, projectId: req.projectId } : { chatId: req.chatId };
    },
  };
}
