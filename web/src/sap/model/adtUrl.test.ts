import { describe, expect, it } from 'vitest';
import { deriveADTURL, splitDerivedURL, systemKey } from './adtUrl';

describe('deriveADTURL', () => {
  it.each([
    ['appsrv', '00', 'https://appsrv:44300'],
    [' appsrv ', ' 07 ', 'https://appsrv:44307'],
    ['appsrv:00', '00', 'https://appsrv:44300'],
    ['appsrv:01', '05', 'https://appsrv:44305'],
    ['appsrv:44312', '', 'https://appsrv:44312'],
    ['appsrv:44312', '00', 'https://appsrv:44312'],
    ['https://fiori.example.com/sap/bc/ui5/', '', 'https://fiori.example.com/sap/bc/ui5'],
    ['HTTP://plain.example.com//', '00', 'HTTP://plain.example.com'],
    ['appsrv', '0', ''],
    ['appsrv', 'ab', ''],
    ['appsrv', '', ''],
    ['', '00', ''],
    ['  ', '00', ''],
  ])('host %j, instance %j gives %j', (host, sysnr, url) => {
    expect(deriveADTURL(host, sysnr)).toBe(url);
  });
});

describe('splitDerivedURL', () => {
  it.each([
    ['https://appsrv:44301', { host: 'appsrv', sysnr: '01' }],
    ['https://appsrv:8443', { host: 'appsrv:8443', sysnr: '' }],
    ['https://appsrv', { host: 'appsrv', sysnr: '' }],
    ['not a url', { host: '', sysnr: '' }],
    ['', { host: '', sysnr: '' }],
  ])('%j splits into %j', (url, fields) => {
    expect(splitDerivedURL(url)).toEqual(fields);
  });

  it.each(['https://appsrv:44301', 'https://appsrv:8443', 'https://appsrv:44312'])(
    '%j derives back to itself',
    (url) => {
      const { host, sysnr } = splitDerivedURL(url);
      expect(deriveADTURL(host, sysnr)).toBe(url);
    },
  );
});

describe('systemKey', () => {
  it.each([
    [{ sid: 'DEV', aliases: ['Dev box'], endpoint: 'h:00', url: 'https://h:44300' }, 'DEV'],
    [{ sid: '', aliases: ['Java entry', 'second'], endpoint: 'h:00' }, 'Java entry'],
    [{ sid: '', aliases: [], endpoint: 'h:00', url: 'https://h:44300' }, 'h:00'],
    [{ sid: '', url: 'https://h:44300' }, 'https://h:44300'],
    [{ sid: '' }, ''],
  ])('%j is keyed %j', (summary, key) => {
    expect(systemKey(summary)).toBe(key);
  });
});
