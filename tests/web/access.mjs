// The page as a screen-reader user and a phone user meet it, for the
// end-to-end test (e2e.mjs runs these roads; `node access.mjs` runs them alone
// on the built site): every control inside the viewport over a sweep of sizes,
// what the live regions say per key, the screen's text scrolled by keyboard
// and read in order, the choice selected, taps on the choices the picture
// draws, the picture playing, a hidden tab's timing, the speech read aloud,
// what a reader hears through a lesson and a problem, P and the Predictions
// button, the text at the reader's font size on a phone, high contrast
// following the system, and axe-core at a phone, a sideways phone and a
// desktop size.
import { createRequire } from 'node:module';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { findChromium, launchChromium } from './browser.mjs';
import { serve } from './serve.mjs';
import { firstPressRoad } from './first_press.mjs';
import { contrastTourRoad } from './contrast.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

function fail(message) {
  throw new Error(message);
}

async function waitFor(page, wait, timeout = 30000) {
  await page.waitForFunction((n) => window.kinetra && window.kinetra.wait === n, wait, { timeout });
}

// Presses `keys` one wait at a time from the wait in progress; returns the wait reached.
async function pressAlong(page, keys) {
  let wait = await page.evaluate(() => window.kinetra.wait);
  for (const key of keys) {
    await page.keyboard.press(key);
    wait++;
    await waitFor(page, wait);
  }
  return wait;
}

async function openAt(browser, url, options, keys) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  await waitFor(page, 1);
  await pressAlong(page, keys);
  return { context, page, errors };
}

// The keys from the title screen to the screens the sweeps visit.
const kToMenu = ['Space'];
const kToLessonText = ['Space', 'ArrowDown', 'Enter', 'Space'];
const kToProblem = ['Space', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'Space'];
const kToWrongAnswer = [...kToProblem, 'Enter'];
const kToNumberPrompt = [...kToWrongAnswer, 'ArrowLeft', 'Enter'];

// ---- 1. every control inside the viewport ----------------------------------

const kSizes = [[320, 480], [320, 568], [360, 640], [375, 667], [390, 844], [414, 896], [360, 740], [768, 1024],
                [800, 1280], [1024, 1366], [800, 1280], [768, 1366], [1080, 1920], [1440, 2560]];

// Each control's whole box (the key bar's, the page's buttons, the text
// field, the text view when shown, the picture), and whether the page scrolls.
async function controlsOutside(page) {
  return page.evaluate(() => {
    const w = innerWidth;
    const h = innerHeight;
    const e = document.scrollingElement;
    const out = [];
    if (e.scrollWidth > w || e.scrollHeight > h) out.push(`the page scrolls (${e.scrollWidth}x${e.scrollHeight})`);
    const controls = [...document.querySelectorAll('#controls button, #controls input, #screen, #view:not(.sr-only)')];
    for (const c of controls) {
      if (c.closest('[hidden]') || getComputedStyle(c).display === 'none') continue;
      const r = c.getBoundingClientRect();
      if (r.width === 0 && r.height === 0) continue;
      if (r.left < -0.01 || r.top < -0.01 || r.right > w + 0.01 || r.bottom > h + 0.01)
        out.push(`${c.id || c.dataset.key || c.textContent} at ${r.left.toFixed(1)},${r.top.toFixed(1)}-${r.right.toFixed(1)},${r.bottom.toFixed(1)}`);
    }
    return out;
  });
}

async function setTextShown(page, shown) {
  const now = await page.evaluate(() => document.getElementById('show-view').getAttribute('aria-pressed') === 'true');
  if (now !== shown) await page.evaluate(() => document.getElementById('show-view').click());
}

// The screens the sweep visits, one after the other, each with the keys from the one before.
const kSweepScreens = [['the title screen', []], ['the menu', ['Space']], ['a lesson page', ['ArrowDown', 'Enter', 'Space']],
                       ['the wrong-answer bar', ['PageUp', 'ArrowDown', 'ArrowDown', 'Enter', 'Space', 'Enter']],
                       ['the number pad', ['ArrowLeft', 'Enter']]];

export async function layoutSweep(browser, url) {
  const problems = [];
  let checked = 0;
  for (const touch of [true, false]) {
    const options = { viewport: { width: 390, height: 844 }, hasTouch: touch, isMobile: touch };
    const { context, page } = await openAt(browser, url, options, []);
    try {
      for (const [what, keys] of kSweepScreens) {
        await page.setViewportSize({ width: 1024, height: 768 });
        await setTextShown(page, false);
        await page.focus('#screen');
        await pressAlong(page, keys);
        for (const [a, b] of kSizes) {
          for (const [width, height] of [[a, b], [b, a]]) {
            await page.setViewportSize({ width, height });
            for (const shown of [false, true]) {
              await setTextShown(page, shown);
              await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
              const out = await controlsOutside(page);
              checked++;
              if (out.length)
                problems.push(`${what} at ${width} x ${height}${touch ? ' (touch)' : ''}${shown ? ', text shown' : ''}: ${out.join('; ')}`);
            }
          }
        }
      }
    } finally {
      await context.close();
    }
  }
  if (problems.length) fail(`controls outside the viewport:\n  ${problems.slice(0, 12).join('\n  ')}${problems.length > 12 ? `\n  (${problems.length} in all)` : ''}`);
  return `${checked} layouts, every control wholly inside the viewport`;
}

