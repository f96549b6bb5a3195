// Build mode and the chat's project: a chat linked to a project opens in build mode; going back
// to the project list unlinks it in the engine first, and a refused unlink leaves the chat linked,
// as the engine has it, and says so. A chat shown again while its unlink is on its way shows no project;
// one shown again while a picked project's link is on its way shows that project, and reads the
// chat's project again once the link ended.
import { useEffect, useRef, useState } from 'react';
import type { Client } from '../api';
import { chatLinkKey } from '../projects';
import { useKeptCopy, useSaves } from '../ui';

export interface ProjectLink {
  buildMode: boolean;
  setBuildMode(on: boolean): void;
  /** Empty while no project is linked. */
  projectId: string;
  setProjectId(id: string): void;
  unlink(): Promise<void>;
}

/**
 * `linkedAtStart` is the project the engine had linked to the chat when the view opened;
 * `rereadLink` reads it again.
 */
export function useProjectLink(
  client: Pick<Client, 'setActiveProject'>,
  chatId: string,
  linkedAtStart: string,
  rereadLink: () => unknown,
): ProjectLink {
  const saves = useSaves();
  const [buildMode, setBuildMode] = useState(false);
  const [linked, setProjectId] = useState('');
  const unlinking = `project-link:unlink/${chatId}`;
  const linking = useKeptCopy<string>(chatLinkKey(chatId), rereadLink);
  const projectId = useKeptCopy(unlinking) ? '' : (linking?.value ?? linked);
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

  // A link on its way shows its project in the Build pane.
  return { buildMode: buildMode || linking !== undefined, setBuildMode, projectId, setProjectId, unlink };
}
