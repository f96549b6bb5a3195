// The worker that reads the engine's chat tree and compares it with the body the page knows, so
// that receiving a large copy never holds up the page: it posts the body only when it differs.
import { answerBodyRead, type BodyReadAnswer, type BodyReadRequest } from './bodyCompare';

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<BodyReadRequest>) => void) | null;
  postMessage(answer: BodyReadAnswer): void;
};

scope.onmessage = (event) => {
  void answerBodyRead(event.data, (input, init) => fetch(input, init)).then((answer) => scope.postMessage(answer));
};
