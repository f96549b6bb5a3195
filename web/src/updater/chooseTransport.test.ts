import { describe, expect, it } from 'vitest';
import { DEMO_NOTES, DEMO_VERSION } from '../fakeBridge/updateTransport';
import { chooseDemoUpdates } from '../boot/createClient';
import { chooseTransport } from './createMachine';

describe('chooseTransport outside the shell', () => {
  it('gives the demo transport with demo and update, loaded once so its state lasts', async () => {
    const transport = chooseTransport(chooseDemoUpdates('?demo&update'), false);
    expect(transport.background).toBe(true);
    await transport.setToken('t0k');
    expect(await transport.hasToken()).toBe(true);
    expect(await transport.check({})).toEqual({ version: DEMO_VERSION, notes: DEMO_NOTES });
  });

  it.each(['', '?demo', '?update'])('gives the no-op transport for %j', async (search) => {
    const transport = chooseTransport(chooseDemoUpdates(search), false);
    expect(transport.background).toBe(false);
    expect(await transport.check({})).toBeNull();
  });
});