// ---- 2. what the live regions say, per key ---------------------------------

// Watches every live region the accessibility tree holds (a polite or
// assertive live region, a status, alert or log) and records the text each
// change leaves there.
async function watchLiveRegions(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Accessibility.enable');
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const live = nodes.filter((n) => !n.ignored && n.backendDOMNodeId &&
    ((n.properties || []).some((p) => p.name === 'live' && p.value.value !== 'off') ||
     ['status', 'alert', 'log'].includes(n.role && n.role.value)));
  await page.evaluate(() => {
    window.liveChanges = [];
    window.liveObserved = new Set();
  });
  for (const node of live) {
    const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: node.backendDOMNodeId });
    await cdp.send('Runtime.callFunctionOn', {
      objectId: object.objectId,
      functionDeclaration: `function () {
        const region = this.nodeType === 1 ? this : this.parentElement;
        if (window.liveObserved.has(region)) return;
        window.liveObserved.add(region);
        new MutationObserver(() => {
          const text = region.textContent.trim();
          if (text) window.liveChanges.push({ region: region.id || region.tagName, text });
        }).observe(region, { childList: true, subtree: true, characterData: true });
      }`,
    });
  }
  await cdp.detach();
  return live.length;
}

async function liveChangesAfter(page, key, settleMs = 300) {
  await page.evaluate(() => { window.liveChanges.length = 0; });
  const wait = await page.evaluate(() => window.kinetra.wait);
  await page.keyboard.press(key);
  await waitFor(page, wait + 1);
  await page.waitForTimeout(settleMs);
  return page.evaluate(() => window.liveChanges.map((c) => c.text));
}

export async function liveRegionRoad(browser, url) {
  const { context, page, errors } = await openAt(browser, url, { viewport: { width: 1024, height: 768 } }, kToMenu);
  try {
    await page.waitForTimeout(200);  // the menu's own words said
    const regions = await watchLiveRegions(page);
    const cases = [
      { what: 'a menu move', key: 'ArrowDown', want: (t) => t.length === 1 && t[0] === "2 of 5, Newton's laws of motion" },
      { what: 'a move back', key: 'ArrowUp', want: (t) => t.length === 1 && t[0] === '1 of 5, Introduction' },
    ];
    const heard = [];
    for (const c of cases) {
      const texts = await liveChangesAfter(page, c.key);
      if (!c.want(texts)) fail(`live regions after ${c.what}: ${JSON.stringify(texts)}`);
      heard.push(`${c.what}: ${JSON.stringify(texts)}`);
    }
    // A new screen: announced once, by its title, the choice selected and how to go on.
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown']) await liveChangesAfter(page, key);
    // A short page is said whole.
    let texts = await liveChangesAfter(page, 'Enter');
    if (texts.length !== 1 || !texts[0].startsWith('Problems. Problems 1-3: Second Law of Motion.') ||
        !texts[0].endsWith('Press any key for problem 1. Any key goes on'))
      fail(`live regions at the problems overview: ${JSON.stringify(texts)}`);
    // A problem: its question and answers, in reading order, then the choice and the keys.
    texts = await liveChangesAfter(page, 'Space');
    if (texts.length !== 1 || texts[0] !== 'Problem 1. A box of mass 4 kg rests on a smooth, level floor. A horizontal net ' +
        'force of 12 N pushes it. What is the acceleration of the box? The possible answers are: A: 48 m/s²; B: 3 m/s²; ' +
        'C: 0.33 m/s²; D: 16 m/s². Answer A selected, 1 of 4. Left and Right choose, Enter to confirm')
      fail(`live regions at problem 1: ${JSON.stringify(texts)}`);
    heard.push(`problem 1: ${JSON.stringify(texts)}`);
    texts = await liveChangesAfter(page, 'ArrowRight');
    if (texts.length !== 1 || texts[0] !== 'Answer B: 3 m/s²') fail(`live regions after an answer move: ${JSON.stringify(texts)}`);
    // A digit typed at the number prompt is heard alone.
    for (const key of ['ArrowLeft', 'Enter', 'ArrowLeft']) await liveChangesAfter(page, key);
    texts = await liveChangesAfter(page, 'Enter');
    if (texts.length !== 1 || texts[0] !== 'Type the number, then Enter') fail(`live regions at the number prompt: ${JSON.stringify(texts)}`);
    texts = await liveChangesAfter(page, 'Digit1');
    if (texts.length !== 1 || texts[0] !== '1') fail(`live regions after a digit: ${JSON.stringify(texts)}`);
    heard.push(`a digit: ${JSON.stringify(texts)}`);
    if (errors.length) fail(`live regions: errors in the page: ${errors.join('; ')}`);
    return `${regions} live region(s); ${heard.join('; ')}`;
  } finally {
    await context.close();
  }
}

// ---- what a reader hears through a lesson and a problem ---------------------------

