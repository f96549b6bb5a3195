import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { LoginLogSummary } from '../../api';
import { LoginLogDownloadButton } from './LoginLogDownloadButton';

function capture() {
  const saved: { name: string; blob: Blob }[] = [];
  const blobs = new Map<string, Blob>();
  vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
    const url = `blob:test/${blobs.size}`;
    blobs.set(url, blob as Blob);
    return url;
  });
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    saved.push({ name: this.download, blob: blobs.get(this.href)! });
  });
  return saved;
}

describe('LoginLogDownloadButton', () => {
  it('saves the formatted log under the system id, busy while it is prepared', async () => {
    const saved = capture();
    let answer!: (summary: LoginLogSummary) => void;
    const client = { getLoginLog: vi.fn(() => new Promise<LoginLogSummary>((done) => (answer = done))) };
    render(<LoginLogDownloadButton client={client} systemId="sys-abc-https://appsrv:44300" />);
    fireEvent.click(screen.getByRole('button', { name: 'Download login log' }));
    const busy = screen.getByRole('button', { name: 'Preparing…' });
    expect(busy).toBeDisabled();
    fireEvent.click(busy);
    answer({ path: 'p', sizeBytes: 5, tail: 'tail\n' });
    await screen.findByRole('button', { name: 'Download login log' });
    expect(client.getLoginLog).toHaveBeenCalledTimes(1);
    expect(saved).toHaveLength(1);
    expect(saved[0].name).toBe('sys-abc-https___appsrv_44300-login.log');
    expect(await saved[0].blob.text()).toBe('tail\n');
  });

  it.each([
    [new Error('login-log: 503'), 'login-log: 503'],
    ['not an error', 'not an error'],
    [undefined, 'download failed'],
  ])('reports a failure (%s) under the button', async (failure, text) => {
    capture();
    render(<LoginLogDownloadButton client={{ getLoginLog: () => Promise.reject(failure) }} label="Get log" />);
    fireEvent.click(screen.getByRole('button', { name: 'Get log' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
  });
});
