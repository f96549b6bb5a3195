// The one list of views. The rail's items and groups, the view guard and the frame's rendering
// all read it; adding a view means one row here and one area folder.
import type { ReactNode } from 'react';
import { flagEnabled, settingsFlag, viewFlag, VIEWS, type FeatureFlags, type View } from '../flags';
import { ErrorState, lazyComponent, type IconName, type LazyArea } from '../ui';
import type { SettingsViewProps } from '../settings/views';
import type { ViewContext } from './viewContext';
import { NoCodingRun } from './CodingRunDeepLink';
import {
  accountArea,
  catalogArea,
  connectorsArea,
  conversationArea,
  dashboardsArea,
  devtoolsArea,
  flowsArea,
  invoiceDeskArea,
  laterArea,
  legalArea,
  mindArea,
  projectsArea,
  runsArea,
} from './areaLoaders';

export { VIEWS, type View };

const ChatView = lazyComponent(conversationArea, (area) => area.ChatView);
const SessionNotesPanel = lazyComponent(conversationArea, (area) => area.SessionNotesPanel);
const ProfileView = lazyComponent(accountArea, (area) => area.ProfileView);
const SkillsView = lazyComponent(catalogArea, (area) => area.SkillsView);
const AgentsView = lazyComponent(catalogArea, (area) => area.AgentsView);
const ConnectorsView = lazyComponent(connectorsArea, (area) => area.ConnectorsView);
const DashboardsView = lazyComponent(dashboardsArea, (area) => area.DashboardsView);
const DeveloperView = lazyComponent(devtoolsArea, (area) => area.DeveloperView);
const DebugPanel = lazyComponent(devtoolsArea, (area) => area.DebugPanel);
const FlowPage = lazyComponent(flowsArea, (area) => area.FlowPage);
const InvoiceDeskView = lazyComponent(invoiceDeskArea, (area) => area.InvoiceDeskView);
const LegalView = lazyComponent(legalArea, (area) => area.LegalView);
const MindView = lazyComponent(mindArea, (area) => area.MindView);
const ProjectsView = lazyComponent(projectsArea, (area) => area.ProjectsView);
const BuildPanel = lazyComponent(runsArea, (area) => area.BuildPanel);
const CodingRunScreen = lazyComponent(runsArea, (area) => area.CodingRunScreen);
// The settings view with the SAP area's panels, which it hosts as its SAP section.
const settingsViews = laterArea(({ settings, sap }) => ({
  SettingsView: (props: Omit<SettingsViewProps, 'panels'>) => (
    <settings.SettingsView {...props} panels={sap.SAP_SETTINGS_PANELS} />
  ),
}));
const SettingsView = lazyComponent(settingsViews, (area) => area.SettingsView);

export type NavGroupLabel = 'Work' | 'System';

/** The rail's groups in render order. */
export const NAV_GROUP_LABELS: readonly NavGroupLabel[] = ['Work', 'System'];

export interface ViewRow {
  id: View;
  /** The rail label, also used in the view's loading and error states. */
  label: string;
  icon?: IconName;
  /** The rail group; a view without one is reached only from elsewhere. */
  group?: NavGroupLabel;
  /** Shown only while the debug tools are available. */
  needsDebugTools?: boolean;
  /** The view itself; null shows an empty frame (e.g. chat before the chat tree loaded). */
  render(ctx: ViewContext): ReactNode;
  /** The chunk of a view that is loaded on first use. */
  area?: LazyArea<unknown>;
}

