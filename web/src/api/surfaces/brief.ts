// Build briefs: every step posts to "/api/build-briefs/<step>" and answers
// with the whole session (the render step with the rendered specification).
// Every failure is a BriefError carrying the engine's message.

import { BriefError } from '../core/errors';
import { requestJSON, type RequestContext, type RequestSpec } from '../core/request';
import {
  BriefSessionSchema,
  BriefSpecViewSchema,
  type BriefAnswerRequest,
  type BriefAskRequest,
  type BriefDesignRequest,
  type BriefEvidenceRequest,
  type BriefGeneratedFilesRequest,
  type BriefMemoryRequest,
  type BriefObjectPlanRequest,
  type BriefRepairRequest,
  type BriefRequirementsRequest,
  type BriefSession,
  type BriefSpecView,
  type BriefStartRequest,
  type BriefValidationRequest,
} from '../types/brief';

export interface BriefClient {
  startBrief(req: BriefStartRequest): Promise<BriefSession>;
  getBriefState(projectId: string): Promise<BriefSession>;
  askBriefQuestions(req: BriefAskRequest): Promise<BriefSession>;
  answerBriefQuestion(req: BriefAnswerRequest): Promise<BriefSession>;
  updateBriefRequirements(req: BriefRequirementsRequest): Promise<BriefSession>;
  recordBriefEvidence(req: BriefEvidenceRequest): Promise<BriefSession>;
  generateBriefDesign(req: BriefDesignRequest): Promise<BriefSession>;
  planBriefObjects(req: BriefObjectPlanRequest): Promise<BriefSession>;
  recordBriefGeneratedFiles(req: BriefGeneratedFilesRequest): Promise<BriefSession>;
  recordBriefValidation(req: BriefValidationRequest): Promise<BriefSession>;
  recordBriefRepair(req: BriefRepairRequest): Promise<BriefSession>;
  stageBriefMemory(req: BriefMemoryRequest): Promise<BriefSession>;
  generateBriefManifest(projectId: string): Promise<BriefSession>;
  advanceBriefPhase(projectId: string): Promise<BriefSession>;
  /** Renders the brief into the project file "spec/spec.md" and answers it. */
  renderBriefSpec(projectId: string): Promise<BriefSpecView>;
}

export function createBriefClient(ctx: RequestContext): BriefClient {
  // The step name is both the path's last segment and the failure label's tail.
  const post = (name: string, body: unknown): RequestSpec => ({
    method: 'POST',
    path: `/api/build-briefs/${name}`,
    json: body,
    label: `brief ${name}`,
    rule: 'message',
    errorKind: BriefError,
  });
  const step = (name: string, body: unknown) => requestJSON(ctx, post(name, body), BriefSessionSchema);

  return {
    startBrief: (req) => step('start', req),
    getBriefState: (projectId) =>
      requestJSON(
        ctx,
        {
          path: '/api/build-briefs/state',
          query: { projectId },
          label: 'brief state',
          rule: 'message',
          errorKind: BriefError,
        },
        BriefSessionSchema,
      ),
    askBriefQuestions: (req) => step('ask', req),
    answerBriefQuestion: (req) => step('answer', req),
    updateBriefRequirements: (req) => step('requirements', req),
    recordBriefEvidence: (req) => step('evidence', req),
    generateBriefDesign: (req) => step('design', req),
    planBriefObjects: (req) => step('object-plan', req),
    recordBriefGeneratedFiles: (req) => step('generated-files', req),
    recordBriefValidation: (req) => step('validation', req),
    recordBriefRepair: (req) => step('repair', req),
    stageBriefMemory: (req) => step('memory', req),
    generateBriefManifest: (projectId) => step('manifest', { projectId }),
    advanceBriefPhase: (projectId) => step('advance', { projectId }),
    renderBriefSpec: (projectId) => requestJSON(ctx, post('render', { projectId }), BriefSpecViewSchema),
  };
}
