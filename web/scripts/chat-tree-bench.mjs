// What a change of the chat tree costs with a long history: the longest task (the longest wait of
// a message the page keeps posting to itself, so any task in between counts) and the longest frame
// (animation frame to animation frame) from a chat switch, a chat rename and a workspace rename
// until the write-back's PUT /api/chats has been stored, in a page holding 1,000 chats of 20 turns
// (about 10 MB) beside the same in a page holding 50, a week's; and the start-up: the time until the
// rail's first chat row shows, and the longest task and frame in the two seconds after it, with 1,000
// chats beside 50. The visible rail is alike in every page (its workspace holds 50 chats), so the
// figures tell what the history's size costs. Each page talks to an engine of its own, served with the
// built bundle by this script (the page then reaches it by relative paths, as when the engine
// serves it); in Chromium, or with `--webkit DRIVER` in the program's WebKitGTK. Rounds alternate
// between the pages; every figure is min / median / max over the rounds.
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openEngine, webkitDriverArgument } from './bench-engines.mjs';
import { TASK_PROBE } from './bench-support.mjs';
import { fmt, goal, stats } from './figures.mjs';

const ROUNDS = 7;
const TURNS = 20;
const PER_WORKSPACE = 50;
const AFTER_START_MS = 2000;
const DIST = fileURLToPath(new URL('../dist/', import.meta.url));
const TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
};
const T = '2026-01-01T00:00:00.000Z';
const WORDS = 'the company code posting period ledger invoice vendor clearing document fiscal year'.split(' ');

function text(seed, length) {
  let out = '';
  for (let i = 0; out.length < length; i += 1) out += `${WORDS[(seed * 7 + i * 3) % WORDS.length]} `;
  return out.trim();
}

/** A tree of `count` chats of 20 turns, in workspaces of 50. */
function makeTree(count) {
  const workspaces = [];
  for (let n = 0; n < count; n += 1) {
    const w = Math.floor(n / PER_WORKSPACE);
    if (!workspaces[w])
      workspaces[w] = {
        id: `ws-${String(w).padStart(12, '0')}`,
        name: `Workspace ${w + 1}`,
        createdAt: T,
        updatedAt: T,
        chats: [],
      };
    const turns = [];
    for (let t = 0; t < TURNS; t += 1) {
      turns.push({
        id: `t-${String(n * TURNS + t).padStart(12, '0')}`,
        role: t % 2 ? 'assistant' : 'user',
        content: text(n + t, 480),
      });
    }
    workspaces[w].chats.push({
      id: `chat-${String(n).padStart(12, '0')}`,
      title: `Chat ${(n % PER_WORKSPACE) + 1}`,
      turns,
      createdAt: T,
      updatedAt: T,
    });
  }
  return { workspaces, activeWorkspaceId: workspaces[0].id, activeChatId: workspaces[0].chats[0].id };
}

// Records, from the first line of the page on, when the rail's first chat row shows and every
// frame and the longest task after it; continues past the login screen as a user would.
const PROBE = `<script>(() => {
  const b = (window.__bench = { railMs: undefined, frames: [], done: false });
  const tasks = (${TASK_PROBE});
  const seen = new MutationObserver(() => {
    const go = [...document.querySelectorAll('button')].find((el) => el.textContent.includes('Continue without account'));
    if (go && !b.clicked) { b.clicked = true; go.click(); }
    if (b.railMs === undefined && document.querySelector('.chat-row-title')) {
      b.railMs = performance.now();
      seen.disconnect();
      const stopTasks = tasks();
      let last;
      const step = (now) => {
        if (last !== undefined) b.frames.push(now - last);
        last = now;
        if (now - b.railMs < ${AFTER_START_MS}) globalThis.requestAnimationFrame(step);
        else { b.task = stopTasks(); b.done = true; }
      };
      globalThis.requestAnimationFrame(step);
    }
  });
  seen.observe(document, { subtree: true, childList: true });
})();</script>`;

