// The Projects view: the list and creation of projects, and one project's brief and spec.
import { useRef, useState } from 'react';
import type { Client, Project } from '../api';
import { EmptyState, Icon } from '../ui';
import { ReadState } from '../ui/views';
import { BriefPanel, type BriefPanelClient } from './BriefPanel';
import { ProjectButtons, ProjectForm } from './ProjectForm';
import { SpecPanel, type SpecPanelClient } from './SpecPanel';
import { useProjectList } from './useProjectList';
import { ErrorLine } from './ErrorLine';
import './projects.css';

export type ProjectsViewClient = Pick<Client, 'listProjects' | 'createProject'> & BriefPanelClient & SpecPanelClient;

export function ProjectsView({ client }: { client: ProjectsViewClient }) {
  const [open, setOpen] = useState<Project | null>(null);
  if (open) return <ProjectDetail client={client} project={open} onBack={() => setOpen(null)} />;
  return <ProjectListPage client={client} onOpen={setOpen} />;
}

const NEW_PROJECT_NAME = 'projects:new-name';

function ProjectListPage({ client, onOpen }: { client: ProjectsViewClient; onOpen(project: Project): void }) {
  const list = useProjectList(client, NEW_PROJECT_NAME);
  const nameRef = useRef<HTMLInputElement>(null);

  const create = async (name: string) => {
    const created = await list.run({
      failure: `Project “${name}” not created`,
      task: () => client.createProject({ name }),
      keep: { key: NEW_PROJECT_NAME, value: name },
    });
    if (!created) return false;
    await list.reload();
    onOpen(created);
    return true;
  };

  return (
    <div className="projects-view">
      <header className="projects-head">
        <h1 className="projects-title">
          <Icon name="build" size={18} /> Projects
        </h1>
        <p className="muted">
          Spec-driven development projects. Each one is a folder on your disk holding the spec and generated code.
        </p>
      </header>
      <ErrorLine message={list.error} />
      <ReadState read={list.read} failure="Projects could not be loaded." loading={null}>
        {() =>
          list.projects.length === 0 ? (
            <EmptyState
              title="No projects yet"
              icon="build"
              action={{ label: 'Create your first project', onClick: () => nameRef.current?.focus() }}
            >
              Each project is a folder on your disk holding the spec and generated code.
            </EmptyState>
          ) : (
            <ProjectButtons projects={list.projects} disabled={list.busy} onPick={onOpen} />
          )
        }
      </ReadState>
      <ProjectForm busy={list.busy} withIcon inputRef={nameRef} keptKey={NEW_PROJECT_NAME} onCreate={create} />
    </div>
  );
}

interface ProjectDetailProps {
  client: ProjectsViewClient;
  project: Project;
  onBack(): void;
}

function ProjectDetail({ client, project, onBack }: ProjectDetailProps) {
  const [refreshes, setRefreshes] = useState(0);
  const refreshKey = `t${refreshes}`;
  return (
    <div className="projects-view project-detail">
      <nav className="project-bar" aria-label={project.name}>
        <button type="button" className="link-button" onClick={onBack}>
          <Icon name="arrow-left" size={14} /> Projects
        </button>
        <button type="button" className="link-button" onClick={() => setRefreshes((n) => n + 1)}>
          <Icon name="regenerate" size={14} /> Refresh
        </button>
      </nav>
      <BriefPanel client={client} projectId={project.id} refreshKey={refreshKey} />
      <SpecPanel client={client} projectId={project.id} lastAssistantText="" refreshKey={refreshKey} />
    </div>
  );
}
