// Every area whose view can be left while its save is on its way: the view shown again shows the
// copy being saved, not what the engine held before, and no read replaces it until the save ended;
// then the engine is read again and its answer shows.
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import type { ReactElement } from 'react';
import { describe, expect, it, vi } from 'vitest';
import type {
  CodingRunView,
  Dashboard,
  DocLibDocument,
  MindSession,
  NoteSummary,
  ODataExposureUpdate,
  ODataServiceView,
  ProjectFileSaveRequest,
  UserMindProfileResponse,
} from '../api';
import { LearnedProfile } from '../account/LearnedProfile';
import { SaveReportDialog } from '../conversation/SaveReportDialog';
import { SessionNotesPanel } from '../conversation/SessionNotesPanel';
import { DashboardsView } from '../dashboards/DashboardsView';
import { DocLibView } from '../knowledge/DocLibView';
import { SessionsPane } from '../mind/SessionsPane';
import { CodingRunScreen } from '../runs/CodingRunScreen';
import { FakeBridgeClient } from '../fakeBridge';
import { OverlayProvider } from '../overlays';
import { SpecPanel } from '../projects/SpecPanel';
import { SettingsView } from '../settings/SettingsView';
import { ODataSettings } from '../settings/panels/ODataPanel';
import { SavesProvider, ToastProvider } from '../ui';
import { CodingRunDeepLink, NoCodingRun } from './CodingRunDeepLink';

/** A write that ends when the test says so, changing the engine's state then. */
function heldWrite() {
  const waiting: (() => void)[] = [];
  const write = <A extends unknown[]>(apply: (...args: A) => void) =>
    vi.fn(
      (...args: A) =>
        new Promise<void>((resolve) =>
          waiting.push(() => {
            apply(...args);
            resolve();
          }),
        ),
    );
  const release = () => act(() => waiting.shift()?.());
  return { write, release };
}

interface Area {
  view: ReactElement;
  /** What stays shown above the view (the frame's own part); none by default. */
  around?: ReactElement;
  release(): unknown;
  /** Engine reads of what the view shows, so far; none for a view that reads nothing of it. */
  reads?(): number;
  /** False where no read shows what was saved, so none is made again after the save. */
  readAfter?: false;
}

interface Row {
  area: string;
  setup(): Area;
  /** Begins the save in the shown view. */
  start(user: UserEvent): Promise<void>;
  /** What the view shows while the save is on its way (and not what the engine held). */
  shownWhileSaving(): void;
  /** The engine's answer after the save. */
  shownAfter(): Promise<void>;
}

const field = (value: string) => ({ value, confidence: 0.8, source: 'inferred' as const });