// The live region's changes and the text view, key by key: a chapter's title
// page and a lesson page said whole or pointed to, a prediction's question and
// answers, each answer moved to by its text, the picture described as it
// starts (the text view holds it while it moves) and as it ends with the
// prediction's result; a problem's question and answers said once, its
// answers by their text, its explanation.
export async function readingRoad(browser, url) {
  const options = { viewport: { width: 1024, height: 768 } };
  const heard = [];
  const viewText = (page) => page.$$eval('#view-text p', (ps) => ps.map((p) => p.textContent).join('\n'));
  const expectLive = (what, texts, test) => {
    if (!test(texts)) fail(`reading: ${what}: the live region said ${JSON.stringify(texts)}`);
    heard.push(`${what}: ${texts.map((t) => t.length).join('+')} characters`);
  };
  // The lesson, with the predictions on.
  const context = await browser.newContext(options);
  try {
    const page = await context.newPage();
    await page.addInitScript(() => window.localStorage.setItem('kinetra.predictions', 'on'));
    await page.goto(url);
    await waitFor(page, 1);
    await pressAlong(page, ['Space']);
    await page.waitForTimeout(200);
    await watchLiveRegions(page);
    // The introduction: each page under the same title said by how it begins.
    const intro = [];
    for (const key of ['Enter', 'PageDown', 'PageDown']) intro.push(...(await liveChangesAfter(page, key)));
    expectLive('the introduction', intro, (t) => t.length === 3 && t.every((p) => p.startsWith('INTRODUCTION. ') &&
      p.endsWith('Its text is under the heading Screen text. PgDn next page, PgUp last page')) && new Set(t).size === 3 &&
      t[0].includes('Welcome to Kinetra'));
    await liveChangesAfter(page, 'PageDown');
    await liveChangesAfter(page, 'ArrowDown');
    let texts = await liveChangesAfter(page, 'Enter');
    expectLive("chapter 1's title page", texts, (t) => t.length === 1 &&
      t[0].startsWith("Chapter 1. In this part, we will study Newton's laws of motion.") && t[0].endsWith('Any key goes on'));
    texts = await liveChangesAfter(page, 'Space');
    expectLive('a lesson page', texts, (t) => t.length === 1 && t[0].startsWith("Newton's Laws of Motion. ") &&
      t[0].endsWith('Its text is under the heading Screen text. PgDn next page, PgUp last page') && t[0].length < 300);
    if (!(await viewText(page)).includes('An object at rest stays at rest; an object in motion keeps a constant velocity'))
      fail('reading: the lesson page is not in the text view');
    texts = await liveChangesAfter(page, 'PageDown');
    expectLive('the next lesson page', texts, (t) => t.length === 1 && t[0].startsWith('An Example of First Law of Motion. '));
    texts = await liveChangesAfter(page, 'Space');
    expectLive('the prediction page', texts, (t) => t.length === 1 &&
      t[0].startsWith('Predict, then watch. A box rests, unsecured, on the smooth roof of a car at rest.') &&
      t[0].includes('What will the picture show? A: It moves off forward together with the car. B: It stays where it was; the car leaves it behind.'));
    texts = await liveChangesAfter(page, 'ArrowRight');
    expectLive('an answer moved to', texts, (t) => t.length === 1 && t[0] === 'Answer B: It stays where it was; the car leaves it behind.');
    // The picture: described as it starts, while it moves.
    await page.evaluate(() => { window.liveChanges.length = 0; });
    const wait = await page.evaluate(() => window.kinetra.wait);
    await page.keyboard.press('Enter');
    const start = 'The picture starts moving. A car with a box resting loose on its roof, on a straight road.';
    await page.waitForFunction((s) => window.liveChanges.some((c) => c.text === s), start, { timeout: 5000 })
      .catch(async () => fail(`reading: as the picture starts the live region said ${JSON.stringify(await page.evaluate(() => window.liveChanges))}`));
    const during = await page.evaluate(() => window.kinetra.wait);
    if (during !== 0) fail('reading: the picture had finished before it was looked at');
    if (!(await viewText(page)).includes('A car with a box resting loose on its roof, on a straight road.'))
      fail(`reading: while the picture moves the text view holds ${JSON.stringify(await viewText(page))}`);
    heard.push(`the picture starting: ${JSON.stringify(start)}`);
    await waitFor(page, wait + 1);
    await page.waitForTimeout(300);
    texts = await page.evaluate(() => window.liveChanges.map((c) => c.text));
    const end = texts.at(-1) || '';
    const finished = end.indexOf('The picture has finished. Seen from the road, a car drives off to the right from under the box on its roof');
    const result = end.indexOf('Right: No force pushed the box forward');
    if (finished < 0 || result < finished || !end.endsWith('PgDn next page, PgUp last page'))
      fail(`reading: as the picture ends the live region said ${JSON.stringify(texts)}`);
    if (!(await viewText(page)).includes('a car drives off to the right')) fail('reading: the finished picture is not described in the text view');
    heard.push(`the picture finished: ${end.length} characters`);
  } finally {
    await context.close();
  }
  // A problem, answered and explained.
  const { context: problems, page } = await openAt(browser, url, options, [...kToMenu, 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']);
  try {
    await page.waitForTimeout(200);
    await watchLiveRegions(page);
    await page.evaluate(() => { window.allLive = []; });
    const all = [];
    let texts = await liveChangesAfter(page, 'Space');
    all.push(...texts);
    expectLive('problem 1', texts, (t) => t.length === 1 && t[0].includes('What is the acceleration of the box? The possible answers are: A: 48 m/s²; B: 3 m/s²; C: 0.33 m/s²; D: 16 m/s².'));
    if (!(await viewText(page)).includes('What is the acceleration of the box?')) fail('reading: problem 1 is not in the text view');
    for (const [key, want] of [['ArrowRight', 'Answer B: 3 m/s²'], ['ArrowRight', 'Answer C: 0.33 m/s²'], ['ArrowLeft', 'Answer B: 3 m/s²']]) {
      texts = await liveChangesAfter(page, key);
      all.push(...texts);
      expectLive(`${key} to ${want}`, texts, (t) => t.length === 1 && t[0] === want);
    }
    texts = await liveChangesAfter(page, 'Enter');
    all.push(...texts);
    expectLive('a right answer', texts, (t) => t.length === 1 && t[0].startsWith('correct'));
    texts = await liveChangesAfter(page, 'Enter');
    all.push(...texts);
    expectLive('the explanation', texts, (t) => t.length === 1 &&
      t[0].startsWith("The explanation is: Newton's second law: the net force on a body equals its mass times its acceleration"));
    if (!(await viewText(page)).includes('The Explanation Is:')) fail('reading: the explanation is not in the text view');
    const questionSaid = all.filter((t) => t.includes('A box of mass 4 kg')).length;
    if (questionSaid !== 1) fail(`reading: problem 1's question was said ${questionSaid} times`);
    if (all.some((t) => /\.\./.test(t))) fail(`reading: a doubled full stop in ${JSON.stringify(all)}`);
  } finally {
    await problems.close();
  }
  return heard.join('; ');
}

// On a phone the text shown is at the reader's own font size (the browser's
// medium, not the canvas's 9-15 px text); held sideways, where the picture
// leaves room under it (90 px at 568 x 320), the text goes there.
export async function largeTextRoad(browser, url) {
  const options = { viewport: { width: 568, height: 320 }, hasTouch: true, isMobile: true };
  const { context, page } = await openAt(browser, url, options, kToLessonText);
  try {
    await setTextShown(page, true);
    const seen = [];
    for (const [width, height, under] of [[568, 320, true], [640, 360, true], [390, 844, true], [320, 568, true]]) {
      await page.setViewportSize({ width, height });
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const box = await page.evaluate(() => {
        const probe = document.createElement('span');
        probe.style.fontSize = 'medium';
        document.body.append(probe);
        const medium = getComputedStyle(probe).fontSize;
        probe.remove();
        const v = document.getElementById('view').getBoundingClientRect();
        const c = document.getElementById('screen').getBoundingClientRect();
        return { medium, font: getComputedStyle(document.getElementById('view-text')).fontSize,
                 top: v.top, left: v.left, height: v.height, canvasBottom: c.bottom, canvasLeft: c.left, canvasHeight: c.height };
      });
      if (box.font !== box.medium) fail(`large text at ${width} x ${height}: the text is ${box.font}, the reader's size ${box.medium}`);
      if (under && (box.top < box.canvasBottom || Math.abs(box.left - box.canvasLeft) > 1 || box.height < 60))
        fail(`large text at ${width} x ${height}: the text is at ${box.left},${box.top} (${box.height} px high), the picture ends at ${box.canvasBottom}`);
      seen.push(`${width} x ${height}: ${box.height.toFixed(0)} px of ${box.font} text under a ${box.canvasHeight.toFixed(0)} px picture`);
    }
    return seen.join('; ');
  } finally {
    await context.close();
  }
}

// P on the main menu switches the predictions at once; the page's button
// shows the same state (and keeps it for the next start).
export async function predictionsKeyRoad(browser, url) {
  const { context, page } = await openAt(browser, url, { viewport: { width: 1024, height: 768 } }, kToMenu);
  try {
    const states = [];
    for (const want of ['true', 'false']) {
      await pressAlong(page, ['p']);
      const state = await page.evaluate(() => ({ pressed: document.getElementById('predictions').getAttribute('aria-pressed'),
                                                 stored: window.localStorage.getItem('kinetra.predictions'),
                                                 said: window.kinetra.announcements.at(-1) }));
      if (state.pressed !== want || state.stored !== (want === 'true' ? 'on' : 'off'))
        fail(`P on the menu: ${state.said}, but the Predictions button is pressed ${state.pressed} (stored ${state.stored})`);
      states.push(`${state.said}: button ${state.pressed === 'true' ? 'on' : 'off'}`);
    }
    return states.join(', ');
  } finally {
    await context.close();
  }
}

// ---- 3 and 4. the screen's text: scrolled by keyboard, in order, the choice named

export async function textViewRoad(browser, url) {
  const { context, page } = await openAt(browser, url, { viewport: { width: 844, height: 390 } }, kToLessonText);
  try {
    // Hidden, the text is no Tab stop (a screen reader finds it by its heading).
    if ((await page.$eval('#view', (v) => v.tabIndex)) !== -1) fail('text view: hidden, it is a Tab stop');
    await page.focus('#screen');
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press('Tab');
      if (await page.evaluate(() => document.activeElement && document.activeElement.id === 'view'))
        fail('text view: hidden, Tab lands on it');
    }
    await page.click('#show-view');
    await page.waitForTimeout(100);
    if ((await page.$eval('#view', (v) => v.tabIndex)) !== 0) fail('text view: shown, it is no Tab stop');
    // Paragraphs reflowed: the first law's statement is one paragraph.
    const paragraphs = await page.$$eval('#view-text p', (ps) => ps.map((p) => p.textContent));
    if (!paragraphs.includes('An object at rest stays at rest; an object in motion keeps a constant velocity (the same speed in the same direction), unless a net external force acts on it.'))
      fail(`text view: the lesson's paragraphs do not reflow: ${JSON.stringify(paragraphs.slice(0, 4))}`);
    const box = await page.$eval('#view', (v) => ({ client: v.clientHeight, scroll: v.scrollHeight, tab: v.tabIndex }));
    if (box.scroll <= box.client) fail(`text view at 844 x 390: all of it fits (${box.scroll} in ${box.client}), nothing to scroll`);
    // Tab reaches the text; its scrolling keys scroll it and do not reach the program.
    await page.focus('#view');
    const wait = await page.evaluate(() => window.kinetra.wait);
    for (const key of ['PageDown', 'ArrowDown', 'End']) await page.keyboard.press(key);
    await page.waitForTimeout(300);
    const after = await page.$eval('#view', (v) => ({ top: v.scrollTop, max: v.scrollHeight - v.clientHeight }));
    const stillWait = await page.evaluate(() => window.kinetra.wait);
    if (after.top < after.max - 1) fail(`text view: PgDn, Down and End scrolled it to ${after.top} of ${after.max}`);
    if (stillWait !== wait) fail('text view: a scrolling key in the text reached the program');
    await page.keyboard.press('Home');
    await page.waitForTimeout(300);
    if ((await page.$eval('#view', (v) => v.scrollTop)) !== 0) fail('text view: Home does not scroll it back');
    // Elsewhere PgDn is the program's again.
    await page.focus('#screen');
    await page.keyboard.press('PageDown');
    await waitFor(page, wait + 1);
    // A picture page reads from its title, its footer last.
    await page.keyboard.press('Space');
    await waitFor(page, wait + 2);
    const picture = await page.$$eval('#view-text p', (ps) => ps.map((p) => p.textContent));
    if (picture[0] !== 'An Example of First Law of Motion' || !picture.some((p) => p.startsWith('Use PgUp key')) ||
        picture.findIndex((p) => p.startsWith('Use PgUp key')) < 1)
      fail(`text view: the picture page reads ${JSON.stringify(picture.slice(0, 2))} first`);
    // The choice selected is named in the text, and a stale status is cleared.
    await page.keyboard.press('PageUp');
    await page.keyboard.press('PageUp');
    await page.waitForFunction(() => window.kinetra.offer.join(' ') === 'Up Down Enter');
    await page.waitForFunction(() => document.getElementById('announce').textContent.includes('MAIN MENU'), null, { timeout: 3000 })
      .catch(() => {});
    const menuStatus = await page.$eval('#announce', (a) => a.textContent);
    if (!menuStatus.includes("Newton's laws of motion selected, 2 of 5")) fail(`back at the menu the status says "${menuStatus}"`);
    let w = await page.evaluate(() => window.kinetra.wait);
    for (const key of ['ArrowDown', 'ArrowDown', 'Enter', 'Space']) {
      await page.keyboard.press(key);
      await waitFor(page, ++w);
    }
    const chosen = async () => page.$eval('#view-text p.chosen', (p) => p.textContent).catch(() => '');
    if ((await chosen()) !== 'Selected: Answer A, 1 of 4.') fail(`problem 1's text names "${await chosen()}"`);
    await page.keyboard.press('Enter');
    await waitFor(page, ++w);
    if ((await chosen()) !== 'Selected: Try Again, 1 of 6.') fail(`after a wrong answer the text names "${await chosen()}"`);
    await page.keyboard.press('ArrowRight');
    await waitFor(page, ++w);
    if ((await chosen()) !== 'Selected: Next Problem, 2 of 6.') fail(`after Right the text names "${await chosen()}"`);
    // A lesson's page after the menu keeps no menu announcement.
    const lesson = await openAt(browser, url, { viewport: { width: 1024, height: 768 } }, ['Space', 'ArrowDown', 'Enter']);
    try {
      await lesson.page.keyboard.press('Space');
      await waitFor(lesson.page, 5);
      await lesson.page.waitForTimeout(200);
      const status = await lesson.page.$eval('#announce', (a) => a.textContent);
      if (status.includes('of 5')) fail(`inside the lesson the status still says "${status}"`);
    } finally {
      await lesson.context.close();
    }
    return `text scrolled by PgDn/Down/End/Home in the text (${box.scroll} px in ${box.client}), paragraphs reflowed, picture page from its title, the choice named`;
  } finally {
    await context.close();
  }
}

// ---- 5. taps on the choices the picture draws --------------------------------

async function tapChoiceNamed(page, name) {
  const at = await page.evaluate((name) => {
    const choices = window.kinetra.choices;
    const item = choices && choices.items.find((i) => i.name === name);
    if (!item) return null;
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    return { x: r.left + ((item.x + item.w / 2) * r.width) / canvas.width, y: r.top + ((item.y + item.h / 2) * r.height) / canvas.height };
  }, name);
  if (!at) fail(`taps: no choice "${name}" offered`);
  await page.touchscreen.tap(at.x, at.y);
}

export async function choiceTapRoad(browser, url) {
  const options = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
  const { context, page } = await openAt(browser, url, options, kToMenu);
  try {
    const steps = [
      { tap: 'Problems', until: () => window.kinetra.graphics && window.kinetra.view.startsWith('Problems') },
      { tap: null, until: () => window.kinetra.view.includes('Problem  1') },
      { tap: 'Answer C', until: () => window.kinetra.view.includes('Your answer is: C') },
      { tap: 'Next Problem', until: () => window.kinetra.view.includes('Problem  2') },
      { tap: 'Answer D', until: () => window.kinetra.view.includes('Your answer is: D') },
      { tap: 'To Menu', until: () => window.kinetra.offer.join(' ') === 'Up Down Enter' && window.kinetra.choices.selected === 3 },
    ];
    for (const step of steps) {
      if (step.tap) await tapChoiceNamed(page, step.tap);
      else await page.tap('#keybar button[data-key="Any"]');
      await page.waitForFunction(step.until, null, { timeout: 15000 })
        .catch(() => fail(`taps: after a tap on "${step.tap}" the page waits at ${JSON.stringify(page.url())}`));
    }
    return `taps on ${steps.filter((s) => s.tap).map((s) => `"${s.tap}"`).join(', ')} chose and acted`;
  } finally {
    await context.close();
  }
}

// ---- 6. while a picture moves ---------------------------------------------------

export async function playingRoad(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.kinetra && window.kinetra.firstFrameMs !== null);
    // While a picture plays nothing is offered but its own controls (a
    // lesson's picture: Pause, Slower, Faster), and the page says it plays.
    const during = async (what, controls = '') => {
      const state = await page.evaluate(() => ({
        wait: window.kinetra.wait,
        enabled: [...document.querySelectorAll('#keybar button')]
          .filter((b) => b.getAttribute('aria-disabled') !== 'true' && !b.disabled).map((b) => b.dataset.key).join(' '),
        busy: document.getElementById('keybar').getAttribute('aria-busy'),
        canvasBusy: document.getElementById('screen').getAttribute('aria-busy'),
        note: document.getElementById('keybar').textContent.trim(),
      }));
      if (state.wait !== 0) fail(`playing: ${what} was not playing when looked at`);
      if (state.enabled !== controls) fail(`playing: ${what} offers "${state.enabled}", not "${controls}"`);
      if (state.canvasBusy !== 'true') fail(`playing: ${what}: the picture is not aria-busy`);
      if (!controls && (state.busy !== 'true' || !state.note))
        fail(`playing: ${what} does not say it is playing (aria-busy ${state.busy}, "${state.note}")`);
      return state.note;
    };
    // The picture stays where it is while the controls under it change.
    const tops = [];
    const top = async (what) => tops.push([what, await page.$eval('#screen', (c) => c.getBoundingClientRect().top)]);
    await page.waitForTimeout(1500);
    const note = await during('the title screen');
    await top('the title playing');
    await waitFor(page, 1);
    await top('the title screen');
    // A lesson's picture, while it moves.
    let w = 1;
    for (const key of ['Any', 'Down', 'Enter', 'Any', 'PgDn']) {
      await page.tap(`#keybar button[data-key="${key}"]`);
      await waitFor(page, ++w);
      await top(`after ${key}`);
    }
    await page.tap('#keybar button[data-key="Any"]');
    await page.waitForTimeout(600);
    await during("a lesson's picture", 'Pause Slower Faster');
    await top("a lesson's picture playing");
    await waitFor(page, ++w);
    await top("the lesson's picture");
    if (tops.some(([, y]) => Math.abs(y - tops[0][1]) > 0.5))
      fail(`playing: the picture moves between screens: ${tops.map(([what, y]) => `${what} ${y.toFixed(1)}`).join(', ')}`);
    const after = await page.$$eval('#keybar button', (bs) => bs.map((b) => b.dataset.key).join(' '));
    if (after !== 'PgUp PgDn Replay') fail(`playing: after the picture the key bar offers "${after}"`);
    return `"${note}" on the title screen, nothing offered while it plays; a lesson's picture offers its controls alone`;
  } finally {
    await context.close();
  }
}

