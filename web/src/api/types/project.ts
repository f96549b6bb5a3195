// Build-mode projects: real folders on the user's disk that hold a
// specification and the generated code.

export interface Project {
  id: string;
  name: string;
  /** The project folder. */
  path: string;
  createdAt?: string;
}

export interface ProjectListResponse {
  projects: Project[];
}

export interface ProjectCreateRequest {
  name: string;
  /** Parent folder; absent: "orvia-projects" in the user's Documents folder. */
  baseDir?: string;
}

export interface ProjectSpec {
  projectId: string;
  /** The specification file, "spec/spec.md" in the project. */
  path: string;
  /** Empty while the file does not exist yet (a new project). */
  content: string;
}

export interface ProjectSpecSaveRequest {
  projectId: string;
  content: string;
}

export interface ProjectFileEntry {
  /** Relative to the project. */
  path: string;
  /** Bytes. */
  size?: number;
}

export interface ProjectFilesResponse {
  projectId: string;
  files: ProjectFileEntry[];
}

export interface ProjectFile {
  projectId: string;
  /** Generated code lives under "src/". */
  path: string;
  content: string;
}

export interface ProjectFileSaveRequest {
  projectId: string;
  path: string;
  content: string;
}

export interface ProjectActive {
  chatId?: string;
  /** The project linked to the chat. */
  projectId?: string;
}

export interface ProjectActiveRequest {
  chatId: string;
  /** Empty: unlink the chat. */
  projectId?: string;
}
