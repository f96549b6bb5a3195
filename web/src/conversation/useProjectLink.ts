// Build mode and the chat's project: a chat linked to a project opens in build mode; going back
// to the project list unlinks it in the engine first, and a refused unlink leaves the chat linked,
// as the engine has it, and says so. A chat shown again while its unlink is on its way shows no project.
import { useEffect, useRef, useState } from 'react';
import type { Client } from '../api';
import { useKeptCopy, useSaves } from '../ui';

export interface ProjectLink {
  buildMode: boolean;
  setBuildMode(on: boolean): void;
  /** Empty while no project is linked. */
  projectId: string;
  setProjectId(id: string): void;
  unlink(): Promise<void>;
}

/** `linkedAtStart` is the project the engine had linked to the chat when the view opened. */
export function useProjectLink(
  client: Pick<Client, 'setActiveProject'>,
  chatId: string,
  linkedAtStart: string,
): ProjectLink {
  const saves = useSaves();
  const [buildMode, setBuildMode] = useState(false);
  const [linked, setProjectId] = useState('');
  const unlinking = `project-link:unlink/${chatId}`;
  const projectId = useKeptCopy(unlinking) ? '' : linked;
  const shownChat = useRef(chatId);
  useEffect(() => {
    shownChat.current = chatId;
  }, [chatId]);
  useEffect(() => {
    if (!linkedAtStart) return;
    setProjectId(linkedAtStart);
    setBuildMode(true);
  }, [linkedAtStart]);

  const unlink = async () => {
    const forChat = chatId;
    const outcome = await saves.run({
      failure: 'Project not unlinked from the chat',
      task: () => client.setActiveProject({ chatId: forChat, projectId: '' }),
      keep: { key: unlinking, value: null, whileSaving: true },
      // The build pane has no line of its own for it.
      inline: false,
      stillShown: () => shownChat.current === forChat,
    });
    if (outcome?.ok) setProjectId('');
  };

  return { buildMode, setBuildMode, projectId, setProjectId, unlink };
}