// ---- 7. a hidden tab keeps time ---------------------------------------------------

// Headless Chromium never hides a tab, so the page is hidden as a browser
// hides a background tab: document.visibilityState is "hidden" (and the
// visibilitychange event fires), animation frames stop, and timers wake at
// most once a second, on the second, as Chromium throttles them.
function hideLikeABackgroundTab() {
  const realSetTimeout = window.setTimeout.bind(window);
  const realRequestFrame = window.requestAnimationFrame.bind(window);
  const heldFrames = [];
  let hidden = false;
  window.setTimeout = (callback, ms = 0, ...args) => {
    if (!hidden) return realSetTimeout(callback, ms, ...args);
    const now = performance.now();
    return realSetTimeout(callback, Math.ceil((now + ms) / 1000) * 1000 - now, ...args);
  };
  window.requestAnimationFrame = (callback) => {
    if (!hidden) return realRequestFrame(callback);
    heldFrames.push(callback);
    return 0;
  };
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  window.hideTab = (hide) => {
    hidden = hide;
    document.dispatchEvent(new Event('visibilitychange'));
    if (!hide) for (const callback of heldFrames.splice(0)) realRequestFrame(callback);
  };
}

// The title sequence runs `titleMs` on the program's clock (the runner's log);
// hidden from its first frame, it must end within `lateMs` of that.
export async function hiddenTabRoad(browser, url, titleMs, lateMs) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(hideLikeABackgroundTab);
    await page.goto(url);
    await page.waitForFunction(() => window.kinetra && window.kinetra.firstFrameMs !== null);
    const start = await page.evaluate(() => {
      window.hideTab(true);
      return performance.now();
    });
    await page.waitForFunction(() => window.kinetra.wait === 1, null, { timeout: titleMs + lateMs + 5000, polling: 100 })
      .catch(() => fail(`hidden tab: the title sequence of ${titleMs} ms has not ended after ${titleMs + lateMs + 5000} ms`));
    const took = (await page.evaluate(() => performance.now())) - start;
    if (took > titleMs + lateMs) fail(`hidden tab: the title sequence of ${titleMs} ms took ${took.toFixed(0)} ms`);
    // Shown again, the page draws the frame it held.
    await page.evaluate(() => window.hideTab(false));
    return `the title sequence of ${titleMs} ms ended ${took.toFixed(0)} ms after the page was hidden (timers once a second)`;
  } finally {
    await context.close();
  }
}