const ENGINE = {
  '/api/state': {
    engine: { state: 'ready', personaId: 'reader', workspaceId: 'ws-1' },
    workspace: { id: 'ws-1' },
    personas: [
      {
        id: 'reader',
        displayName: 'Read',
        description: 'Inspect only',
        scopes: [],
        safetyLabel: 'read-only',
        readOnly: true,
        guardedWrite: false,
      },
    ],
  },
  '/api/readiness/probe': {
    overall: 'ready',
    message: 'Engine ready',
    checks: [{ id: 'tov', label: 'Quarn', status: 'ready', message: 'Quarn is running.' }],
  },
  '/api/settings': {
    providers: [
      {
        id: 'p',
        name: 'Cloud',
        providerType: 'openai',
        baseUrl: 'https://llm.example/v1',
        apiKey: '••••',
        model: 'gpt-4o-mini',
      },
    ],
    activeProviderId: 'p',
    ui: { legalAcknowledgedAt: T },
  },
  '/api/feature-flags': { flags: {} },
};

/** The bundle and an engine that stores the tree the page writes; `puts` counts the stored writes. */
async function startEngine(count) {
  const index = (await readFile(join(DIST, 'index.html'), 'utf8')).replace('<head>', `<head>${PROBE}`);
  const state = { chats: Buffer.from(JSON.stringify(makeTree(count))), puts: 0 };
  const server = createServer((req, res) => {
    const path = new URL(req.url, 'http://x').pathname;
    const send = (status, body, type = 'application/json') => {
      res.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store' });
      res.end(body);
    };
    if (path === '/api/chats' && req.method === 'PUT') {
      const parts = [];
      req.on('data', (part) => parts.push(part));
      req.on('end', () => {
        state.chats = Buffer.concat(parts);
        state.puts += 1;
        send(204);
      });
      return;
    }
    if (path === '/api/chats') return send(200, state.chats);
    if (path === '/bench/puts') return send(200, String(state.puts));
    if (ENGINE[path]) return send(200, JSON.stringify(ENGINE[path]));
    if (path.startsWith('/api/') || path === '/ws') return send(404, '{"error":"not found"}');
    if (path === '/' || path === '/index.html') return send(200, index, 'text/html');
    const file = normalize(join(DIST, path));
    if (!file.startsWith(DIST)) return send(404, '');
    readFile(file).then(
      (body) => send(200, body, TYPES[extname(file)] ?? 'application/octet-stream'),
      () => send(404, ''),
    );
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

const VIEWPORT = { width: 1400, height: 900 };

/** Opens the page and waits for its start-up figures. */
async function start(url) {
  const page = await openEngine(url, VIEWPORT);
  const figures = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const check = () => {
          const b = globalThis.__bench;
          if (b?.done) resolve({ railMs: b.railMs, longest: Math.max(...b.frames), task: b.task });
          else setTimeout(check, 50);
        };
        check();
      }),
  );
  return { page, figures };
}

/**
 * Does `action` in the page and returns the longest frame from then until the write it causes is
 * stored, and 300 ms more.
 */
