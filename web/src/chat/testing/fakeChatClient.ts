// A chat client whose replies the test settles by hand.
import { vi } from 'vitest';
import type { ChatEvent, ChatRequest } from '../../api';

export interface FakeReply {
  request: ChatRequest;
  emit(event: ChatEvent): void;
  signal: AbortSignal;
  resolve(answer?: string): void;
  reject(err: unknown): void;
}

/** `chat` records each reply; an abort rejects it with the platform's abort error. */
export function fakeChatClient() {
  const replies: FakeReply[] = [];
  const chat = vi.fn(
    (request: ChatRequest, onEvent: (event: ChatEvent) => void, signal?: AbortSignal) =>
      new Promise<string>((resolve, reject) => {
        const own = signal ?? new AbortController().signal;
        own.addEventListener('abort', () => reject(new DOMException('Aborted', 'AbortError')));
        replies.push({ request, emit: onEvent, signal: own, resolve: (answer = '') => resolve(answer), reject });
      }),
  );
  return { chat, replies };
}