// ---- 9. read aloud, with the speech synthesis stubbed --------------------------------

export async function readAloudRoad(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.utterances = [];
      window.speechCancels = 0;
      window.utteranceLangs = [];
      window.SpeechSynthesisUtterance = function (text) { this.text = text; };
      Object.defineProperty(window, 'speechSynthesis', {
        value: { speak: (u) => { window.utterances.push(u.text); window.utteranceLangs.push(u.lang); },
                 cancel: () => { window.speechCancels++; } },
      });
    });
    await page.goto(url);
    await waitFor(page, 1);
    await pressAlong(page, ['Space', 'ArrowDown']);
    await page.waitForTimeout(200);
    if ((await page.evaluate(() => window.utterances.length)) !== 0) fail('read aloud: speaks while it is off');
    await page.click('#read-aloud');
    if ((await page.getAttribute('#read-aloud', 'aria-pressed')) !== 'true') fail('read aloud: the setting does not show it is on');
    await page.focus('#screen');
    await pressAlong(page, ['ArrowDown']);
    await page.waitForTimeout(200);
    await pressAlong(page, ['Enter']);
    await page.waitForTimeout(200);
    const said = await page.evaluate(() => window.utterances.slice());
    if (!said.includes('3 of 5, Rotation motion and rigid body')) fail(`read aloud: the menu move was not spoken: ${JSON.stringify(said)}`);
    if (!said.some((u) => u.startsWith('Chapter 2'))) fail(`read aloud: the new screen was not spoken: ${JSON.stringify(said)}`);
    // A lesson page is read whole (the status only points to its text).
    await pressAlong(page, ['Space']);
    await page.waitForTimeout(200);
    const lessonSaid = await page.evaluate(() => window.utterances.at(-1));
    if (!lessonSaid.includes('The direction of the angular velocity') && lessonSaid.length < 400)
      fail(`read aloud: the lesson page was read as ${JSON.stringify(lessonSaid)}`);
    // In the page's language; a problem's question and answers, and each answer moved to.
    await page.evaluate(() => { document.documentElement.lang = 'de'; });
    await pressAlong(page, ['Space', 'PageUp', 'ArrowDown', 'Enter', 'Space']);
    await page.waitForTimeout(200);
    const problem = await page.evaluate(() => ({ text: window.utterances.at(-1), lang: window.utteranceLangs.at(-1) }));
    if (!problem.text.includes('What is the acceleration of the box? The possible answers are: A: 48 m/s²') || problem.lang !== 'de')
      fail(`read aloud: problem 1 was read as ${JSON.stringify(problem)}`);
    await pressAlong(page, ['ArrowRight']);
    await page.waitForTimeout(200);
    const moved = await page.evaluate(() => window.utterances.at(-1));
    if (moved !== 'Answer B: 3 m/s²') fail(`read aloud: an answer moved to was read as ${JSON.stringify(moved)}`);
    const cancels = await page.evaluate(() => window.speechCancels);
    await page.keyboard.press('Control');
    if ((await page.evaluate(() => window.speechCancels)) <= cancels) fail('read aloud: Ctrl does not stop the speech');
    await page.click('#read-aloud');
    const spokenWhenOff = await page.evaluate(() => window.utterances.length);
    await page.focus('#screen');
    await pressAlong(page, ['ArrowLeft']);
    await page.waitForTimeout(200);
    if ((await page.evaluate(() => window.utterances.length)) !== spokenWhenOff) fail('read aloud: speaks after it was turned off');
    return `spoke ${JSON.stringify(said)}, a lesson page whole (${lessonSaid.length} characters), problem 1 and its answer B in the page's language; Ctrl stopped it; silent when off`;
  } finally {
    await context.close();
  }
}

