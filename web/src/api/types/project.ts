// Build-mode projects: real folders on the user's disk that hold a
// specification and the generated code.

import * as v from '../core/schema';

export const ProjectSchema = v.object({
  id: v.string(),
  name: v.string(),
  /** The project folder. */
  path: v.string(),
  createdAt: v.optional(v.string()),
});
export type Project = v.InferOutput<typeof ProjectSchema>;

export const ProjectListResponseSchema = v.object({
  projects: v.array(ProjectSchema),
});
export type ProjectListResponse = v.InferOutput<typeof ProjectListResponseSchema>;

export interface ProjectCreateRequest {
  name: string;
  /** Parent folder; absent: "orvia-projects" in the user's Documents folder. */
  baseDir?: string;
}

export const ProjectSpecSchema = v.object({
  projectId: v.string(),
  /** The specification file, "spec/spec.md" in the project. */
  path: v.string(),
  /** Empty while the file does not exist yet (a new project). */
  content: v.string(),
});
export type ProjectSpec = v.InferOutput<typeof ProjectSpecSchema>;

export interface ProjectSpecSaveRequest {
  projectId: string;
  content: string;
}

export const ProjectFileEntrySchema = v.object({
  /** Relative to the project. */
  path: v.string(),
  /** Bytes. */
  size: v.optional(v.number()),
});

export const ProjectFilesResponseSchema = v.object({
  projectId: v.string(),
  files: v.array(ProjectFileEntrySchema),
});
export type ProjectFilesResponse = v.InferOutput<typeof ProjectFilesResponseSchema>;

export const ProjectFileSchema = v.object({
  projectId: v.string(),
  /** Generated code lives under "src/". */
  path: v.string(),
  content: v.string(),
});
export type ProjectFile = v.InferOutput<typeof ProjectFileSchema>;

export interface ProjectFileSaveRequest {
  projectId: string;
  path: string;
  content: string;
}

export const ProjectActiveSchema = v.object({
  chatId: v.optional(v.string()),
  /** The project linked to the chat. */
  projectId: v.optional(v.string()),
});
export type ProjectActive = v.InferOutput<typeof ProjectActiveSchema>;

export interface ProjectActiveRequest {
  chatId: string;
  /** Empty: unlink the chat. */
  projectId?: string;
}
