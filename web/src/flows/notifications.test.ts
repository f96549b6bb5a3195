import { afterEach, describe, expect, it, vi } from 'vitest';
import type { StreamEvent } from '../api';
import { raiseFlowNotification, requestFlowNotificationPermission, startFlowNotifications } from './notifications';

interface Shown {
  title: string;
  options: NotificationOptions;
}

/** A notification facility that keeps one notice per tag, as the platform does. */
function stubFacility(permission: string, requestPermission: (cb?: (answer: string) => void) => unknown = () => {}) {
  const byTag = new Map<string, Shown>();
  const request = vi.fn(requestPermission);
  function FakeNotification(title: string, options: NotificationOptions) {
    byTag.set(options.tag ?? title, { title, options });
  }
  vi.stubGlobal('Notification', Object.assign(FakeNotification, { permission, requestPermission: request }));
  return { byTag, request };
}

const delivery = { flowId: 'f', runId: 'run-1', title: 'Failed Jobs Briefing', status: 'delivered' };

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('raiseFlowNotification', () => {
  it('notifies with the body or the status, one notice per run', () => {
    const { byTag } = stubFacility('granted');
    raiseFlowNotification(delivery);
    raiseFlowNotification({ ...delivery, body: '3 jobs failed' });
    raiseFlowNotification({ ...delivery, runId: 'run-2' });
    expect([...byTag.values()].map((n) => [n.title, n.options.body, n.options.tag])).toEqual([
      ['Failed Jobs Briefing', '3 jobs failed', 'run-1'],
      ['Failed Jobs Briefing', 'Status: delivered', 'run-2'],
    ]);
  });

  it.each(['default', 'denied'])('shows nothing while the permission is %s', (permission) => {
    const { byTag } = stubFacility(permission);
    raiseFlowNotification(delivery);
    expect(byTag.size).toBe(0);
  });

  it('ignores a facility that throws, and a platform without one', () => {
    vi.stubGlobal(
      'Notification',
      Object.assign(
        function Broken() {
          throw new Error('no display');
        },
        { permission: 'granted' },
      ),
    );
    expect(() => raiseFlowNotification(delivery)).not.toThrow();
    vi.stubGlobal('Notification', undefined);
    expect(() => raiseFlowNotification(delivery)).not.toThrow();
  });
});

describe('requestFlowNotificationPermission', () => {
  it.each(['granted', 'denied'])('answers %s without asking again', async (permission) => {
    const { request } = stubFacility(permission);
    expect(await requestFlowNotificationPermission()).toBe(permission);
    expect(request).not.toHaveBeenCalled();
  });

  it.each([
    ['the promise', () => Promise.resolve('granted'), 'granted'],
    ['the older callback', (cb?: (answer: string) => void) => cb?.('granted'), 'granted'],
    ['a rejected request', () => Promise.reject(new Error('blocked')), 'denied'],
    [
      'a throwing request',
      () => {
        throw new Error('blocked');
      },
      'denied',
    ],
    ['a dismissed prompt', () => Promise.resolve('default'), 'default'],
  ])('asks once when undecided and takes the answer of %s', async (_name, requestPermission, answer) => {
    const { request } = stubFacility('default', requestPermission);
    expect(await requestFlowNotificationPermission()).toBe(answer);
    expect(request).toHaveBeenCalledTimes(1);
  });

  it('answers denied without the facility', async () => {
    vi.stubGlobal('Notification', undefined);
    expect(await requestFlowNotificationPermission()).toBe('denied');
  });
});

describe('startFlowNotifications', () => {
  it('notifies for deliveries with a payload only, until unsubscribed', () => {
    const { byTag } = stubFacility('granted');
    let deliver: (event: StreamEvent) => void = () => {};
    const unsubscribe = vi.fn();
    const stop = startFlowNotifications((onEvent) => {
      deliver = onEvent;
      return unsubscribe;
    });
    deliver({ kind: 'shutdown' });
    deliver({ kind: 'flow-delivered', flowDelivery: delivery });
    expect([...byTag.keys()]).toEqual(['run-1']);
    stop();
    expect(unsubscribe).toHaveBeenCalledTimes(1);
  });
});