// ---- 8. the high-contrast palette, a setting remembered -----------------------------

async function menuBarColour(page, item) {
  return page.evaluate((item) => {
    const d = document.getElementById('screen').getContext('2d').getImageData(60 * 8 + 4, (5 + 2 * item) * 16 + 8, 1, 1).data;
    return [d[0], d[1], d[2]].join(',');
  }, item);
}

export async function contrastRoad(browser, url) {
  const { context, page } = await openAt(browser, url, { viewport: { width: 1024, height: 768 } }, kToMenu);
  try {
    const before = await menuBarColour(page, 2);
    if (before !== '0,170,170') fail(`high contrast: off by default the menu's bar is rgb(${before})`);
    await page.click('#contrast');
    await page.waitForFunction(() => {
      const d = document.getElementById('screen').getContext('2d').getImageData(484, 9 * 16 + 8, 1, 1).data;
      return d[1] === 110;
    }, null, { timeout: 3000 }).catch(() => {});
    const on = await menuBarColour(page, 2);
    const pressed = await page.getAttribute('#contrast', 'aria-pressed');
    if (on !== '0,110,110' || pressed !== 'true') fail(`high contrast: turned on, the menu's bar is rgb(${on}), pressed ${pressed}`);
    // Remembered: the next visit starts in it.
    await page.reload();
    await waitFor(page, 1);
    await pressAlong(page, kToMenu);
    const again = await menuBarColour(page, 3);
    if (again !== '0,110,110') fail(`high contrast: after a reload the menu's bar is rgb(${again})`);
    await page.click('#contrast');
    await page.waitForTimeout(200);
    const off = await menuBarColour(page, 3);
    if (off !== '0,170,170') fail(`high contrast: turned off, the menu's bar is rgb(${off})`);
    return `off by default; on, the menu is drawn in the high-contrast palette; remembered after a reload; off again; ${await systemContrast(browser, url)}`;
  } finally {
    await context.close();
  }
}

