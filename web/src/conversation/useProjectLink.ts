// Build mode and the chat's project: a chat linked to a project opens in build mode; going back
// to the project list unlinks it in the engine too.
import { useEffect, useState } from 'react';
import type { Client } from '../api';

export interface ProjectLink {
  buildMode: boolean;
  setBuildMode(on: boolean): void;
  /** Empty while no project is linked. */
  projectId: string;
  setProjectId(id: string): void;
  unlink(): void;
}

/** `linkedAtStart` is the project the engine had linked to the chat when the view opened. */
export function useProjectLink(
  client: Pick<Client, 'setActiveProject'>,
  chatId: string,
  linkedAtStart: string,
): ProjectLink {
  const [buildMode, setBuildMode] = useState(false);
  const [projectId, setProjectId] = useState('');
  useEffect(() => {
    if (!linkedAtStart) return;
    setProjectId(linkedAtStart);
    setBuildMode(true);
  }, [linkedAtStart]);

  const unlink = () => {
    setProjectId('');
    client.setActiveProject({ chatId, projectId: '' }).catch(() => {});
  };

  return { buildMode, setBuildMode, projectId, setProjectId, unlink };
}
