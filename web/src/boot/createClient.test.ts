import { describe, expect, it } from 'vitest';
import { HttpBridgeClient } from '../api';
import { FakeBridgeClient } from '../fakeBridge';
import { createEngineClient } from './createClient';

describe('createEngineClient', () => {
  it.each([
    ['?demo', FakeBridgeClient],
    ['?demo=0', FakeBridgeClient],
    ['?engine=stopped&demo', FakeBridgeClient],
    ['', HttpBridgeClient],
    ['?demonstration', HttpBridgeClient],
  ])('%s', async (search, kind) => {
    await expect(createEngineClient(search)).resolves.toBeInstanceOf(kind);
  });
});