// Where the student has not chosen, the palette follows the system's request
// for more contrast or its forced colours, and ?contrast=high; a choice made
// on the page wins over the system.
async function systemContrast(browser, url) {
  const cases = [
    { what: 'prefers-contrast: more', options: { contrast: 'more' }, want: true },
    { what: 'forced-colors: active', options: { forcedColors: 'active' }, want: true },
    { what: '?contrast=high', options: {}, query: '?contrast=high', want: true },
    { what: 'prefers-contrast: more, the student chose it off', options: { contrast: 'more' }, stored: 'off', want: false },
    { what: 'no preference', options: { contrast: 'no-preference' }, want: false },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, ...c.options });
    try {
      const page = await context.newPage();
      if (c.stored) await page.addInitScript((v) => window.localStorage.setItem('kinetra.highContrast', v), c.stored);
      await page.goto(url + (c.query || ''));
      await waitFor(page, 1);
      await pressAlong(page, kToMenu);
      const bar = await menuBarColour(page, 2);
      const pressed = await page.getAttribute('#contrast', 'aria-pressed');
      if ((bar === '0,110,110') !== c.want || pressed !== String(c.want))
        fail(`high contrast with ${c.what}: the menu's bar is rgb(${bar}), the button pressed ${pressed}`);
    } finally {
      await context.close();
    }
  }
  return `followed ${cases.length} system and address settings`;
}

