// The worker that reads the engine's chat tree and compares it with the body the page knows, so
// that receiving a large copy never holds up the page: it posts the body only when it differs.
import { answerBodyRead, type BodyReadAnswer, type BodyReadCancel, type BodyReadRequest } from './bodyCompare';

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<BodyReadRequest | BodyReadCancel>) => void) | null;
  postMessage(answer: BodyReadAnswer): void;
};

// Each read on its way, so that the page can end it (a read left hanging holds a connection).
const reading = new Map<number, AbortController>();

scope.onmessage = ({ data }) => {
  if ('cancel' in data) {
    reading.get(data.id)?.abort();
    return;
  }
  const controller = new AbortController();
  reading.set(data.id, controller);
  void answerBodyRead(data, (input, init) => fetch(input, { ...init, signal: controller.signal })).then((answer) => {
    reading.delete(data.id);
    scope.postMessage(answer);
  });
};
