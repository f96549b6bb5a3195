// The brief lifecycle of the demo engine: one session per project, kept in the state's brief
// store, which the chat script's build mode changes too. A failed step changes nothing.
import type { BriefClient } from '../api/surfaces/brief';
import { BriefError } from '../api/core/errors';
import type { BriefPhase, BriefRequirement, BriefRequirementInput, BriefSession } from '../api/types/brief';
import { copy } from './copy';
import type { FakeState } from './state';

const SPEC_PATH = 'spec/spec.md';

/** The phases a brief step may advance through; the demo stops at design-ready. */
const ADVANCING_PHASES: readonly BriefPhase[] = ['discovery', 'requirements', 'acceptance', 'design-ready'];

const nonBlank = (text: string | undefined) => (text ?? '').trim() !== '';

/** The number of a "req-N" id, or 0. */
function requirementNumber(id: string): number {
  const match = /^req-(\d+)$/.exec(id);
  return match ? Number(match[1]) : 0;
}

/**
 * Requirements keep the id of a stored one with the same name; new ones are numbered on from
 * the larger of the stored count and the highest stored number, so no id comes back after a
 * requirement was dropped.
 */
export function mergeRequirements(stored: BriefRequirement[], given: BriefRequirementInput[]): BriefRequirement[] {
  let next = Math.max(stored.length, ...stored.map((req) => requirementNumber(req.id)));
  return given
    .filter((input) => nonBlank(input.name))
    .map((input) => {
      const name = input.name.trim();
      const id = stored.find((req) => req.name.trim() === name)?.id ?? `req-${++next}`;
      return {
        id,
        name,
        actor: input.actor,
        behavior: input.behavior,
        acceptanceCriteria: input.acceptanceCriteria,
        sourceText: input.sourceText,
        status: input.status ?? 'draft',
      };
    });
}

/** The specification the engine renders from a session, line for line. */
export function renderBriefMarkdown(session: BriefSession): string {
  const open = session.questions.filter((question) => question.status === 'open');
  const questionLines =
    open.length > 0
      ? open.map((q) => `- [${q.category}] ${q.text}${q.blocking ? ' _(blocking)_' : ''}`)
      : ['- _(none — all questions resolved)_'];
  return [
    `# ${session.projectName || 'Build Brief'}`,
    '',
    '> Living specification. orvia keeps it in sync as you build.',
    '',
    `_Build Brief phase: **${session.phase}**_`,
    '',
    '## Overview',
    session.processDescription || '_(Describe the goal.)_',
    '',
    '## Open questions',
    ...questionLines,
    '',
  ].join('\n');
}

function nextPhase(session: BriefSession): BriefPhase {
  const at = ADVANCING_PHASES.indexOf(session.phase);
  if (at === -1 || at === ADVANCING_PHASES.length - 1) throw new BriefError('already at final phase', 400);
  if (session.questions.some((q) => q.blocking && q.status === 'open')) {
    throw new BriefError('open blocking questions remain', 400);
  }
  return ADVANCING_PHASES[at + 1];
}

