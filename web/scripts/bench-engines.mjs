// The browsers a web benchmark runs its page in: Debian's Chromium through Playwright, or the
// program's own web view (WebKitGTK) through the shell's bench driver, which must run inside a
// display (scripts/desktop-session). Both answer `evaluate(fn, arg)` with what `fn(arg)` returned
// in the page (awaited, through JSON), so a benchmark runs the same cases in either.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { launchChromium } from './bench-support.mjs';

/** `--webkit DRIVER` on the command line: the path of orvia_web_view_driver, else undefined. */
export function webkitDriverArgument(argv = process.argv.slice(2)) {
  const at = argv.indexOf('--webkit');
  if (at < 0) return undefined;
  if (!argv[at + 1]) throw new Error('--webkit needs the path of orvia_web_view_driver');
  return argv[at + 1];
}

export async function openChromium(url, viewport) {
  const browser = await launchChromium();
  const page = await browser.newPage({ viewport });
  await page.goto(url);
  return {
    name: 'Chromium',
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    close: () => browser.close(),
  };
}

export async function openWebKit(driver, url, viewport) {
  const child = spawn(driver, [url, String(viewport.width), String(viewport.height)], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const lines = createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  const exited = new Promise((resolve) => child.once('exit', (code) => resolve(code)));
  const next = async () => {
    const { value, done } = await lines.next();
    if (done) throw new Error(`${driver} ended (exit code ${await exited})`);
    const space = value.indexOf(' ');
    return { status: value.slice(0, space), text: value.slice(space + 1) };
  };
  const loaded = await next();
  if (loaded.status !== 'loaded') throw new Error(`${driver}: ${loaded.text}`);
  return {
    name: loaded.text,
    async evaluate(fn, arg) {
      const body = `return JSON.stringify(await (${fn})(${JSON.stringify(arg)}) ?? null);`;
      child.stdin.write(`${Buffer.from(body).toString('base64')}\n`);
      const { status, text } = await next();
      if (status !== 'ok') throw new Error(`in WebKitGTK: ${text}`);
      return JSON.parse(text);
    },
    async close() {
      child.stdin.end();
      await exited;
    },
  };
}

/** Chromium, or WebKitGTK when the command line names the driver. */
export const openEngine = (url, viewport) => {
  const driver = webkitDriverArgument();
  return driver ? openWebKit(driver, url, viewport) : openChromium(url, viewport);
};