export const VIEW_REGISTRY: readonly ViewRow[] = [
  {
    id: 'chat',
    label: 'Chat',
    area: conversationArea,
    render: (ctx) => {
      const section = ctx.chatTree;
      const chat = section.activeChat;
      if (!chat) {
        if (!section.chatsLoadFailed) return null;
        return (
          <ErrorState
            title="Chat history could not be loaded."
            retry={{ label: 'Try again', onClick: section.loadChatTree }}
          />
        );
      }
      return (
        <div className="chat-layout">
          <ChatView
            key={chat.id}
            client={ctx.client}
            chat={chat}
            streams={section.streams}
            drafts={section.drafts}
            skillIds={section.skillIds}
            agentIds={section.agentIds}
            systemIds={section.systemIds}
            connectorIds={section.connectorIds}
            setSkillIds={section.setActiveSkills}
            setAgentIds={section.setActiveAgents}
            setSystemIds={section.handleSetSystemIds}
            setConnectorIds={section.handleSetConnectorIds}
            settings={ctx.settingsDocument.settings}
            planModeAvailable={ctx.flagOn('ui.chat.planMode')}
            onOpenSettings={ctx.openSettings}
            onToggleAutoSkill={(on) =>
              ctx.settingsDocument.update((loaded) => ({ ...loaded, chat: { ...loaded.chat, autoSkill: on } }))
            }
            onChooseLocalModel={ctx.settingsDocument.chooseLocalModel}
            onOpenDashboards={ctx.openDashboards}
            onOpenProfile={ctx.openProfile}
            onCodingRunActive={ctx.showCodingRunLog}
            onBuildLaunched={ctx.openBuildRun}
          />
          <SessionNotesPanel
            client={ctx.client}
            chatId={chat.id}
            turnCount={chat.turns.filter((turn) => !turn.pending).length}
          />
        </div>
      );
    },
  },
  {
    id: 'skills',
    label: 'Skills',
    area: catalogArea,
    icon: 'skills',
    group: 'Work',
    render: (ctx) => (
      <SkillsView
        client={ctx.client}
        activeSkills={ctx.chatTree.skillIds}
        onToggle={(id) => ctx.chatTree.toggleActiveList('skillIds', id)}
        onClear={() => ctx.chatTree.setActiveSkills([])}
        onOpenChat={() => ctx.openChat()}
      />
    ),
  },
  {
    id: 'agents',
    label: 'Agents',
    area: catalogArea,
    icon: 'agents',
    group: 'Work',
    render: (ctx) => (
      <AgentsView
        client={ctx.client}
        activeAgents={ctx.chatTree.agentIds}
        onToggle={(id) => {
          if (ctx.chatTree.toggleActiveList('agentIds', id)) ctx.openChat();
        }}
        onOpenChat={() => ctx.openChat()}
      />
    ),
  },
  {
    id: 'mind',
    label: 'Mind',
    area: mindArea,
    icon: 'mind',
    group: 'Work',
    render: (ctx) => (
      <MindView client={ctx.client} settings={ctx.settingsDocument.settings} setView={() => ctx.openSettings()} />
    ),
  },
  {
    id: 'projects',
    label: 'Projects',
    area: projectsArea,
    icon: 'build',
    group: 'Work',
    render: (ctx) => <ProjectsView client={ctx.client} />,
  },
  {
    id: 'build',
    label: 'Build',
    area: runsArea,
    icon: 'build',
    group: 'Work',
    render: (ctx) => (
      <BuildPanel
        client={ctx.client}
        runId={ctx.targets.buildRunId}
        onActive={ctx.openBuildRun}
        onClose={() => ctx.openChat()}
      />
    ),
  },
  {
    id: 'dashboards',
    label: 'Dashboards',
    area: dashboardsArea,
    icon: 'dashboard',
    group: 'Work',
    render: (ctx) => <DashboardsView client={ctx.client} />,
  },
  {
    id: 'invoice-desk',
    label: 'Invoice Desk',
    area: invoiceDeskArea,
    icon: 'dashboard',
    group: 'Work',
    render: (ctx) => <InvoiceDeskView client={ctx.client} />,
  },
  {
    id: 'flow',
    label: 'Flow',
    area: flowsArea,
    icon: 'flow',
    group: 'Work',
    render: (ctx) => <FlowPage client={ctx.client} onOpenChat={ctx.openChat} />,
  },
  {
    id: 'connectors',
    label: 'Connectors',
    area: connectorsArea,
    icon: 'plug',
    group: 'System',
    render: (ctx) => <ConnectorsView client={ctx.client} onOpenSettings={() => ctx.openSettings('connectors')} />,
  },
  {
    id: 'settings',
    label: 'Settings',
    area: settingsViews,
    icon: 'settings',
    group: 'System',
    render: (ctx) => (
      <SettingsView
        client={ctx.client}
        updater={ctx.updater}
        section={ctx.targets.settingsSection}
        setSection={ctx.setSettingsSection}
        isSectionHidden={(section) => !ctx.flagOn(settingsFlag(section))}
        onSaved={ctx.settingsSaved}
        onConnected={ctx.reloadEngine}
        onStartSAPWizard={ctx.startSAPWizard}
        refreshKey={ctx.targets.settingsRefreshKey}
        store={ctx.settingsDocument.store}
      />
    ),
  },
  {
    id: 'dev',
    label: 'Developer',
    area: devtoolsArea,
    icon: 'developer',
    group: 'System',
    needsDebugTools: true,
    render: (ctx) => (
      <DeveloperView client={ctx.client} activity={ctx.engine.activity} engineState={ctx.engine.state} />
    ),
  },
  {
    id: 'debug',
    label: 'Debug',
    area: devtoolsArea,
    icon: 'debug',
    group: 'System',
    render: (ctx) => <DebugPanel client={ctx.client} />,
  },
  {
    id: 'profile',
    label: 'Profile',
    area: accountArea,
    icon: 'profile',
    group: 'System',
    render: (ctx) => <ProfileView client={ctx.client} />,
  },
  {
    id: 'legal',
    label: 'Legal',
    area: legalArea,
    icon: 'knowledge',
    group: 'System',
    render: () => <LegalView initialSection="terms" />,
  },
  {
    id: 'coding-run',
    label: 'Coding Run',
    area: runsArea,
    render: (ctx) => {
      const run = ctx.targets.codingRun;
      if (!run) return <NoCodingRun openRunLogs={ctx.openRunLogs} />;
      return <CodingRunScreen client={ctx.client} runId={run.runId ?? ''} onClose={() => ctx.openChat()} />;
    },
  },
];

