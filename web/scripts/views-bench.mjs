// Each view's opening with a year of a user's data beside the same opening with a week's, in one
// Chromium: the longest task from the click until the view has stood still for a while (the task
// that draws it and its layout, and each batch after it), the longest frame, and the DOM nodes of
// the page in the first frame that shows the view's rows (the rail's, which hold the chats, not
// counted). Rounds alternate the two pages, the order swapped every round; every figure is
// min / median / max over the rounds, the ratios taken round by round. Goal: the longest task and
// the DOM nodes ≤ 1.5× the week's.
import { previewInChromium, TASK_PROBE } from './bench-support.mjs';
import { fmt, goal, stats } from './figures.mjs';

const ROUNDS = 15;
/** Frames watched after the click. */
const FRAMES = 40;
const GOAL = 1.5;

const rail = (label) => `.side-nav button[title="${label}"]`;
/** A tab by its text; `find` in the page reads it. */
const tab = (label) => `tab:${label}`;

/** In the page: the element of a plain selector, or the tab of a `tab:` one. */
function find(selector) {
  const doc = globalThis.document;
  if (!selector.startsWith('tab:')) return doc.querySelector(selector);
  return [...doc.querySelectorAll('[role="tab"]')].find((el) => el.textContent.trim() === selector.slice(4));
}

/**
 * Each opening: how to get to the moment before it (clicks by plain selectors, each waiting for
 * the next selector), the click that opens, and a row of what it shows.
 */
const OPENINGS = [
  { name: 'Mind (Memories)', before: [[rail('Profile')]], click: rail('Mind'), row: '.mind-session' },
  {
    name: 'Library tab',
    before: [[rail('Profile')], [rail('Mind'), '.mind-session']],
    click: tab('Library'),
    row: '.doclib-row',
  },
  {
    name: 'Docs tab',
    before: [[rail('Profile')], [rail('Mind'), '.mind-session']],
    click: tab('Docs'),
    row: '.kb-rows li',
  },
  {
    name: 'back to Memories',
    before: [[rail('Profile')], [rail('Mind'), '.mind-session'], [tab('Library'), '.doclib-row']],
    click: tab('Memories'),
    row: '.mind-session',
  },
  { name: 'Flow', before: [[rail('Profile')]], click: rail('Flow'), row: '.flow-list li' },
  { name: 'Dashboards', before: [[rail('Profile')]], click: rail('Dashboards'), row: '.dashboards-row' },
  { name: 'Invoice Desk', before: [[rail('Profile')]], click: rail('Invoice Desk'), row: '.invoice-desk-rows li' },
  { name: 'run drawer', before: [[rail('Profile')]], click: '.terminal-button', row: '.run-log-list li', close: true },
];

const { base, browser, close } = await previewInChromium(4197);

/**
 * In the page: clicks `click` and watches `frames` frames; the longest task and frame, and the
 * nodes once `row` shows.
 */
function openAndWatch([click, row, frames, findSource, probeSource]) {
  const find = new Function(`return ${findSource}`)();
  return new Promise((resolve) => {
    const lengths = [];
    let nodes = 0;
    globalThis.requestAnimationFrame((first) => {
      let last = first;
      const stopTasks = new Function(`return (${probeSource})`)()();
      find(click).click();
      const step = (now) => {
        lengths.push(now - last);
        last = now;
        // The view's and its dialogs' nodes: the page's less the rail's, which holds the chats.
        const doc = globalThis.document;
        if (!nodes && doc.querySelector(row))
          nodes = doc.getElementsByTagName('*').length - doc.querySelectorAll('.side-nav *').length;
        if (lengths.length < frames || !nodes) globalThis.requestAnimationFrame(step);
        else resolve({ frame: Math.max(...lengths), task: stopTasks(), nodes });
      };
      globalThis.requestAnimationFrame(step);
    });
  });
}

try {
  const open = async (data) => {
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    await page.goto(`${base}views-test.html?demo&data=${data}`);
    await page.locator('.chat-row-title').first().waitFor({ timeout: 120_000 });
    return page;
  };
  const pages = { week: await open('week'), year: await open('year') };

  const measure = async (page, opening) => {
    await page.bringToFront();
    for (const [click, wait] of opening.before) {
      await page.evaluate(
        ([selector, source]) => new Function(`return ${source}`)()(selector).click(),
        [click, find.toString()],
      );
      if (wait) await page.waitForSelector(wait, { timeout: 120_000 });
    }
    // Names the Mind's tabs for the plain selectors.
    await page.evaluate(() => {
      for (const el of globalThis.document.querySelectorAll('[role="tab"]'))
        el.dataset.benchTab = el.textContent.trim();
    });
    const result = await page.evaluate(openAndWatch, [opening.click, opening.row, FRAMES, find.toString(), TASK_PROBE]);
    if (opening.close) {
      await page.keyboard.press('Escape');
      await page.waitForSelector(opening.row, { state: 'detached' });
    }
    return result;
  };

  const runs = Object.fromEntries(OPENINGS.map((o) => [o.name, { week: [], year: [] }]));
  for (let round = 0; round < ROUNDS; round += 1) {
    const order = round % 2 === 0 ? ['year', 'week'] : ['week', 'year'];
    for (const opening of OPENINGS) {
      for (const data of order) runs[opening.name][data].push(await measure(pages[data], opening));
    }
  }

  for (const opening of OPENINGS) {
    const { week, year } = runs[opening.name];
    const figure = (what, pick, unit, withGoal) => {
      const ratio = stats(year.map((r, i) => pick(r) / pick(week[i])));
      const aim = withGoal ? `, ${goal(`views, ${opening.name}, ${what}`, ratio, GOAL)}` : '';
      return (
        `${what}, a year ${fmt(stats(year.map(pick)))}${unit}, a week ${fmt(stats(week.map(pick)))}${unit}, ` +
        `ratio ${fmt(ratio)}${aim}`
      );
    };
    console.log(
      `${opening.name}: ${figure('longest task', (r) => r.task, ' ms', true)}; ` +
        `${figure('DOM nodes', (r) => r.nodes, '', true)}; ${figure('longest frame', (r) => r.frame, ' ms', false)} ` +
        `(min / median / max of ${ROUNDS} rounds)`,
    );
  }
} finally {
  await close();
}