export function createFakeBriefs(state: FakeState): BriefClient {
  const { briefs } = state;
  const now = () => new Date().toISOString();
  const stored = (projectId: string): BriefSession => {
    const session = briefs.get(projectId);
    if (!session) throw new BriefError('no brief session', 404);
    return session;
  };
  /** Applies a step to a copy and keeps it only when the step succeeded. */
  const change = async (projectId: string, step: (session: BriefSession, at: string) => void) => {
    const session = copy(stored(projectId));
    const at = now();
    step(session, at);
    session.updatedAt = at;
    session.version += 1;
    briefs.set(projectId, session);
    return copy(session);
  };

  return {
    async startBrief(req) {
      const existing = briefs.get(req.projectId);
      if (existing?.status === 'active') return copy(existing);
      const at = now();
      const session: BriefSession = {
        id: 'brief-demo',
        projectId: req.projectId,
        projectName: 'Demo Build',
        phase: 'discovery',
        status: 'active',
        processDescription: req.processDescription,
        targetSystems: req.targetSystems && [...req.targetSystems],
        module: req.module,
        questions: [],
        requirements: [],
        evidence: [],
        createdAt: at,
        updatedAt: at,
        version: 1,
      };
      briefs.set(req.projectId, session);
      return copy(session);
    },
    getBriefState: async (projectId) => copy(stored(projectId)),
    askBriefQuestions: (req) =>
      change(req.projectId, (session, at) => {
        for (const question of req.questions) {
          session.questions.push({
            id: `q-${session.questions.length + 1}`,
            category: question.category,
            text: question.text,
            blocking: question.blocking ?? false,
            status: 'open',
            askedAt: at,
          });
        }
      }),
    answerBriefQuestion: (req) =>
      change(req.projectId, (session, at) => {
        const question = session.questions.find((q) => q.id === req.questionId);
        if (!question) throw new BriefError('unknown question', 400);
        Object.assign(question, { status: 'resolved', answer: req.answer, resolvedAt: at });
      }),
    updateBriefRequirements: (req) =>
      change(req.projectId, (session) => {
        session.requirements = mergeRequirements(session.requirements, req.requirements);
      }),
    recordBriefEvidence: (req) =>
      change(req.projectId, (session, at) => {
        for (const item of req.evidence.filter((ev) => nonBlank(ev.summary))) {
          session.evidence.push({
            id: `ev-${session.evidence.length + 1}`,
            source: item.source || 'manual',
            summary: item.summary,
            provenance: item.provenance,
            systemId: item.systemId,
            confidence: item.confidence,
            stale: item.stale,
            recordedAt: at,
          });
        }
      }),
    generateBriefDesign: (req) =>
      change(req.projectId, (session, at) => {
        session.design = { ...req.design, generatedAt: at };
      }),
    planBriefObjects: (req) =>
      change(req.projectId, (session, at) => {
        session.objectPlan = {
          objects: req.objects.map((object) => ({ ...object, status: object.status ?? 'planned' })),
          activationOrder: req.activationOrder,
          validationGates: req.validationGates,
          generatedAt: at,
        };
      }),
    recordBriefGeneratedFiles: (req) =>
      change(req.projectId, (session, at) => {
        const files = req.files.filter((file) => nonBlank(file.path));
        session.generatedFiles = [
          ...(session.generatedFiles ?? []),
          ...files.map((file) => ({ path: file.path, hash: file.hash, bytes: file.bytes, generatedAt: at })),
        ];
      }),
    recordBriefValidation: (req) =>
      change(req.projectId, (session, at) => {
        session.validationResults = [
          ...(session.validationResults ?? []),
          ...req.results.map((result) => ({ ...result, runAt: at })),
        ];
      }),
    recordBriefRepair: (req) =>
      change(req.projectId, (session, at) => {
        const attempts = session.repairAttempts ?? [];
        session.repairAttempts = [
          ...attempts,
          {
            attempt: attempts.length + 1,
            errors: req.errors,
            fixSummary: req.fixSummary,
            status: req.status,
            runAt: at,
          },
        ];
      }),
    stageBriefMemory: (req) =>
      change(req.projectId, (session, at) => {
        const staged = session.memoryCandidates ?? [];
        const added = req.candidates.filter((candidate) => nonBlank(candidate.summary));
        session.memoryCandidates = [
          ...staged,
          ...added.map((candidate, position) => ({
            id: `mem-${staged.length + position + 1}`,
            type: candidate.type,
            summary: candidate.summary,
            evidenceRef: candidate.evidenceRef,
            sanitized: true,
            localOnly: true,
            stagedAt: at,
          })),
        ];
      }),
    generateBriefManifest: (projectId) =>
      change(projectId, (session, at) => {
        session.manifest = { sessionId: session.id, schemaVersion: '1', generatedAt: at, localOnly: true };
      }),
    advanceBriefPhase: (projectId) =>
      change(projectId, (session) => {
        session.phase = nextPhase(session);
      }),
    async renderBriefSpec(projectId) {
      return { projectId, path: SPEC_PATH, content: renderBriefMarkdown(stored(projectId)) };
    },
  };
}