const ROWS_BY_ID: ReadonlyMap<View, ViewRow> = new Map(VIEW_REGISTRY.map((row) => [row.id, row]));

export function viewRow(view: View): ViewRow {
  const row = ROWS_BY_ID.get(view);
  if (!row) throw new Error(`no registry row for view ${view}`);
  return row;
}

export interface ViewAccess {
  flags: FeatureFlags | null | undefined;
  debugToolsAvailable: boolean;
}

/** Whether a view may be shown: its flag is on, and some views need the debug tools. */
export function viewAllowed(view: View, access: ViewAccess): boolean {
  if (viewRow(view).needsDebugTools && !access.debugToolsAvailable) return false;
  return flagEnabled(access.flags, viewFlag(view));
}

/** The view to show instead of `view`; chat can never be hidden, so this cannot loop. */
export function guardView(view: View, access: ViewAccess): View {
  return viewAllowed(view, access) ? view : 'chat';
}

export interface NavItem {
  id: View;
  label: string;
  icon: IconName;
}

export interface VisibleNavGroup {
  label: NavGroupLabel;
  items: NavItem[];
}

/** The rail's groups with only their visible items; a group left empty is dropped. */
export function visibleNavGroups(access: ViewAccess): VisibleNavGroup[] {
  return NAV_GROUP_LABELS.map((label) => ({
    label,
    items: VIEW_REGISTRY.filter((row) => row.group === label && row.icon && viewAllowed(row.id, access)).map((row) => ({
      id: row.id,
      label: row.label,
      icon: row.icon as IconName,
    })),
  })).filter((group) => group.items.length > 0);
}

/** Every chunk of a view that is loaded on first use. */
export const VIEW_AREAS: readonly LazyArea<unknown>[] = [
  ...new Set(VIEW_REGISTRY.flatMap((row) => (row.area ? [row.area] : []))),
];
