// Build-mode projects: folders on the user's disk, their specification and
// files, and the link of a chat to a project. Every failure is a ProjectError.

import { ProjectError } from '../core/errors';
import { requestJSON, requestVoid, type RequestContext, type RequestSpec } from '../core/request';
import type {
  Project,
  ProjectActive,
  ProjectActiveRequest,
  ProjectCreateRequest,
  ProjectFile,
  ProjectFileSaveRequest,
  ProjectFilesResponse,
  ProjectListResponse,
  ProjectSpec,
  ProjectSpecSaveRequest,
} from '../types/project';

export interface ProjectClient {
  listProjects(): Promise<ProjectListResponse>;
  createProject(req: ProjectCreateRequest): Promise<Project>;
  getProjectSpec(projectId: string): Promise<ProjectSpec>;
  saveProjectSpec(req: ProjectSpecSaveRequest): Promise<ProjectSpec>;
  listProjectFiles(projectId: string): Promise<ProjectFilesResponse>;
  readProjectFile(projectId: string, path: string): Promise<ProjectFile>;
  saveProjectFile(req: ProjectFileSaveRequest): Promise<ProjectFile>;
  /** The engine shows the project folder on the desktop. */
  revealProject(projectId: string): Promise<void>;
  getActiveProject(chatId: string): Promise<ProjectActive>;
  setActiveProject(req: ProjectActiveRequest): Promise<ProjectActive>;
}

type ProjectSpecInput = Omit<RequestSpec, 'rule' | 'errorKind'> & { rule?: RequestSpec['rule'] };

/** Project requests take the engine's message unless told otherwise. */
function project(spec: ProjectSpecInput): RequestSpec {
  return { rule: 'message', ...spec, errorKind: ProjectError };
}

export function createProjectClient(ctx: RequestContext): ProjectClient {
  return {
    listProjects: () => requestJSON(ctx, project({ path: '/api/project/list', label: 'project list', rule: 'status' })),
    createProject: (req) =>
      requestJSON(ctx, project({ method: 'POST', path: '/api/project/create', json: req, label: 'project create' })),
    getProjectSpec: (projectId) =>
      requestJSON(ctx, project({ path: '/api/project/spec', query: { projectId }, label: 'project spec' })),
    saveProjectSpec: (req) =>
      requestJSON(ctx, project({ method: 'PUT', path: '/api/project/spec', json: req, label: 'project spec save' })),
    listProjectFiles: (projectId) =>
      requestJSON(ctx, project({ path: '/api/project/files', query: { projectId }, label: 'project files' })),
    readProjectFile: (projectId, path) =>
      requestJSON(
        ctx,
        project({ path: '/api/project/file', query: { projectId, path }, formQuery: true, label: 'project file' }),
      ),
    saveProjectFile: (req) =>
      requestJSON(ctx, project({ method: 'PUT', path: '/api/project/file', json: req, label: 'project file save' })),
    revealProject: (projectId) =>
      requestVoid(
        ctx,
        project({ method: 'POST', path: '/api/project/reveal', json: { projectId }, label: 'project reveal' }),
      ),
    getActiveProject: (chatId) =>
      requestJSON(
        ctx,
        project({ path: '/api/project/active', query: { chatId }, label: 'project active', rule: 'status' }),
      ),
    setActiveProject: (req) =>
      requestJSON(ctx, project({ method: 'PUT', path: '/api/project/active', json: req, label: 'project active' })),
  };
}
