// The composer's context meter: how full the model's context window is with the chat, the draft
// and its attachments, and the compaction it offers.
import type { ChatTurn, Client } from '../api';
import type { TurnsUpdate } from '../chat';
import { contextGauge, onCompactNow, type ChatSend } from '../chat/views';
import type { ChatComposerProps } from '../composer';
import type { ToastApi } from '../ui';

export type ContextMeterProps = Pick<
  ChatComposerProps,
  'contextTokens' | 'contextWindow' | 'contextModelId' | 'contextCalibrated' | 'contextUsage' | 'onCompactNow'
>;

export interface ContextMeterInput {
  client: Pick<Client, 'compactChat'>;
  turns: readonly ChatTurn[];
  setTurns(update: TurnsUpdate): void;
  modelId: string;
  send: Pick<ChatSend, 'draft' | 'attachments' | 'calibrationRatio' | 'sendingGuard'>;
  busy: boolean;
  toast: ToastApi | null;
}

export function contextMeter({
  client,
  turns,
  setTurns,
  modelId,
  send,
  busy,
  toast,
}: ContextMeterInput): ContextMeterProps {
  const gauge = contextGauge({
    modelId,
    turns,
    draft: send.draft,
    attachments: send.attachments,
    calibrationRatio: send.calibrationRatio,
  });
  return {
    contextTokens: gauge.tokenCount,
    contextWindow: gauge.effectiveWindow,
    contextModelId: gauge.modelId,
    contextCalibrated: gauge.calibrated,
    contextUsage: gauge.usage
      ? { prompt: gauge.usage.promptTokens, completion: gauge.usage.completionTokens, total: gauge.usage.totalTokens }
      : undefined,
    onCompactNow: () =>
      void onCompactNow({
        client,
        turns,
        setTurns,
        modelId: gauge.modelId,
        effectiveWindow: gauge.effectiveWindow,
        busy,
        guard: send.sendingGuard,
        toast,
      }),
  };
}
