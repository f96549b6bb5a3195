// The project choice of the chat's Build pane: picking or creating a project links it to the
// chat first, and only then reports it.
import type { Client, Project } from '../api';
import { Icon, type SaveRequest } from '../ui';
import { ReadState } from '../ui/views';
import { ProjectButtons, ProjectForm } from './ProjectForm';
import { useProjectList } from './useProjectList';
import { ErrorLine } from './ErrorLine';
import './projects.css';

export type ProjectPickerClient = Pick<Client, 'listProjects' | 'createProject' | 'setActiveProject'>;

export interface ProjectPickerProps {
  client: ProjectPickerClient;
  chatId: string;
  onSelected(project: Project): void;
}

/** Where the link of a picked project to the chat is kept while it is on its way; the chat shows it. */
export const chatLinkKey = (chatId: string) => `project-link:link/${chatId}`;

export function ProjectPicker({ client, chatId, onSelected }: ProjectPickerProps) {
  const keptKey = `build-pane:${chatId}:new-name`;
  const list = useProjectList(client, keptKey);

  const pick = async (request: SaveRequest<Project>) => {
    const project = await list.run(request);
    if (project) onSelected(project);
    return project !== undefined;
  };
  const create = (name: string) =>
    pick({
      failure: `Project “${name}” not created`,
      task: async () => {
        const project = await client.createProject({ name });
        await client.setActiveProject({ chatId, projectId: project.id });
        return project;
      },
      keep: { key: keptKey, value: name },
    });

  return (
    <section className="project-picker" aria-label="Build mode">
      <header className="projects-head">
        <h2 className="projects-title">
          <Icon name="build" size={16} /> Build mode
        </h2>
        <p className="muted">Pick or create a project. The spec and generated code live in a folder on your disk.</p>
      </header>
      <ErrorLine message={list.error} />
      <ReadState read={list.read} failure="Projects could not be loaded." loading={null}>
        {() =>
          list.projects.length === 0 ? (
            <p className="muted">No projects yet — create one below.</p>
          ) : (
            <ProjectButtons
              projects={list.projects}
              disabled={list.busy}
              onPick={(project) =>
                void pick({
                  failure: `Project “${project.name}” not linked to the chat`,
                  task: async () => {
                    await client.setActiveProject({ chatId, projectId: project.id });
                    return project;
                  },
                  keep: { key: chatLinkKey(chatId), value: project.id, whileSaving: true },
                })
              }
            />
          )
        }
      </ReadState>
      <ProjectForm busy={list.busy} keptKey={keptKey} onCreate={create} />
    </section>
  );
}