const rows: Row[] = [
  {
    area: 'dashboards: delete',
    setup() {
      let dashboards: Dashboard[] = [{ id: 'd1', name: 'Sales Overview' }];
      const { write, release } = heldWrite();
      const client = {
        listDashboards: vi.fn(async () => ({ dashboards })),
        getDashboardHTML: vi.fn(async () => ({ id: 'd1', name: 'd1', html: '' })),
        deleteDashboard: write((id: string) => (dashboards = dashboards.filter((d) => d.id !== id))),
      };
      return {
        view: <DashboardsView client={client} />,
        release,
        reads: () => client.listDashboards.mock.calls.length,
      };
    },
    async start(user) {
      await user.click(await screen.findByRole('button', { name: 'Delete Sales Overview' }));
    },
    shownWhileSaving() {
      expect(screen.queryByRole('button', { name: /^Sales Overview/ })).toBeNull();
    },
    async shownAfter() {
      expect(await screen.findByText(/No dashboards yet/)).toBeInTheDocument();
    },
  },
  {
    area: "dashboards: a chat's report saved",
    setup() {
      let dashboards: Dashboard[] = [];
      const { write, release } = heldWrite();
      const held = write(() => (dashboards = [{ id: 'd2', name: 'Q3 margins' }]));
      const client = {
        listDashboards: vi.fn(async () => ({ dashboards })),
        getDashboardHTML: vi.fn(async () => ({ id: 'd2', name: 'd2', html: '' })),
        deleteDashboard: vi.fn(async () => {}),
        saveDashboard: vi.fn(async () => {
          await held();
          return { id: 'd2', name: 'Q3 margins' };
        }),
      };
      return {
        view: <DashboardsView client={client} />,
        // The chat's report preview, where the save begins.
        around: (
          <SaveReportDialog
            client={client}
            snapshot={{ title: 'Margins', html: '<p>m</p>' }}
            onClose={() => {}}
            onSaved={() => {}}
          />
        ),
        release,
        reads: () => client.listDashboards.mock.calls.length,
      };
    },
    async start(user) {
      const name = await screen.findByRole('textbox', { name: 'Dashboard name' });
      await user.clear(name);
      await user.type(name, 'Q3 margins');
      await user.click(screen.getByRole('button', { name: 'Save' }));
    },
    shownWhileSaving() {
      expect(screen.getByRole('status')).toHaveTextContent('Saving “Q3 margins”…');
    },
    async shownAfter() {
      expect(await screen.findByRole('button', { name: /^Q3 margins/ })).toBeInTheDocument();
      expect(screen.queryByText(/Saving “/)).toBeNull();
    },
  },
  {
    area: 'document library: delete',
    setup() {
      const scan: DocLibDocument = {
        id: 'doc1',
        name: 'scan.pdf',
        kind: 'pdf',
        bytes: 10,
        sha256: 'x',
        chunks: 0,
        status: 'ready',
        ingestedAt: 0,
      };
      let docs = [scan];
      const { write, release } = heldWrite();
      const client = {
        doclibList: vi.fn(async () => docs),
        doclibUpload: vi.fn(async () => scan),
        doclibDelete: write((id: string) => (docs = docs.filter((doc) => doc.id !== id))),
        doclibSearch: vi.fn(async () => []),
      };
      return { view: <DocLibView client={client} />, release, reads: () => client.doclibList.mock.calls.length };
    },
    async start(user) {
      await user.click(await screen.findByRole('button', { name: 'Delete scan.pdf' }));
      await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Delete' }));
    },
    shownWhileSaving() {
      expect(screen.queryByText('scan.pdf')).toBeNull();
    },
    async shownAfter() {
      await waitFor(() => expect(screen.queryByText('scan.pdf')).toBeNull());
    },
  },
  {
    area: 'Mind sessions: rename',
    setup() {
      const session: MindSession = {
        id: 's1',
        title: 'Old title',
        startedAt: 0,
        updatedAt: 0,
        eventCount: 1,
        pinned: false,
      };
      let sessions = [session];
      const { write, release } = heldWrite();
      const none = vi.fn(async () => {});
      const client = {
        mindSessions: vi.fn(async () => sessions),
        mindSessionDetail: vi.fn(() => new Promise<never>(() => {})),
        pinMindSession: none,
        unpinMindSession: none,
        // The engine keeps the title in its own form.
        renameMindSession: write((_id: string, title: string) => (sessions = [{ ...session, title: `${title}!` }])),
        deleteMindSession: none,
        clearMind: none,
      };
      return { view: <SessionsPane client={client} />, release, reads: () => client.mindSessions.mock.calls.length };
    },
    async start(user) {
      await user.click(await screen.findByRole('button', { name: 'Rename session' }));
      const input = screen.getByRole('textbox', { name: 'Rename session' });
      await user.clear(input);
      await user.type(input, 'New title{Enter}');
    },
    shownWhileSaving() {
      expect(screen.getByText('New title')).toBeInTheDocument();
      expect(screen.queryByText('Old title')).toBeNull();
    },
    async shownAfter() {
      expect(await screen.findByText('New title!')).toBeInTheDocument();
    },
  },
  {
    area: 'learned profile: pause',
    setup() {
      let profile: UserMindProfileResponse = {
        uid: 'u1',
        role: field('Developer'),
        domain: [],
        preferences: [],
        habits: [],
        currentFocus: field(''),
        uncertain: [],
        changelog: [],
        paused: false,
      };
      const { write, release } = heldWrite();
      const none = vi.fn(async () => {});
      const client = {
        usermindProfile: vi.fn(async () => profile),
        usermindFieldPut: none,
        usermindFieldDelete: none,
        usermindConfirm: none,
        usermindPause: write(
          (paused: boolean) => (profile = { ...profile, paused, updatedAt: '2026-12-17T10:00:00Z' }),
        ),
        usermindClearAll: none,
        usermindExport: vi.fn(async () => profile),
      };
      return {
        view: <LearnedProfile identity={{ uid: 'u1' }} client={client} />,
        release,
        reads: () => client.usermindProfile.mock.calls.length,
      };
    },
    async start(user) {
      await user.click(await screen.findByRole('button', { name: 'Pause learning' }));
    },
    shownWhileSaving() {
      expect(screen.getByRole('button', { name: 'Resume learning' })).toBeInTheDocument();
      expect(screen.getByText(/\(paused\)/)).toBeInTheDocument();
    },
    async shownAfter() {
      expect(await screen.findByText(/Last updated: .*2026/)).toBeInTheDocument();
      expect(screen.getByRole('button', { name: 'Resume learning' })).toBeInTheDocument();
    },
  },
  {
    area: 'session notes: delete',
    setup() {
      const rca: NoteSummary = { name: 'rca', category: 'finding', summary: 'Job failed at step 2' };
      let notes = [rca];
      const { write, release } = heldWrite();
      const client = {
        sessionNotes: vi.fn(async () => notes),
        sessionNote: vi.fn(async (_chat: string, name: string) => ({ name, content: '# rca' })),
        deleteSessionNote: write((_chat: string, name: string) => (notes = notes.filter((n) => n.name !== name))),
      };
      return {
        view: <SessionNotesPanel client={client} chatId="c1" />,
        release,
        reads: () => client.sessionNotes.mock.calls.length,
      };
    },
    async start(user) {
      await user.click(await screen.findByRole('button', { name: /Session notes/ }));
      await user.click(await screen.findByRole('button', { name: /rca/ }));
      await user.click(await screen.findByRole('button', { name: 'Delete note' }));
      await user.click(screen.getByRole('button', { name: 'Confirm delete' }));
    },
    shownWhileSaving() {
      expect(screen.getByRole('button', { name: 'Session notes (0)' })).toBeInTheDocument();
    },
    async shownAfter() {
      expect(await screen.findByRole('button', { name: 'Session notes (0)' })).toBeInTheDocument();
    },
  },
  {
    area: 'OData: a service exposed',
    setup() {
      let services: ODataServiceView[] = [{ technical_name: 'Z_A_SRV', exposed: false }];
      const { write, release } = heldWrite();
      const client = {
        odataServices: vi.fn(async () => services),
        odataDiscover: vi.fn(async () => services),
        odataExpose: write(({ services: [change] }: ODataExposureUpdate) => {
          services = services.map((s) => (s.technical_name === change.technical_name ? { ...s, ...change } : s));
        }),
      };
      return { view: <ODataSettings client={client} />, release, reads: () => client.odataServices.mock.calls.length };
    },
    async start(user) {
      await user.click(await screen.findByRole('checkbox', { name: 'Expose Z_A_SRV' }));
    },
    shownWhileSaving() {
      expect(screen.getByRole('checkbox', { name: 'Expose Z_A_SRV' })).toBeChecked();
      expect(screen.getByRole('checkbox', { name: 'Expose Z_A_SRV' })).toBeDisabled();
    },
    async shownAfter() {
      await waitFor(() => expect(screen.getByRole('checkbox', { name: 'Expose Z_A_SRV' })).toBeEnabled());
      expect(screen.getByRole('checkbox', { name: 'Expose Z_A_SRV' })).toBeChecked();
    },
  },
  {
    area: 'spec panel: a proposed file saved',
    setup() {
      const { write, release } = heldWrite();
      const held = write(() => {});
      const client = {
        getProjectSpec: vi.fn(async () => ({ projectId: 'p', path: 'spec/spec.md', content: '# Spec' })),
        saveProjectSpec: vi.fn(async () => ({ projectId: 'p', path: 'spec/spec.md', content: '' })),
        saveProjectFile: vi.fn(async (file: ProjectFileSaveRequest) => {
          await held();
          return file;
        }),
        revealProject: vi.fn(async () => {}),
      };
      const proposed = '```code file="src/zcl_a.abap"\nCLASS a.\n```';
      return {
        view: <SpecPanel client={client} projectId="p" lastAssistantText={proposed} />,
        release,
        reads: () => client.getProjectSpec.mock.calls.length,
        readAfter: false,
      };
    },
    async start(user) {
      await user.click(await screen.findByRole('button', { name: 'Save' }));
    },
    shownWhileSaving() {
      expect(screen.getByRole('button', { name: 'Saving…' })).toBeDisabled();
      expect(screen.queryByRole('button', { name: 'Save' })).toBeNull();
    },
    async shownAfter() {
      expect(await screen.findByRole('button', { name: 'Save' })).toBeEnabled();
    },
  },
  {
    area: 'local models: delete',
    setup() {
      const { write, release } = heldWrite();
      const client = new FakeBridgeClient({
        settings: {
          providers: [{ id: 'p', baseUrl: 'http://localhost:1/v1', model: 'm' }],
          models: [{ id: 'mdl', name: 'GLM OCR', url: 'glm-ocr', ref: 'glm-ocr', type: 'ocr', engine: 'ollama' }],
        },
        modelsInstalled: ['glm-ocr'],
      });
      const deleteModel = client.modelDelete.bind(client);
      vi.spyOn(client, 'modelDelete').mockImplementation(write((ref: string) => void deleteModel(ref)));
      const installedReads = vi.spyOn(client, 'modelsInstalled');
      return {
        view: <SettingsView client={client} onSaved={() => {}} section="models" />,
        release,
        reads: () => installedReads.mock.calls.length,
      };
    },
    async start(user) {
      const row = await screen.findByRole('row', { name: /GLM OCR/ });
      await user.click(await within(row).findByRole('button', { name: 'Delete' }));
      await user.click(within(row).getByRole('button', { name: 'Confirm delete' }));
    },
    shownWhileSaving() {
      const row = screen.getByRole('row', { name: /GLM OCR/ });
      expect(within(row).getByText('Removing…')).toBeInTheDocument();
      expect(within(row).getByRole('button', { name: 'Delete' })).toBeDisabled();
    },
    async shownAfter() {
      expect(
        await within(screen.getByRole('row', { name: /GLM OCR/ })).findByText('Not installed'),
      ).toBeInTheDocument();
    },
  },
  {
    area: 'coding-run deep link: the start',
    setup() {
      const { write, release } = heldWrite();
      const held = write(() => {});
      const client = {
        createCodingRun: vi.fn(async () => {
          await held();
          return { runId: 'run-demo' } as CodingRunView;
        }),
      };
      const showCodingRun = vi.fn();
      return {
        view: <NoCodingRun openRunLogs={() => {}} />,
        around: <CodingRunDeepLink client={client} view="chat" showCodingRun={showCodingRun} />,
        release() {
          release();
          // One run, shown wherever the user is.
          expect(client.createCodingRun).toHaveBeenCalledTimes(1);
          return waitFor(() => expect(showCodingRun).toHaveBeenCalledWith({ runId: 'run-demo' }));
        },
      };
    },
    async start() {
      expect(await screen.findByText('Starting coding run…')).toBeInTheDocument();
    },
    shownWhileSaving() {
      expect(screen.getByText('Starting coding run…')).toBeInTheDocument();
      expect(screen.queryByText('No coding run selected')).toBeNull();
    },
    async shownAfter() {
      expect(await screen.findByText('No coding run selected')).toBeInTheDocument();
    },
  },
  {
    area: 'coding run: paused',
    setup() {
      let run: CodingRunView = {
        runId: 'run-1',
        projectId: 'proj-1',
        phase: 'implementing',
        status: 'active',
        package: {},
        readiness: { ready: true },
      };
      const { write, release } = heldWrite();
      const held = write(() => (run = { ...run, phase: 'paused', status: 'paused' }));
      const none = vi.fn(async () => run);
      const client = {
        getCodingRun: vi.fn(async () => run),
        streamCodingRunEvents: vi.fn(() => () => {}),
        approveCodingRun: none,
        resolveCodingRunBudget: none,
        pauseCodingRun: vi.fn(async () => {
          await held();
          return run;
        }),
        resumeCodingRun: none,
        cancelCodingRun: none,
        promoteCodingRun: none,
        restartCodingRun: none,
        deleteCodingRun: vi.fn(async (runId: string) => ({ deleted: runId })),
        getCodingRunDiff: vi.fn(async () => ''),
        getCodingRunTestResults: vi.fn(async () => null),
      };
      return {
        view: <CodingRunScreen client={client} runId="run-1" onClose={() => {}} />,
        release,
        reads: () => client.getCodingRun.mock.calls.length,
      };
    },
    async start(user) {
      await user.click(await screen.findByRole('button', { name: 'Pause' }));
    },
    shownWhileSaving() {
      expect(screen.getByRole('button', { name: 'Pause' })).toBeDisabled();
    },
    async shownAfter() {
      expect(await screen.findByRole('button', { name: 'Resume' })).toBeEnabled();
    },
  },
];

describe('a view shown again while its save is on its way', () => {
  it.each(rows.map((row) => [row.area, row] as const))(
    '%s: shows the copy being saved, then the engine’s answer',
    async (_, row) => {
      const user = userEvent.setup();
      const area = row.setup();
      const frame = (view: ReactElement | null) => (
        <ToastProvider>
          <SavesProvider explain={(error) => String(error)}>
            <OverlayProvider>
              {area.around}
              {view}
            </OverlayProvider>
          </SavesProvider>
        </ToastProvider>
      );
      const reads = area.reads ?? (() => 1);
      const shown = render(frame(area.view));
      await row.start(user);
      shown.rerender(frame(null));
      shown.rerender(frame(area.view));
      // The read of the view shown again has answered what the engine held before the save.
      const readsBefore = reads();
      await waitFor(() => expect(reads()).toBeGreaterThan(0));
      await act(async () => {});
      row.shownWhileSaving();

      await area.release();
      if (area.reads && area.readAfter !== false) await waitFor(() => expect(reads()).toBeGreaterThan(readsBefore));
      await row.shownAfter();
    },
  );
});
