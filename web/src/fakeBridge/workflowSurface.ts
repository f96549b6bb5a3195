// Projects, briefs, dashboards, process triage and the invoice desk of the demo engine.
// Dashboards (dashboardSurface.ts) and the triage (processTriage.ts) are complete; flows, coding
// and build runs have surfaces of their own; the rest is minimal: valid empty or canned records
// that never move; the workflow simulations replace them.
import type { BriefClient } from '../api/surfaces/brief';
import type { DashboardClient } from '../api/surfaces/dashboard';
import type { InvoiceDeskClient } from '../api/surfaces/invoiceDesk';
import type { ProcessTriageClient } from '../api/surfaces/processTriage';
import type { ProjectClient } from '../api/surfaces/project';
import { BriefError } from '../api/core/errors';
import type { BriefSession } from '../api/types/brief';
import { copy } from './copy';
import { createFakeDashboards } from './dashboardSurface';
import { triageResult } from './processTriage';
import type { FakeState } from './state';

type Workflows = ProjectClient &
  BriefClient &
  Omit<DashboardClient, 'listFlows' | 'registerFlow' | 'runFlow' | 'flowHistory'> &
  ProcessTriageClient &
  InvoiceDeskClient;

const SPEC_PATH = 'spec/spec.md';

function noBriefSession(): never {
  throw new BriefError('no brief session', 404);
}

export function createFakeWorkflows(state: FakeState): Workflows {
  const { briefs } = state;
  const brief = async (projectId: string) => copy(briefs.get(projectId) ?? noBriefSession());
  const invoiceCaseNotFound = (id: string): never => {
    throw new Error(`invoice desk: case ${id} not found`);
  };

  return {
    async listProjects() {
      return { projects: [] };
    },
    async createProject(req) {
      const name = req.name.trim() || 'Untitled';
      return { id: 'proj-demo', name, path: `/tmp/orvia-projects/${name.replace(/\s+/g, '_')}` };
    },
    async getProjectSpec(projectId) {
      return { projectId, path: SPEC_PATH, content: '' };
    },
    async saveProjectSpec(req) {
      return { projectId: req.projectId, path: SPEC_PATH, content: req.content };
    },
    async listProjectFiles(projectId) {
      return { projectId, files: [] };
    },
    async readProjectFile(projectId, path) {
      return { projectId, path, content: '' };
    },
    async saveProjectFile(req) {
      return { ...req };
    },
    async revealProject() {},
    async getActiveProject(chatId) {
      return { chatId };
    },
    async setActiveProject(req) {
      return req.projectId ? { chatId: req.chatId, projectId: req.projectId } : { chatId: req.chatId };
    },

    async startBrief(req) {
      const existing = briefs.get(req.projectId);
      if (existing?.status === 'active') return copy(existing);
      const now = new Date().toISOString();
      const session: BriefSession = {
        id: 'brief-demo',
        projectId: req.projectId,
        projectName: 'Demo Build',
        phase: 'discovery',
        status: 'active',
        questions: [],
        requirements: [],
        evidence: [],
        createdAt: now,
        updatedAt: now,
        version: 1,
        ...(req.processDescription !== undefined && { processDescription: req.processDescription }),
        ...(req.targetSystems !== undefined && { targetSystems: [...req.targetSystems] }),
        ...(req.module !== undefined && { module: req.module }),
      };
      briefs.set(req.projectId, session);
      return copy(session);
    },
    getBriefState: (projectId) => brief(projectId),
    askBriefQuestions: (req) => brief(req.projectId),
    answerBriefQuestion: (req) => brief(req.projectId),
    updateBriefRequirements: (req) => brief(req.projectId),
    recordBriefEvidence: (req) => brief(req.projectId),
    generateBriefDesign: (req) => brief(req.projectId),
    planBriefObjects: (req) => brief(req.projectId),
    recordBriefGeneratedFiles: (req) => brief(req.projectId),
    recordBriefValidation: (req) => brief(req.projectId),
    recordBriefRepair: (req) => brief(req.projectId),
    stageBriefMemory: (req) => brief(req.projectId),
    generateBriefManifest: (projectId) => brief(projectId),
    advanceBriefPhase: (projectId) => brief(projectId),
    async renderBriefSpec(projectId) {
      const session = await brief(projectId);
      return { projectId, path: SPEC_PATH, content: `# ${session.projectName || 'Build Brief'}\n` };
    },

    ...createFakeDashboards(),
    processtriage: async (req) => triageResult(req),

    async registerInvoiceDeskCase(intakeCaseId, systemId) {
      return {
        caseId: intakeCaseId,
        intakeCaseId,
        systemId: systemId || 'devsys',
        state: 'captured',
        updatedAt: new Date().toISOString(),
      };
    },
    async listInvoiceDeskCases() {
      return { cases: [] };
    },
    getInvoiceDeskCase: async (caseId) => invoiceCaseNotFound(caseId),
    runInvoiceDeskAction: async (req) => invoiceCaseNotFound(req.case_id),
    async invoiceDeskKPIs() {
      return { total: 0, byState: {} };
    },
  };
}
