// Stand-ins for the views, panels and gates that the frame mounts before their areas are built.
// Each takes the props the frame gives it; replace them one by one.
import type { ReactNode } from 'react';
import type {
  Chat,
  ChatTree,
  Client,
  CodingRunSummary,
  CodingRunView,
  FileSettings,
  FlowBudgetPauseEvent,
  ToolEvent,
  EngineState,
} from '../api';
import type { AuthContextValue } from '../auth/useAuth';
import { Dialog, Drawer } from '../overlays';
import { EmptyState } from '../ui/ViewState';
import { Icon } from '../ui/Icon';
import type { DebugLoggerHandle, UseUpdaterResult } from './placeholderHooks';
import { SAFETY_EXPLANATIONS } from './placeholderHooks';

export function ViewPlaceholder({ title }: { title: string }) {
  return <EmptyState title={title} />;
}

export type SettingsSection =
  | 'providers'
  | 'sap'
  | 'connectors'
  | 'odata'
  | 'models'
  | 'chat'
  | 'appearance'
  | 'websearch'
  | 'coding'
  | 'updates'
  | 'developer';

export interface ChatViewProps {
  client: Client;
  chat: Chat;
  settings: FileSettings | null;
  planModeAvailable: boolean;
  onOpenSettings: (section?: SettingsSection) => void;
  onSetAutoSkill: (on: boolean) => void;
  onOpenCodingRun: (run: CodingRunView) => void;
  onOpenBuildRun: (runId: string) => void;
}
export function ChatView(_props: ChatViewProps) {
  return <ViewPlaceholder title="Chat" />;
}

export interface SessionNotesPanelProps {
  client: Client;
  chatId: string;
  turnCount: number;
}
export function SessionNotesPanel(_props: SessionNotesPanelProps) {
  return null;
}

export interface WorkspacePanelProps {
  tree: ChatTree;
  activeWorkspaceId: string;
  activeChatId: string;
}
export function WorkspacePanel(_props: WorkspacePanelProps) {
  return null;
}

export interface SkillsViewProps {
  client: Client;
  activeSkillIds: string[];
  onToggleSkill: (id: string) => void;
  onClearSkills: () => void;
  onBackToChat: () => void;
}
export function SkillsView(_props: SkillsViewProps) {
  return <ViewPlaceholder title="Skills" />;
}

export interface AgentsViewProps {
  client: Client;
  activeAgentIds: string[];
  onToggleAgent: (id: string) => void;
  onOpenChat: () => void;
}
export function AgentsView(_props: AgentsViewProps) {
  return <ViewPlaceholder title="Agents" />;
}


export function ProjectsView(_props: { client: Client }) {
  return <ViewPlaceholder title="Projects" />;
}

export interface BuildPanelProps {
  client: Client;
  runId: string | null;
  onClose: () => void;
}
export function BuildPanel(_props: BuildPanelProps) {
  return <ViewPlaceholder title="Build" />;
}

export function DashboardsView(_props: { client: Client }) {
  return <ViewPlaceholder title="Dashboards" />;
}

export function InvoiceDeskView(_props: { client: Client }) {
  return <ViewPlaceholder title="Invoice Desk" />;
}

export interface FlowPageProps {
  client: Client;
  onOpenChat: (chatId: string) => void;
}
export function FlowPage(_props: FlowPageProps) {
  return <ViewPlaceholder title="Flow" />;
}

export interface ConnectorsViewProps {
  client: Client;
  onOpenSettings: () => void;
}
export function ConnectorsView(_props: ConnectorsViewProps) {
  return <ViewPlaceholder title="Connectors" />;
}

export interface SettingsViewProps {
  client: Client;
  updater: UseUpdaterResult;
  section: SettingsSection;
  onSectionChange: (section: SettingsSection) => void;
  isSectionHidden: (section: SettingsSection) => boolean;
  onSaved: (settings: FileSettings) => void;
  onConnected: () => void;
  onStartSAPWizard: () => void;
  refreshKey: number;
}
export function SettingsView(_props: SettingsViewProps) {
  return <ViewPlaceholder title="Settings" />;
}

export interface DeveloperViewProps {
  client: Client;
  activity: ToolEvent[];
  engineState: EngineState;
}
export function DeveloperView(_props: DeveloperViewProps) {
  return <ViewPlaceholder title="Developer" />;
}

export function DebugPanel(_props: { client: Client }) {
  return <ViewPlaceholder title="Debug" />;
}

export function ProfileView(_props: { client: Client }) {
  return <ViewPlaceholder title="Profile" />;
}

export function LegalView(_props: { initialSection?: 'terms' | 'privacy' | 'third-party' }) {
  return <ViewPlaceholder title="Legal" />;
}

export interface CodingRunScreenProps {
  client: Client;
  run: CodingRunView;
  onClose: () => void;
}
export function CodingRunScreen(_props: CodingRunScreenProps) {
  return <ViewPlaceholder title="Coding Run" />;
}

