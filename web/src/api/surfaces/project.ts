// Build-mode projects: folders on the user's disk, their specification and
// files, and the link of a chat to a project. Every failure is a ProjectError.

import { ProjectError } from '../core/errors';
import { requestJSON, requestVoid, type RequestContext, type RequestSpec } from '../core/request';
import {
  ProjectActiveSchema,
  ProjectFileSchema,
  ProjectFilesResponseSchema,
  ProjectListResponseSchema,
  ProjectSchema,
  ProjectSpecSchema,
  type Project,
  type ProjectActive,
  type ProjectActiveRequest,
  type ProjectCreateRequest,
  type ProjectFile,
  type ProjectFileSaveRequest,
  type ProjectFilesResponse,
  type ProjectListResponse,
  type ProjectSpec,
  type ProjectSpecSaveRequest,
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
    listProjects: () =>
      requestJSON(
        ctx,
        project({ path: '/api/project/list', label: 'project list', rule: 'status' }),
        ProjectListResponseSchema,
      ),
    createProject: (req) =>
      requestJSON(
        ctx,
        project({ method: 'POST', path: '/api/project/create', json: req, label: 'project create' }),
        ProjectSchema,
      ),
    getProjectSpec: (projectId) =>
      requestJSON(
        ctx,
        project({ path: '/api/project/spec', query: { projectId }, label: 'project spec' }),
        ProjectSpecSchema,
      ),
    saveProjectSpec: (req) =>
      requestJSON(
        ctx,
        project({ method: 'PUT', path: '/api/project/spec', json: req, label: 'project spec save' }),
        ProjectSpecSchema,
      ),
    listProjectFiles: (projectId) =>
      requestJSON(
        ctx,
        project({ path: '/api/project/files', query: { projectId }, label: 'project files' }),
        ProjectFilesResponseSchema,
      ),
    readProjectFile: (projectId, path) =>
      requestJSON(
        ctx,
        project({ path: '/api/project/file', query: { projectId, path }, formQuery: true, label: 'project file' }),
        ProjectFileSchema,
      ),
    saveProjectFile: (req) =>
      requestJSON(
        ctx,
        project({ method: 'PUT', path: '/api/project/file', json: req, label: 'project file save' }),
        ProjectFileSchema,
      ),
    revealProject: (projectId) =>
      requestVoid(
        ctx,
        project({ method: 'POST', path: '/api/project/reveal', json: { projectId }, label: 'project reveal' }),
      ),
    getActiveProject: (chatId) =>
      requestJSON(
        ctx,
        project({ path: '/api/project/active', query: { chatId }, label: 'project active', rule: 'status' }),
        ProjectActiveSchema,
      ),
    setActiveProject: (req) =>
      requestJSON(
        ctx,
        project({ method: 'PUT', path: '/api/project/active', json: req, label: 'project active' }),
        ProjectActiveSchema,
      ),
  };
}
