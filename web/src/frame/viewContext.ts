// What a view's registry row receives from the frame: the engine client, the shared state and
// named ways to move elsewhere. Views never switch the view themselves.
import type { Client, CodingRunView, EngineState, ToolEvent } from '../api';
import type { ChatSection } from '../chat';
import type { SettingsDocument, SettingsSection } from '../settings';
import type { UseUpdaterResult } from '../updater';

/**
 * The chat section (tree, active position, per-chat streams and the tree operations); absent
 * parts are undefined until the tree loaded.
 */
export interface ChatTreeHandle extends ChatSection {
  /** Adds or removes one id of the active chat's skills or agents; true when it was added. */
  toggleActiveList(field: 'skillIds' | 'agentIds', id: string): boolean;
}

/** Where other views asked the frame to open a view at. */
export interface ViewTargets {
  settingsSection: SettingsSection;
  /** Raised after the SAP wizard connected a system; the settings view reloads on every change. */
  settingsRefreshKey: number;
  buildRunId: string | null;
  codingRun: CodingRunView | null;
}

export interface ViewContext {
  client: Client;
  settingsDocument: SettingsDocument;
  /** Whether a feature flag is on. */
  flagOn(key: string): boolean;
  updater: UseUpdaterResult;
  engine: { state: EngineState; activity: ToolEvent[] };
  chatTree: ChatTreeHandle;
  targets: ViewTargets;
  /** Shows the chat view; with an id, that chat of the active workspace (another is ignored). */
  openChat(chatId?: string): void;
  openSettings(section?: SettingsSection): void;
  setSettingsSection(section: SettingsSection): void;
  /** The settings view saved a document: probes the readiness again. */
  settingsSaved(): void;
  /** Reloads the engine state, e.g. after a connect. */
  reloadEngine(): void;
  startSAPWizard(): void;
  /** Opens the run-log drawer at a coding run. */
  showCodingRunLog(run: CodingRunView): void;
  /** Opens the run-log drawer on its run list. */
  openRunLogs(): void;
  openBuildRun(runId: string): void;
  openDashboards(): void;
  /** The profile view, where a signed-out user signs in. */
  openProfile(): void;
}

/** The chat section as views reach it. */
export function chatTreeHandle(section: ChatSection): ChatTreeHandle {
  return {
    ...section,
    toggleActiveList: (field, id) => {
      const ids = section[field];
      const added = !ids.includes(id);
      const next = added ? [...ids, id] : ids.filter((x) => x !== id);
      if (field === 'skillIds') section.setActiveSkills(next);
      else section.setActiveAgents(next);
      return added;
    },
  };
}