const measure = (page, action, round) =>
  page.evaluate(
    ({ action, round, probe }) =>
      new Promise((resolve, reject) => {
        const doc = globalThis.document;
        const puts = () =>
          fetch('/bench/puts')
            .then((r) => r.text())
            .then(Number);
        const typeInto = (value) => {
          const field = doc.querySelector('input.workspace-rename');
          if (!field) throw new Error('no rename field');
          Object.getOwnPropertyDescriptor(globalThis.HTMLInputElement.prototype, 'value').set.call(field, value);
          field.dispatchEvent(new Event('input', { bubbles: true }));
          return field;
        };
        const rowTitled = (title) => doc.querySelector(`.chat-row-title[title="${title}"]`);
        const prepare = {
          switch: () => () => rowTitled(round % 2 ? 'Chat 11' : 'Chat 10').click(),
          'chat rename': async () => {
            doc.querySelector(`[aria-label="Rename chat ${round === 0 ? 'Chat 5' : `Renamed ${round - 1}`}"]`).click();
            await new Promise((r) => globalThis.requestAnimationFrame(r));
            const field = typeInto(`Renamed ${round}`);
            return () => field.dispatchEvent(new globalThis.KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
          },
          'workspace rename': async () => {
            doc.querySelector('[aria-label="Rename workspace"]').click();
            await new Promise((r) => globalThis.requestAnimationFrame(r));
            const field = typeInto(`Workspace ${round}`);
            return () => field.dispatchEvent(new globalThis.KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
          },
        }[action];
        Promise.all([puts(), prepare()])
          .then(([before, act]) => {
            // Settle the preparation before the watched frames begin.
            setTimeout(() => {
              const frames = [];
              let last;
              let stored;
              let stop = false;
              const step = (now) => {
                if (last !== undefined) frames.push(now - last);
                last = now;
                if (!stop) globalThis.requestAnimationFrame(step);
              };
              globalThis.requestAnimationFrame((first) => {
                last = first;
                globalThis.requestAnimationFrame(step);
                // The probe's source, shared with the start-up probe.
                const stopTasks = new Function(`return (${probe})`)()();
                act();
                const started = performance.now();
                const poll = () =>
                  puts().then((n) => {
                    if (n > before && stored === undefined) stored = performance.now();
                    if (stored !== undefined && performance.now() - stored > 300) {
                      stop = true;
                      resolve({ longest: Math.max(...frames), task: stopTasks(), storedMs: stored - started });
                    } else if (performance.now() - started > 60_000)
                      reject(new Error(`${action}: nothing was written`));
                    else setTimeout(poll, 50);
                  });
                poll();
              });
            }, 1000);
          })
          .catch(reject);
      }),
    { action, round, probe: TASK_PROBE },
  );

const LARGE = 1000;
const MEDIUM = 50;
const engines = {
  [LARGE]: await startEngine(LARGE),
  [MEDIUM]: await startEngine(MEDIUM),
};
const ACTIONS = ['switch', 'chat rename', 'workspace rename'];
const changes = Object.fromEntries(ACTIONS.map((a) => [a, { [LARGE]: [], [MEDIUM]: [] }]));
const starts = { [LARGE]: [], [MEDIUM]: [] };
let name = '';
try {
  const pages = {};
  for (const count of [LARGE, MEDIUM]) {
    const opened = await start(engines[count].url);
    pages[count] = opened.page;
    name = opened.page.name;
  }
  for (let round = 0; round < ROUNDS; round += 1) {
    const order = round % 2 ? [MEDIUM, LARGE] : [LARGE, MEDIUM];
    for (const action of ACTIONS)
      for (const count of order) changes[action][count].push(await measure(pages[count], action, round));
    for (const count of round % 2 ? [MEDIUM, LARGE] : [LARGE, MEDIUM]) {
      const { page, figures } = await start(engines[count].url);
      starts[count].push(figures);
      await page.close();
    }
  }
  for (const page of Object.values(pages)) await page.close();
} finally {
  for (const engine of Object.values(engines)) engine.close();
}

const ratios = (a, b, pick) => stats(a.map((x, i) => pick(x) / pick(b[i])));
const ms = (runs, pick) => fmt(stats(runs.map(pick)));
/** A figure's line; without `atMost` it has no goal and is shown for what it tells. */
const line = (what, large, other, otherCount, pick, atMost) => {
  const ratio = ratios(large, other, pick);
  const told = atMost === undefined ? '' : `${goal(`chat tree (${name}), ${what}`, ratio, atMost)}; `;
  return (
    `${ms(large, pick)} ms with ${LARGE} chats, ${ms(other, pick)} ms with ${otherCount}; ${LARGE} / ${otherCount} chats: ` +
    `${fmt(ratio)} (${told}min / median / max of ${ROUNDS} rounds)`
  );
};
// A rename in WebKitGTK is held to its longest frame: a task that delays no frame (the write-back's
// encoding between two frames) is not seen, while a late frame is.
const byFrame = (action) => action !== 'switch' && webkitDriverArgument() !== undefined;
for (const action of ACTIONS) {
  const [large, medium] = [changes[action][LARGE], changes[action][MEDIUM]];
  const [taskGoal, frameGoal] = byFrame(action) ? [undefined, 1.5] : [3, 3];
  console.log(
    `chat tree (${name}), ${action}: longest task until stored ${line(`${action}, longest task`, large, medium, MEDIUM, (r) => r.task, taskGoal)}`,
  );
  console.log(
    `chat tree (${name}), ${action}: longest frame until stored ${line(`${action}, longest frame`, large, medium, MEDIUM, (r) => r.longest, frameGoal)}`,
  );
}
const [large, week] = [starts[LARGE], starts[MEDIUM]];
console.log(
  `chat tree (${name}), start-up: rail after ${line('start-up, rail', large, week, MEDIUM, (r) => r.railMs, 2.5)}`,
);
console.log(
  `chat tree (${name}), start-up: longest task in the ${AFTER_START_MS} ms after the rail ${line('start-up, longest task', large, week, MEDIUM, (r) => r.task, 1.5)}`,
);
console.log(
  `chat tree (${name}), start-up: longest frame in the ${AFTER_START_MS} ms after the rail ${line('start-up, longest frame', large, week, MEDIUM, (r) => r.longest, 3)}`,
);
