// The one side column beside the chat: the report preview, or the Build pane. The pane stays
// while it slides out, hidden from assistive technology.
import {
  ColumnResizeHandle,
  HTMLPreviewPanel,
  injectThemeTokens,
  type ColumnResize,
  type HtmlReportBlock,
} from '../markdown';
import type { ChatTurn, CodingRunView, Project } from '../api';
import {
  BriefPanel,
  ProjectPicker,
  SpecPanel,
  type BriefPanelClient,
  type ProjectPickerClient,
  type SpecPanelClient,
} from '../projects';
import { Icon } from '../ui';

/** The report as it was when its Save was pressed: what a dashboard keeps. */
export interface DashboardSnapshot {
  title: string;
  html: string;
}

export interface SideColumnProps {
  previewResize: ColumnResize;
  specResize: ColumnResize;
  /** The open preview's report block, or null. */
  preview: HtmlReportBlock | null;
  themeId: string;
  onClosePreview(): void;
  onSavePreview(snapshot: DashboardSnapshot): void;
  buildPane: { present: boolean; leaving: boolean };
  client: ProjectPickerClient & BriefPanelClient & SpecPanelClient;
  chatId: string;
  projectId: string;
  turns: readonly ChatTurn[];
  onProjectSelected(project: Project): void;
  onBackToProjects(): void;
  onCodingRunActive(run: CodingRunView): void;
  onBuildLaunched(runId: string): void;
}

/** The last finished reply: the Build pane reads again once per turn, not once per streamed chunk. */
function lastSettledAssistantContent(turns: readonly ChatTurn[]): string {
  return turns.findLast((turn) => turn.role === 'assistant' && !turn.pending)?.content ?? '';
}

export function SideColumn(props: SideColumnProps) {
  const { preview, buildPane } = props;
  if (preview) {
    const html = injectThemeTokens(preview.html, props.themeId);
    return (
      <aside className="chat-side chat-side-preview" aria-label="Report preview">
        <ColumnResizeHandle resize={props.previewResize} />
        <HTMLPreviewPanel
          html={html}
          title={preview.title}
          onClose={props.onClosePreview}
          onSave={() => props.onSavePreview({ title: preview.title, html })}
        />
      </aside>
    );
  }
  if (!buildPane.present) return null;
  // The panels' refresh key and the source of the editor's proposals.
  const lastAssistantText = lastSettledAssistantContent(props.turns);
  return (
    <aside
      className="chat-side chat-side-build"
      aria-label="Build"
      data-leaving={buildPane.leaving || undefined}
      aria-hidden={buildPane.leaving || undefined}
    >
      <ColumnResizeHandle resize={props.specResize} />
      <div className="build-pane">
        {props.projectId ? (
          <>
            <button
              type="button"
              className="btn btn-ghost"
              aria-label="Back to project list"
              onClick={props.onBackToProjects}
            >
              <Icon name="arrow-left" size={14} /> Projects
            </button>
            <BriefPanel
              client={props.client}
              projectId={props.projectId}
              refreshKey={lastAssistantText}
              onCodingRunActive={props.onCodingRunActive}
              onBuildLaunched={props.onBuildLaunched}
            />
            <SpecPanel
              client={props.client}
              projectId={props.projectId}
              lastAssistantText={lastAssistantText}
              refreshKey={lastAssistantText}
            />
          </>
        ) : (
          <ProjectPicker client={props.client} chatId={props.chatId} onSelected={props.onProjectSelected} />
        )}
      </div>
    </aside>
  );
}
