// Desktop notifications of delivered flow runs. The permission is asked only when the user
// enables a flow, never at start-up; a denial is never asked again.
import type { FlowDeliveryEvent, StreamEvent } from '../api';

export type FlowNotificationPermission = 'granted' | 'denied' | 'default';

function facility(): typeof Notification | undefined {
  return typeof globalThis.Notification === 'function' ? globalThis.Notification : undefined;
}

/** Shows the delivery; the run id as tag makes a second notice of one run replace the first. */
export function raiseFlowNotification(event: FlowDeliveryEvent): void {
  const notice = facility();
  if (!notice || notice.permission !== 'granted') return;
  try {
    new notice(event.title, { body: event.body || `Status: ${event.status}`, tag: event.runId });
  } catch {
    // The delivery also reaches the user as a turn in the flow's chat.
  }
}

const asPermission = (answer: unknown): FlowNotificationPermission =>
  answer === 'granted' || answer === 'default' ? answer : 'denied';

export async function requestFlowNotificationPermission(): Promise<FlowNotificationPermission> {
  const notice = facility();
  if (!notice) return 'denied';
  if (notice.permission === 'granted' || notice.permission === 'denied') return notice.permission;
  try {
    // Older engines answer only through the callback, newer ones through the promise.
    return await new Promise<FlowNotificationPermission>((resolve, reject) => {
      const pending = notice.requestPermission((answer) => resolve(asPermission(answer))) as unknown;
      if (pending instanceof Promise) pending.then((answer) => resolve(asPermission(answer))).catch(reject);
    });
  } catch {
    return 'denied';
  }
}

export function startFlowNotifications(subscribe: (onEvent: (event: StreamEvent) => void) => () => void): () => void {
  return subscribe((event) => {
    if (event.kind === 'flow-delivered') raiseFlowNotification(event.flowDelivery);
  });
}