// ---- axe-core at three sizes, text shown and not ---------------------------------------

async function axeViolations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ path: axePath });
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.impact} ${v.id} (${v.nodes.length} nodes)`);
  });
}

export async function axeSweep(browser, url) {
  const roads = [kSweepScreens, [['a lesson picture', ['Space', 'ArrowDown', 'Enter', 'Space', 'PageDown', 'Space']]]];
  const sizes = [[390, 844, true], [844, 390, true], [1280, 800, false]];
  const problems = [];
  let runs = 0;
  await Promise.all(sizes.flatMap(([width, height, touch]) => roads.map(async (road) => {
    const { context, page } = await openAt(browser, url, { viewport: { width, height }, hasTouch: touch, isMobile: touch }, []);
    try {
      for (const [what, keys] of road) {
        await setTextShown(page, false);
        await page.focus('#screen');
        await pressAlong(page, keys);
        for (const shown of [false, true]) {
          await setTextShown(page, shown);
          await page.waitForTimeout(50);
          const v = await axeViolations(page);
          runs++;
          if (v.length) problems.push(`${what} at ${width} x ${height}${shown ? ', text shown' : ''}: ${v.join('; ')}`);
        }
      }
    } finally {
      await context.close();
    }
  })));
  if (problems.length) fail(`axe-core:\n  ${problems.join('\n  ')}`);
  return `axe-core: no violation at any impact in ${runs} runs (6 screens, 3 sizes, text shown and not)`;
}

// ---- alone ----------------------------------------------------------------------------

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const here = dirname(fileURLToPath(import.meta.url));
  const site = process.env.KINETRA_WEB_SITE ||
    join(process.env.KINETRA_WEB_BUILD_DIR || join(resolve(here, '../..'), 'build-web-wasm'), 'site');
  if (!existsSync(join(site, 'index.html'))) fail(`no site at ${site}`);
  const only = process.argv.slice(2);
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium();
  const roads = {
    layout: () => layoutSweep(browser, url),
    live: () => liveRegionRoad(browser, url),
    text: () => textViewRoad(browser, url),
    taps: () => choiceTapRoad(browser, url),
    playing: () => playingRoad(browser, url),
    hidden: () => hiddenTabRoad(browser, url, 10800, 3000),
    speech: () => readAloudRoad(browser, url),
    contrast: () => contrastRoad(browser, url),
    axe: () => axeSweep(browser, url),
    first: () => firstPressRoad(browser, url, process.env.KINETRA_SHOTS || ''),
    reading: () => readingRoad(browser, url),
    pkey: () => predictionsKeyRoad(browser, url),
    large: () => largeTextRoad(browser, url),
    tour: () => contrastTourRoad(browser, url, process.env.KINETRA_SHOTS || ''),
  };
  let failed = 0;
  for (const [name, road] of Object.entries(roads)) {
    if (only.length && !only.includes(name)) continue;
    try {
      console.log(`web: ${name}: ${await road()}`);
    } catch (error) {
      failed++;
      console.log(`web: ${name}: FAILED: ${error.message}`);
    }
  }
  await browser.close();
  server.close();
  process.exit(failed ? 1 : 0);
}
