// The send pipeline of one chat, held by its conversation view: the composer's draft and
// attachments, the send gates, the follow-up actions of the turn cards and the reply's live
// announcement. A reply outlives this state: it streams through the frame's stream owner, and the
// draft stays in the frame's store of drafts.
import { useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import {
  messageOf,
  type Attachment,
  type AutoSkillSkip,
  type ChatTurn,
  type Client,
  type InviteProposal,
} from '../api';
import type { ToastInput } from '../ui';
import type { ChatStreamsApi } from './useChatStreams';
import { resolveAttachmentOcr, uploadFiles } from './model/attachmentText';
import type { SendingGuard } from './model/compaction';
import { afterSend, type ChatDraft, type ChatDrafts } from './model/drafts';
import type { FoldEffects } from './model/foldChatEvent';
import { historyFrom } from './model/history';
import { runReply, type ReplyEnv } from './model/runReply';
import {
  approvedPlanText,
  assistantTurn,
  buildChatRequest,
  hasPendingPlan,
  regenerateCut,
  sendDisabledReason,
  updateTurn,
  userTurn,
  type RequestBasis,
  type RequestPart,
} from './model/sendPipeline';

export const PLAN_CANCELLED = 'Plan cancelled.';
export const CONTINUING = 'Continuing…';
export const STOPPING_AT_BUDGET = 'Stopping at budget…';

export interface ChatSendOptions {
  client: Pick<Client, 'uploadFile' | 'ocrAttachmentText' | 'resolveBudgetPause'>;
  chatId: string;
  /** Where the chat's draft (text and attachments) is kept. */
  drafts: ChatDrafts;
  turns: readonly ChatTurn[];
  streams: Pick<ChatStreamsApi, 'streamChat' | 'setTurnsFor' | 'busy'>;
  skillIds: readonly string[];
  agentIds: readonly string[];
  connectorIds: readonly string[];
  /** The chat's systems that the system picker offers, in the chat's order. */
  offeredSystemIds: readonly string[];
  setActiveAgents(ids: readonly string[]): void;
  setActiveSkills(ids: readonly string[]): void;
  providerConfigured: boolean;
  autoSkillEnabled: boolean;
  /** Sign-in is really active and the user is signed out (see `signInBlocksSend`). */
  signInRequired: boolean;
  /** The model override in effect, when it is one of the provider's models. */
  model?: string;
  buildMode: boolean;
  projectId?: string;
  /** Plan mode counts only while its feature flag is on. */
  planModeAvailable: boolean;
  openSettings(section: 'providers'): void;
  openProfile(): void;
  /** The transcript follows the bottom again. */
  followBottom?(): void;
  toast?: { push(toast: ToastInput): unknown } | null;
}

export interface ChatSend {
  draft: string;
  setDraft(text: string): void;
  attachments: readonly Attachment[];
  removeAttachment(index: number): void;
  /** Appends one already uploaded attachment (a screenshot, say). */
  addAttachment(attachment: Attachment): void;
  uploadError: string;
  planMode: boolean;
  setPlanMode(on: boolean): void;
  webSearch: boolean;
  setWebSearch(on: boolean): void;
  autoSkillHint: AutoSkillSkip | null;
  dismissAutoSkillHint(): void;
  /** The visually hidden status line's text. */
  announcement: string;
  calibrationRatio: number;
  /** Empty while Send is allowed. */
  sendDisabledReason: string;
  send(): Promise<void>;
  regenerate(): Promise<void>;
  approvePlan(turnId: string, text: string): Promise<void>;
  cancelPlan(turnId: string): void;
  acceptInvite(turnId: string, proposal: InviteProposal): Promise<void>;
  dismissInvite(turnId: string): Promise<void>;
  resolveBudgetPause(turnId: string, pauseId: string, resume: boolean): void;
  onPickFiles(files: readonly File[]): Promise<void>;
  /** Set from the start of a send or follow-up action until its reply settles. */
  sendingGuard: SendingGuard;
}

interface Latest {
  options: ChatSendOptions;
  draft: string;
  attachments: readonly Attachment[];
  planMode: boolean;
  webSearch: boolean;
}

export function useChatSend(options: ChatSendOptions): ChatSend {
  const { drafts, chatId } = options;
  const { text: draft, attachments } = useSyncExternalStore(drafts.subscribe, () => drafts.get(chatId));
  const [uploadError, setUploadError] = useState('');
  const [planMode, setPlanMode] = useState(false);
  const [webSearch, setWebSearch] = useState(false);
  const [autoSkillHint, setAutoSkillHint] = useState<AutoSkillSkip | null>(null);
  const [announcement, setAnnouncement] = useState('');
  const [calibrationRatio, setCalibrationRatio] = useState(1);
  const guard = useRef(false);
  // Files still on their way to the engine: a send waits for them and takes them along.
  const uploads = useRef(new Set<Promise<unknown>>());

  // Actions run across waits; they read what holds when they reach each step.
  const latest = useRef<Latest>({ options, draft, attachments, planMode, webSearch });
  useLayoutEffect(() => {
    latest.current = { options, draft, attachments, planMode, webSearch };
  });

  const { autoSkillEnabled, skillIds, agentIds } = options;
  const attached = skillIds.length > 0 || agentIds.length > 0;
  useEffect(() => {
    if (!autoSkillEnabled || attached) setAutoSkillHint(null);
  }, [autoSkillEnabled, attached]);

  const actions = useMemo(() => {
    const opts = () => latest.current.options;
    // By the chat's id, so an upload or a send that ends after the view went lands in its chat.
    const changeDraft = (change: (draft: ChatDraft) => ChatDraft) => opts().drafts.update(opts().chatId, change);
    const setAttachments = (change: (list: readonly Attachment[]) => readonly Attachment[]) =>
      changeDraft((d) => ({ ...d, attachments: change(d.attachments) }));
    const busy = () => opts().streams.busy(opts().chatId);
    const setTurns: ReplyEnv['setTurns'] = (update) => opts().streams.setTurnsFor(opts().chatId)(update);
    const planModeOn = () => latest.current.planMode && opts().planModeAvailable;

    const onEffects = (effects: FoldEffects) => {
      if (effects.announcement !== undefined) setAnnouncement(effects.announcement);
      if (effects.autoSkillHint !== undefined) setAutoSkillHint(effects.autoSkillHint);
      if (effects.calibrationRatio !== undefined) setCalibrationRatio(effects.calibrationRatio);
      if (effects.toast) opts().toast?.push(effects.toast);
    };

    const basis = (): RequestBasis => {
      const o = opts();
      return {
        chatId: o.chatId,
        skillIds: o.skillIds,
        agentIds: o.agentIds,
        connectorIds: o.connectorIds,
        offeredSystemIds: o.offeredSystemIds,
        model: o.model,
        buildMode: o.buildMode,
        projectId: o.projectId,
        webSearch: latest.current.webSearch,
      };
    };

    const reply = (turnId: string, part: RequestPart) =>
      runReply(
        {
          chatId: opts().chatId,
          streamChat: opts().streams.streamChat,
          setTurns,
          autoSkillEnabled: opts().autoSkillEnabled,
          onEffects,
        },
        turnId,
        buildChatRequest(basis(), part),
      );

    /** Holds the sending guard from now until the reply settles. */
    const guarded = async (run: () => Promise<void>) => {
      guard.current = true;
      try {
        await run();
      } finally {
        guard.current = false;
      }
    };

    const send = async () => {
      const { draft: shown, attachments: shownAttachments, options: o } = latest.current;
      if ((shown.trim() === '' && shownAttachments.length === 0 && uploads.current.size === 0) || busy()) return;
      if (hasPendingPlan(o.turns)) return;
      if (!o.providerConfigured) return o.openSettings('providers');
      if (o.signInRequired) return o.openProfile();
      if (guard.current) return;
      await guarded(async () => {
        while (uploads.current.size > 0) await Promise.all(uploads.current);
        const { text: typed, attachments: listed } = o.drafts.get(o.chatId);
        const text = typed.trim();
        if (text === '' && listed.length === 0) return;
        const resolved = await Promise.all(listed.map((a) => resolveAttachmentOcr(o.client, a)));
        const before = opts().turns;
        const user = userTurn(text, listed);
        const assistant = assistantTurn();
        setTurns((turns) => [...turns, user, assistant]);
        opts().followBottom?.();
        setAnnouncement('');
        // Only what was sent: text typed and files attached during the wait stay.
        changeDraft((current) => afterSend(current, { text: typed, attachments: listed }));
        await reply(assistant.id, {
          messages: historyFrom([...before, user]),
          attachments: resolved,
          planMode: planModeOn(),
        });
      });
    };

    const regenerate = async () => {
      // A send waiting for attachment text would supersede and abort this reply.
      if (busy() || guard.current) return;
      const kept = regenerateCut(opts().turns);
      if (!kept) return;
      const assistant = assistantTurn();
      setTurns((turns) => [...(regenerateCut(turns) ?? kept), assistant]);
      opts().followBottom?.();
      await reply(assistant.id, { messages: historyFrom(kept), planMode: planModeOn() });
    };

    const approvePlan = async (turnId: string, approved: string) => {
      if (busy() || guard.current) return;
      await guarded(async () => {
        setPlanMode(false);
        const user = userTurn(approvedPlanText(approved));
        const assistant = assistantTurn();
        const before = opts().turns.map((turn) => (turn.id === turnId ? withoutPlan(turn) : turn));
        setTurns((turns) => [...updateTurn(turns, turnId, withoutPlan), user, assistant]);
        opts().followBottom?.();
        await reply(assistant.id, { messages: historyFrom([...before, user]), planMode: false });
      });
    };

    const cancelPlan = (turnId: string) => {
      setTurns((turns) => updateTurn(turns, turnId, (turn) => ({ ...withoutPlan(turn), stopped: true })));
      setAnnouncement(PLAN_CANCELLED);
    };

    const answerInvite = async (turnId: string, part: Omit<RequestPart, 'messages' | 'planMode'>) => {
      const remaining = opts().turns.filter((turn) => turn.id !== turnId);
      const assistant = assistantTurn();
      setTurns((turns) => [...turns.filter((turn) => turn.id !== turnId), assistant]);
      opts().followBottom?.();
      await reply(assistant.id, { ...part, messages: historyFrom(remaining), planMode: false });
    };

    const acceptInvite = async (turnId: string, proposal: InviteProposal) => {
      if (busy() || guard.current) return;
      await guarded(async () => {
        const o = opts();
        const current = proposal.kind === 'agent' ? o.agentIds : o.skillIds;
        const ids = current.includes(proposal.id) ? [...current] : [...current, proposal.id];
        if (proposal.kind === 'agent') o.setActiveAgents(ids);
        else o.setActiveSkills(ids);
        await answerInvite(turnId, proposal.kind === 'agent' ? { agentIds: ids } : { skillIds: ids });
      });
    };

    const dismissInvite = async (turnId: string) => {
      if (busy() || guard.current) return;
      await guarded(() => answerInvite(turnId, { skipAutoAttach: true }));
    };

    const resolveBudgetPause = (turnId: string, pauseId: string, resume: boolean) => {
      const turn = opts().turns.find((t) => t.id === turnId);
      if (turn?.budgetPause?.status !== 'pending') return;
      const status = resume ? 'continued' : 'stopped';
      setTurns((turns) =>
        updateTurn(turns, turnId, (t) =>
          t.budgetPause?.status === 'pending' ? { ...t, budgetPause: { ...t.budgetPause, status } } : t,
        ),
      );
      setAnnouncement(resume ? CONTINUING : STOPPING_AT_BUDGET);
      // The open stream's own events tell what happened. An answer the engine did not take leaves
      // the run waiting: the card asks again, and the failure is told.
      opts()
        .client.resolveBudgetPause(pauseId, resume)
        .catch((error: unknown) => {
          setTurns((turns) =>
            updateTurn(turns, turnId, (t) =>
              t.budgetPause?.pauseId === pauseId && t.budgetPause.status === status
                ? { ...t, budgetPause: { ...t.budgetPause, status: 'pending' } }
                : t,
            ),
          );
          setAnnouncement('');
          opts().toast?.push({ variant: 'error', text: `Budget answer not sent: ${messageOf(error)}` });
        });
    };

    const onPickFiles = async (files: readonly File[]) => {
      if (files.length === 0) return;
      setUploadError('');
      const client = opts().client;
      const upload: Promise<Attachment[]> = uploadFiles(client, files).then(({ uploaded, error }) => {
        uploads.current.delete(upload);
        if (error) setUploadError(error);
        setAttachments((list) => [...list, ...uploaded]);
        return uploaded;
      });
      uploads.current.add(upload);
      const uploaded = await upload;
      for (const attachment of uploaded) {
        if (!attachment.ocrPending || !attachment.id) continue;
        void resolveAttachmentOcr(client, attachment).then((resolved) =>
          setAttachments((list) => list.map((a) => (a.id === resolved.id ? resolved : a))),
        );
      }
    };

    return {
      setDraft: (text: string) => changeDraft((d) => (d.text === text ? d : { ...d, text })),
      send,
      regenerate,
      approvePlan,
      cancelPlan,
      acceptInvite,
      dismissInvite,
      resolveBudgetPause,
      onPickFiles,
      removeAttachment: (index: number) => setAttachments((list) => list.filter((_, i) => i !== index)),
      addAttachment: (attachment: Attachment) => setAttachments((list) => [...list, attachment]),
      dismissAutoSkillHint: () => setAutoSkillHint(null),
    };
  }, []);

  return {
    draft,
    attachments,
    uploadError,
    planMode,
    setPlanMode,
    webSearch,
    setWebSearch,
    autoSkillHint,
    announcement,
    calibrationRatio,
    sendingGuard: guard,
    sendDisabledReason: sendDisabledReason({
      providerConfigured: options.providerConfigured,
      draft,
      attachments,
      turns: options.turns,
    }),
    ...actions,
  };
}

function withoutPlan(turn: ChatTurn): ChatTurn {
  if (!turn.plan) return turn;
  const next = { ...turn };
  delete next.plan;
  return next;
}
