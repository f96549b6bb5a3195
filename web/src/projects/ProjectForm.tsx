// The creation form of the Projects view and the picker: a trimmed name, nothing blank.
import { useRef, useState, type FormEvent, type RefObject } from 'react';
import type { Project } from '../api';
import { afterSent, DrawnList, Icon, useSaves } from '../ui';

export interface ProjectFormProps {
  busy: boolean;
  withIcon?: boolean;
  inputRef?: RefObject<HTMLInputElement | null>;
  /** Where a name whose creation failed is kept, so that the form shows it again. */
  keptKey: string;
  /** Receives the trimmed name; true when the project was created. */
  onCreate(name: string): Promise<boolean>;
}

export function ProjectForm({ busy, withIcon = false, inputRef, keptKey, onCreate }: ProjectFormProps) {
  const saves = useSaves();
  const [name, setNameState] = useState(() => saves.kept<string>(keptKey)?.value ?? '');
  // The field as typed, read after a creation's wait.
  const typed = useRef(name);
  const setName = (text: string) => {
    typed.current = text;
    setNameState(text);
    saves.track(keptKey, text);
  };
  const trimmed = name.trim();
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (busy || trimmed === '') return;
    const sent = name;
    // What was typed while the project was being created stays.
    if (await onCreate(trimmed)) setName(afterSent(typed.current, sent));
  };
  return (
    <form className="project-form" onSubmit={submit}>
      <input
        ref={inputRef}
        className="field"
        aria-label="New project name"
        placeholder="e.g. Clean Core RFC"
        value={name}
        onChange={(event) => setName(event.target.value)}
      />
      <button type="submit" className="btn btn-primary" disabled={busy || trimmed === ''}>
        {withIcon ? <Icon name="plus" size={14} /> : null}
        {busy ? 'Creating…' : 'Create project'}
      </button>
    </form>
  );
}

export interface ProjectButtonsProps {
  projects: readonly Project[];
  disabled: boolean;
  onPick(project: Project): void;
}

export function ProjectButtons({ projects, disabled, onPick }: ProjectButtonsProps) {
  return (
    <DrawnList as="ul" list="projects" rows={projects} rowSize={52} className="project-list">
      {(project) => (
        <li key={project.id}>
          <button type="button" className="project-item" disabled={disabled} onClick={() => onPick(project)}>
            <span className="project-item-name">{project.name}</span>
            <span className="project-item-path">{project.path}</span>
          </button>
        </li>
      )}
    </DrawnList>
  );
}