export interface LoginScreenProps {
  auth: AuthContextValue;
  onEnter: () => void;
  demoAutoEnter: boolean;
}
/** Local Mode only: this build has no hosted sign-in, so the one way on is to continue. */
export function LoginScreen({ onEnter }: LoginScreenProps) {
  return (
    <div className="login-screen-placeholder" role="dialog" aria-modal="true" aria-label="orvia">
      <EmptyState title="orvia" icon="profile" action={{ label: 'Continue without account', onClick: onEnter }} />
    </div>
  );
}

export interface SAPSystemLoginProps {
  open: boolean;
  onClose: () => void;
  client: Client;
  onConnected: (systemId?: string) => void;
}
export function SAPSystemLogin({ open, onClose }: SAPSystemLoginProps) {
  return (
    <Dialog open={open} onClose={onClose} ariaLabel="New SAP Connection">
      <ViewPlaceholder title="New SAP Connection" />
    </Dialog>
  );
}

export interface LegalGateDialogProps {
  open: boolean;
  onAccept: () => void;
  onOpenLegalView: () => void;
}
/** Draws nothing until the legal texts exist: accepting terms nobody was shown records nothing real. */
export function LegalGateDialog(_props: LegalGateDialogProps) {
  return null;
}

export interface RunLogDrawerProps {
  client: Client;
  open: boolean;
  runId: string | null;
  onClose: () => void;
  onOpenFullView: (runId: string) => void;
}
export function RunLogDrawer({ open, onClose }: RunLogDrawerProps) {
  return (
    <Drawer open={open} onClose={onClose} ariaLabel="Run logs">
      <ViewPlaceholder title="Run logs" />
    </Drawer>
  );
}

export interface TerminalButtonProps {
  runs: CodingRunSummary[];
  onClick: () => void;
}
export function TerminalButton({ onClick }: TerminalButtonProps) {
  return (
    <button type="button" className="icon-button" aria-label="Open run logs" title="Open run logs" onClick={onClick}>
      <Icon name="terminal" size={18} />
    </button>
  );
}

export interface DebugConsoleProps {
  client: Client;
  onClose: () => void;
  logger?: DebugLoggerHandle;
}
/** Docked at the foot of the frame, not modal: the user keeps working above it. */
export function DebugConsole({ onClose }: DebugConsoleProps) {
  return (
    <section className="debug-console-dock" aria-label="Debug console">
      <ViewPlaceholder title="Debug console" />
      <button type="button" className="icon-button" aria-label="Close debug console" onClick={onClose}>
        <Icon name="close" size={16} />
      </button>
    </section>
  );
}

export interface SupportDialogProps {
  client: Client;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}
export function BugReportDialog({ open, onOpenChange }: SupportDialogProps) {
  return (
    <Dialog open={open} onClose={() => onOpenChange(false)} ariaLabel="Report a problem">
      <ViewPlaceholder title="Report a problem" />
    </Dialog>
  );
}
export function FeedbackDialog({ open, onOpenChange }: SupportDialogProps & { cloud?: boolean }) {
  return (
    <Dialog open={open} onClose={() => onOpenChange(false)} ariaLabel="Send feedback">
      <ViewPlaceholder title="Send feedback" />
    </Dialog>
  );
}

export interface CommandMenuProps {
  open: boolean;
  onClose: () => void;
}
export function CommandMenu({ open, onClose }: CommandMenuProps) {
  return (
    <Dialog open={open} onClose={onClose} ariaLabel="Command palette">
      <ViewPlaceholder title="Command palette" />
    </Dialog>
  );
}

export interface FlowBudgetPauseBannerProps {
  pause: FlowBudgetPauseEvent | null;
  onResolve: (resume: boolean) => void;
}
export function FlowBudgetPauseBanner({ pause, onResolve }: FlowBudgetPauseBannerProps) {
  if (!pause) return null;
  return (
    <div className="frame-banner" role="alert">
      <span>{pause.flowName ?? pause.flowId ?? pause.runId}</span>
      <button type="button" className="btn" onClick={() => onResolve(true)}>
        Continue
      </button>
      <button type="button" className="btn btn-ghost" onClick={() => onResolve(false)}>
        Stop here
      </button>
    </div>
  );
}

export function UpdateBanner(_props: { updater: UseUpdaterResult }) {
  return null;
}

export interface SafetyBadgeProps {
  label: string;
  readOnly: boolean;
  onClick?: () => void;
}
export function SafetyBadge({ label, readOnly, onClick }: SafetyBadgeProps) {
  const mode = readOnly && label !== 'read-only' ? 'prd-lockdown' : label;
  const name = `${mode} — ${SAFETY_EXPLANATIONS[mode] ?? SAFETY_EXPLANATIONS['prd-lockdown']}`;
  if (!onClick) {
    return (
      <span className="safety-badge" role="img" aria-label={name} title={name}>
        {mode}
      </span>
    );
  }
  return (
    <button type="button" className="safety-badge" aria-label={name} title={name} onClick={onClick}>
      {mode}
    </button>
  );
}

export function ConnectionProgressProvider({ children }: { client: Client; children?: ReactNode }) {
  return <>{children}</>;
}
