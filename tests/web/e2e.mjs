// End-to-end test of the browser build: headless Chromium loads the page from
// a server on localhost and goes through the tutorial twice, once with the
// keyboard like a student at a desk, once on a phone with touches only (the
// key bar, a tap on the picture). At each wait for input it checks the canvas,
// the key bar, the screen's text and the announcements. Where the headless
// runner is built, every screen is held against the runner's snapshot of the
// same wait, and the text, the keys offered and the announcements against its log.
// It also runs axe-core on the main kinds of screen, starts the page offline
// after a visit, sees a new version replace the old, and sees a missing data
// file end the program. The roads of access.mjs go alongside: every control
// inside the viewport over a sweep of sizes, the live regions' changes per key,
// the screen's text scrolled by keyboard, the choice selected, taps on drawn
// choices, the picture playing, Read aloud, axe-core at three sizes, and last,
// alone, a hidden tab's timing.
//
//   node e2e.mjs   (KINETRA_WEB_SITE: the built site, default $KINETRA_WEB_BUILD_DIR/site,
//                   else build-web-wasm/site;
//                   KINETRA_HEADLESS: the runner, default build/hosts/headless/kinetra-headless;
//                   KINETRA_SHOTS: a directory to keep a screenshot of each wait)
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, mkdirSync,
         writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { findChromium, launchChromium } from './browser.mjs';
import { serve } from './serve.mjs';
import { axeSweep, choiceTapRoad, contrastRoad, hiddenTabRoad, layoutSweep, liveRegionRoad, playingRoad, readAloudRoad,
         textViewRoad } from './access.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = process.env.KINETRA_WEB_SITE ||
  join(process.env.KINETRA_WEB_BUILD_DIR || join(root, 'build-web-wasm'), 'site');
const runner = process.env.KINETRA_HEADLESS || join(root, 'build/hosts/headless/kinetra-headless');
const shots = process.env.KINETRA_SHOTS || '';
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const kMaxBundleBytes = 1.5e6;
const kMaxFirstFrameMs = 1000;
const kMinTargetPx = 44;  // the smallest touch target
// The lesson's animation on chapter 2 page 1 runs this long on the program's clock.
const kLessonAnimationMs = 2020;
// The title sequence's length on the program's clock, where no runner tells it.
const kTitleMs = 10800;
// How late a timed sequence may end in a hidden tab whose timers wake once a
// second: the last wake-up's second, the test's polling and a loaded machine's
// slowness (a page that does not catch up ends the 10.8 s title over 30 s late).
const kHiddenLateMs = 3000;
// How long a key wait is watched for wake-ups and presents that should not happen.
const kIdleWatchMs = 600;

// Colours as the canvas shows them.
const kYellow = [255, 255, 85];
const kRed = [170, 0, 0];
const kLightCyanBackground = [0, 170, 170];  // light cyan as a text background (low three bits)
const kBlack = [0, 0, 0];
const kBlue = [0, 0, 170];

// The keyboard road: the key that leads to each wait, and what that wait's
// screen must show. Keys are named as Playwright and the runner name them.
const kRoad = [
  { key: null, script: null, what: 'title screen', mode: 'graphics', check: titleScreen },
  { key: 'Space', script: 'Space', what: 'main menu', mode: 'text', check: menuItem(1) },
  { key: 'ArrowDown', script: 'Down', what: 'menu after Down', mode: 'text', check: menuItem(2) },
  { key: 'ArrowDown', script: 'Down', what: 'menu after Down Down', mode: 'text', check: menuItem(3) },
  { key: 'Enter', script: 'Enter', what: 'chapter 2 title page', mode: 'graphics' },
  { key: 'Space', script: 'Space', what: 'chapter 2 page 1 text', mode: 'text' },
  // PgDn pressed during the animation must not act: the picture still waits, and
  // PgUp then leaves the chapter.
  { key: 'Space', script: 'Space', what: 'chapter 2 page 1 picture', mode: 'graphics',
    check: lessonPicture, minMs: kLessonAnimationMs, during: 'PageDown' },
  { key: 'PageUp', script: 'PgUp', what: 'menu again', mode: 'text', check: menuItem(3) },
  { key: 'ArrowDown', script: 'Down', what: 'menu at item 4', mode: 'text', check: menuItem(4) },
  { key: 'ArrowDown', script: 'Down', what: 'menu at Quit', mode: 'text', check: menuItem(5) },
];
const kQuitKey = 'Enter';

// The feedback on answer A of problem 1 (its first two lines after the tags,
// from its source): on the screen's text as two rows, announced as one text.
const kFeedback1A = readFileSync(join(root, 'problems/content/fb2A.txt'), 'utf8').split('\n').slice(1, 3);

// The touch road, on a phone: what is tapped to reach each wait (a key bar
// button by its key, or the picture), the runner's key for it, and what the
// wait shows; `say`, an announcement made on the way to it. `axe` marks the
// screens the accessibility engine checks; `feedback`, a wrong answer's
// feedback rows the text view holds and the announcements read out; `showText`, where the page shows
// the screen's text too.
const kTouchRoad = [
  { tap: null, what: 'title screen', mode: 'graphics', check: titleScreen, axe: true },
  { tap: 'picture', script: 'Space', what: 'main menu', mode: 'text', check: menuItem(1), axe: true },
  { tap: 'Down', script: 'Down', what: 'menu at chapter 1', mode: 'text', check: menuItem(2), say: "2 of 5, Newton's laws of motion" },
  { tap: 'Enter', script: 'Enter', what: 'chapter 1 title page', mode: 'graphics' },
  { tap: 'Any', script: 'Space', what: 'lesson 1 text', mode: 'text', axe: true },
  { tap: 'PgDn', script: 'PgDn', what: 'lesson 2 text', mode: 'text' },
  { tap: 'Any', script: 'Space', what: "lesson 2's picture", mode: 'graphics', axe: true },
  { tap: 'PgUp', script: 'PgUp', what: 'lesson 1 text again', mode: 'text' },
  { tap: 'PgUp', script: 'PgUp', what: 'menu again', mode: 'text', check: menuItem(2) },
  { tap: 'Down', script: 'Down', what: 'menu at item 3', mode: 'text', check: menuItem(3) },
  { tap: 'Down', script: 'Down', what: 'menu at Problems', mode: 'text', check: menuItem(4), say: '4 of 5, Problems' },
  { tap: 'Enter', script: 'Enter', what: 'problems overview', mode: 'graphics' },
  { tap: 'Any', script: 'Space', what: 'problem 1', mode: 'text', axe: true },
  { tap: 'Enter', script: 'Enter', what: 'problem 1 answered wrongly', mode: 'text', say: 'incorrect',
    feedback: kFeedback1A },
  { tap: 'Enter', script: 'Enter', what: 'problem 1: Try Again', mode: 'text' },
  { tap: 'Right', script: 'Right', what: 'problem 1: answer B chosen', mode: 'text', say: 'Answer B' },
  { tap: 'Enter', script: 'Enter', what: 'problem 1 answered rightly', mode: 'text', say: 'correct' },
  { tap: 'Enter', script: 'Enter', what: "problem 1's explanation", mode: 'text' },
  { tap: 'Any', script: 'Space', what: 'problem 2', mode: 'text' },
  { tap: 'Enter', script: 'Enter', what: 'problem 2 answered wrongly', mode: 'text' },
  { tap: 'Left', script: 'Left', what: 'problem 2: Go To Problem # chosen', mode: 'text', say: 'Go To Problem #' },
  { tap: 'Enter', script: 'Enter', what: 'problem number prompt', mode: 'text', showText: true },
  { tap: '1', script: '1', what: 'problem number 1 typed', mode: 'text' },
  { tap: '6', script: '6', what: 'problem number 16 typed', mode: 'text' },
  { tap: 'Enter', script: 'Enter', what: 'problem 16', mode: 'text', say: '16' },
  { tap: 'Enter', script: 'Enter', what: 'problem 16 answered', mode: 'text' },
  { tap: 'Home', script: 'Home', what: 'menu from the problems', mode: 'text', check: menuItem(4) },
  { tap: 'Down', script: 'Down', what: 'menu at Quit', mode: 'text', check: menuItem(5), say: '5 of 5, Quit' },
];
const kTouchQuit = 'Enter';

// The picture controls, as the key bar offers them after a wait's other keys.
const kControlTokens = ['Replay', 'Pause', 'Resume', 'Slower', 'Faster'];

// The buttons the key bar shows for a wait's key tokens, by their keys.
function expectedButtons(tokens) {
  const offered = new Set(tokens);
  const buttons = ['Up', 'Down', 'Left', 'Right', 'PgUp', 'PgDn', 'Home', 'Any', ...kControlTokens]
    .filter((t) => offered.has(t));
  if (offered.has('Line')) buttons.push('Enter');
  else if (offered.has('Digits')) buttons.push('1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'Backspace', 'Enter');
  else if (offered.has('Enter')) buttons.push('Enter');
  return buttons;
}

function fail(message) {
  throw new Error(message);
}


function bundleBytes() {
  let total = 0;
  for (const name of readdirSync(site)) total += statSync(join(site, name)).size;
  return total;
}

// The runner along a road: its snapshots, and from its log each wait's keys,
// text and the announcements made since the wait before it. null (with the
// reason) when there is no runner.
function reference(scriptTokens) {
  if (!existsSync(runner)) return { dir: null, why: `no headless runner at ${runner}` };
  const dir = mkdtempSync(join(tmpdir(), 'kinetra-web-ref-'));
  const run = spawnSync(runner, ['--data', join(root, 'data'), '--key-script', scriptTokens.join(' '),
                                 '--snap-dir', dir, '--log', join(dir, 'log.jsonl')]);
  if (run.status !== 0) fail(`headless runner exited with ${run.status}: ${run.stderr}`);
  const log = readFileSync(join(dir, 'log.jsonl'), 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
  const waits = new Map();
  let says = [];
  for (const line of log) {
    if (line.ev === 'say') says.push(line.text);
    if (line.ev === 'wait') {
      // The page offers a wait's picture controls (a finished picture's Replay) with its keys.
      const keys = line.controls ? `${line.keys} ${line.controls}` : line.keys;
      waits.set(line.n, { mode: line.mode, keys, view: null, says });
      says = [];
    }
    if (line.ev === 'view' && waits.has(line.wait)) waits.get(line.wait).view = line.text;
  }
  return { dir, log, waits, finalSays: says };
}

// ---- reading the canvas (in the page) ----------------------------------------

async function canvasInfo(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return { width: canvas.width, height: canvas.height };
  });
}

// The share of the canvas's pixels in `rgb`.
async function colourShare(page, rgb) {
  return page.evaluate((rgb) => {
    const canvas = document.getElementById('screen');
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] === rgb[0] && d[i + 1] === rgb[1] && d[i + 2] === rgb[2]) n++;
    return n / (d.length / 4);
  }, rgb);
}

async function pixel(page, x, y) {
  return page.evaluate(([x, y]) => {
    const d = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
    return [d[0], d[1], d[2]];
  }, [x, y]);
}

// Pixels that differ between the canvas and a PNG of the same size.
async function differingPixels(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = document.getElementById('screen');
    if (bitmap.width !== canvas.width || bitmap.height !== canvas.height)
      return { size: `${bitmap.width}x${bitmap.height} against ${canvas.width}x${canvas.height}` };
    const reference = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    reference.drawImage(bitmap, 0, 0);
    const a = reference.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const b = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let n = 0;
    const cells = new Set();  // the text cells with a difference, and whether it is only in their last two lines
    let underlineOnly = true;
    for (let i = 0; i < a.length; i += 4) {
      if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]) continue;
      n++;
      const x = (i / 4) % bitmap.width;
      const y = Math.floor(i / 4 / bitmap.width);
      cells.add(`${x >> 3},${y >> 4}`);
      if (y % 16 < 14) underlineOnly = false;
    }
    // The text cursor blinks in the browser; the runner's snapshot shows it on.
    const cursorBlink = bitmap.height === 400 && n <= 16 && cells.size === 1 && underlineOnly;
    return { differing: cursorBlink ? 0 : n, cursorBlink };
  }, readFileSync(png).toString('base64'));
}

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// ---- what the screens show ---------------------------------------------------

async function titleScreen(page) {
  const yellow = await colourShare(page, kYellow);
  if (yellow < 0.3) fail(`title screen: only ${(yellow * 100).toFixed(1)}% of it is yellow`);
}

// The main menu with item `n` highlighted: its bar on red, the others on light cyan.
function menuItem(n) {
  return async (page) => {
    for (let item = 1; item <= 5; item++) {
      const row0 = 5 + 2 * item;  // 0-based text row of the item
      const got = await pixel(page, 60 * 8 + 4, row0 * 16 + 8);  // a blank cell of its bar
      const want = item === n ? kRed : kLightCyanBackground;
      if (!same(got, want)) fail(`menu: item ${item}'s bar is rgb(${got}), expected rgb(${want}) with item ${n} highlighted`);
    }
  };
}

async function lessonPicture(page) {
  const blue = await colourShare(page, kBlue);
  if (blue < 0.5) fail(`lesson picture: only ${(blue * 100).toFixed(1)}% of the page is its blue background`);
  // The angular-velocity arrows over the two turning ellipses are red.
  if ((await colourShare(page, kRed)) === 0 && (await colourShare(page, [255, 85, 85])) === 0)
    fail('lesson picture: no red on the page (the arrows are missing)');
}

// The key bar shows exactly the buttons for `tokens`, each a large enough target.
async function checkKeyBar(page, tokens, label) {
  const bar = await page.evaluate(() => [...document.querySelectorAll('#keybar button')].map((b) => {
    const r = b.getBoundingClientRect();
    return { key: b.dataset.key, width: r.width, height: r.height, name: b.getAttribute('aria-label') || b.textContent };
  }));
  const want = expectedButtons(tokens);
  const got = bar.map((b) => b.key);
  if (got.join(' ') !== want.join(' ')) fail(`${label}: the key bar offers [${got}] for the keys "${tokens.join(' ')}", expected [${want}]`);
  for (const b of bar) {
    if (b.width < kMinTargetPx || b.height < kMinTargetPx)
      fail(`${label}: the key bar's ${b.key} is ${b.width}x${b.height} CSS pixels`);
    if (!b.name.trim()) fail(`${label}: the key bar's ${b.key} has no name`);
  }
  const field = await page.$('#keybar input');
  if (tokens.includes('Line') !== !!field) fail(`${label}: ${field ? 'a' : 'no'} text field for the keys "${tokens.join(' ')}"`);
  if (tokens.includes('Any') && !bar.some((b) => b.key === 'Any' && b.name === 'Continue'))
    fail(`${label}: no Continue button where any key goes on`);
}

// No accessibility violation at any impact, as axe-core judges the page.
async function checkAxe(page, label) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ path: axePath });
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help, nodes: v.nodes.length }));
  });
  const bad = violations;
  if (bad.length) fail(`${label}: axe-core: ${bad.map((v) => `${v.impact} ${v.id} (${v.help}, ${v.nodes} nodes)`).join('; ')}`);
  return violations.length;
}

// The page neither scrolls nor shows the picture outside the 4:3 shape.
async function checkLayout(page, label) {
  const box = await page.evaluate(() => {
    const e = document.scrollingElement;
    const r = document.getElementById('screen').getBoundingClientRect();
    return { scrollW: e.scrollWidth, scrollH: e.scrollHeight, w: innerWidth, h: innerHeight,
             cw: r.width, ch: r.height, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
             smooth: document.getElementById('screen').classList.contains('smooth') };
  });
  if (box.scrollW > box.w || box.scrollH > box.h)
    fail(`${label}: the page scrolls (${box.scrollW}x${box.scrollH} in a ${box.w}x${box.h} viewport)`);
  if (Math.abs(box.cw * 3 - box.ch * 4) > 4) fail(`${label}: the picture is ${box.cw}x${box.ch}, not 4:3`);
  if (box.left < 0 || box.top < 0 || box.right > box.w + 0.5 || box.bottom > box.h + 0.5)
    fail(`${label}: the picture at ${box.left},${box.top}-${box.right},${box.bottom} leaves the viewport`);
  return box;
}

// ---- the roads -----------------------------------------------------------------

// The checks at wait `wait`, once the page has reached it.
async function atWait(page, wait, step, ref, label) {
  const { width, height } = await canvasInfo(page);
  const state = await page.evaluate(() => ({ graphics: window.kinetra.graphics, offer: window.kinetra.offer,
                                             view: window.kinetra.view }));
  const mode = state.graphics ? 'graphics' : 'text';
  if (mode !== step.mode) fail(`${label}: ${mode} mode, expected ${step.mode}`);
  if (width !== 640 || height !== (mode === 'graphics' ? 480 : 400)) fail(`${label}: canvas ${width}x${height}`);
  if (step.check) await step.check(page);
  await checkKeyBar(page, state.offer, label);
  // The text view shows the program's text as paragraphs, and is no live
  // region: only the status says what changed.
  const shown = await page.$$eval('#view-text p:not(.chosen)', (ps) => ps.map((p) => p.textContent).join('\n'));
  const words = state.view.split('\n').map((row) => row.trim().replace(/ {2,}/g, ' ')).filter(Boolean).join(' ');
  if (shown.replace(/\n/g, ' ') !== words) fail(`${label}: the text view shows ${JSON.stringify(shown)}, the program gave ${JSON.stringify(state.view)}`);
  if (await page.$('#view[aria-live], #view [aria-live]')) fail(`${label}: the text view is a live region`);
  if (!state.view.trim()) fail(`${label}: the text view is empty`);
  for (const row of step.feedback || [])
    if (!state.view.split('\n').some((line) => line.trim() === row)) fail(`${label}: the text view lacks "${row}"`);
  if (!ref.dir) return '';
  const png = join(ref.dir, `${String(wait).padStart(4, '0')}.png`);
  const result = await differingPixels(page, png);
  if (result.size) fail(`${label}: canvas ${result.size} of the runner's snapshot`);
  if (result.differing > 0) fail(`${label}: ${result.differing} pixels differ from the runner's snapshot`);
  const expected = ref.waits.get(wait);
  if (state.offer.join(' ') !== expected.keys) fail(`${label}: keys offered "${state.offer.join(' ')}", the runner's "${expected.keys}"`);
  if (expected.view === null) fail(`${label}: the runner logged no text for this wait`);
  if (state.view !== expected.view)
    fail(`${label}: the text view differs from the runner's:\n${JSON.stringify(state.view)}\n${JSON.stringify(expected.view)}`);
  return ', same screen, keys and text as the headless runner';
}

// The announcements made since `from`, held against the runner's for the wait.
async function checkSays(page, from, wait, step, ref, label) {
  const says = await page.evaluate((from) => window.kinetra.announcements.slice(from), from);
  if (ref.dir) {
    const expected = ref.waits.get(wait).says;
    if (JSON.stringify(says) !== JSON.stringify(expected))
      fail(`${label}: announced ${JSON.stringify(says)}, the runner ${JSON.stringify(expected)}`);
  }
  if (step.say && !says.includes(step.say)) fail(`${label}: no announcement "${step.say}" in ${JSON.stringify(says)}`);
  if (step.feedback && !says.includes(step.feedback.join(' ')))
    fail(`${label}: the feedback is not announced: ${JSON.stringify(says)}`);
  if (says.length) {
    const live = await page.evaluate(() => {
      const a = document.getElementById('announce');
      return { text: a.textContent, role: a.getAttribute('role') };
    });
    if (live.role !== 'status') fail(`${label}: the announcements are not in a status region`);
    await page.waitForFunction((text) => document.getElementById('announce').textContent.includes(text), says[says.length - 1],
                               { timeout: 2000 }).catch(() => fail(`${label}: "${says[says.length - 1]}" never reached the live region`));
  }
  return says;
}

// Waits for the first frame on the canvas.
async function firstFrame(page) {
  await page.waitForFunction(() => window.kinetra && window.kinetra.firstFrameMs !== null, null, { timeout: 10000 });
}

async function waitFor(page, wait, timeout = 30000) {
  await page.waitForFunction((n) => window.kinetra && window.kinetra.wait === n, wait, { timeout });
}

async function keyboardRoad(page, ref, firstWaitTones) {
  for (let i = 0; i < kRoad.length; i++) {
    const step = kRoad[i];
    const wait = i + 1;
    const label = `keyboard, wait ${wait} (${step.what})`;
    const said = await page.evaluate(() => window.kinetra.announcements.length);
    const started = Date.now();
    if (step.key) await page.keyboard.press(step.key);
    if (step.during) {
      await page.waitForTimeout(step.minMs / 4);
      if (await page.evaluate(() => window.kinetra.wait !== 0)) fail(`${label}: no animation to press ${step.during} in`);
      await page.keyboard.press(step.during);
    }
    await waitFor(page, wait);
    const tookMs = Date.now() - started;
    const compared = await atWait(page, wait, step, ref, label);
    await checkSays(page, said, wait, step, ref, label);
    if (step.minMs && tookMs < step.minMs)
      fail(`${label}: reached after ${tookMs} ms, before its ${step.minMs} ms animation could run`);
    if (shots) await page.screenshot({ path: join(shots, `${String(wait).padStart(2, '0')}.png`) });
    console.log(`web: ${label} after ${tookMs} ms${compared}`);
    if (wait === 1) {
      const tones = await page.evaluate(() => window.kinetra.tonesStarted);
      if (tones === 0) fail('the title screen played no tone');
      if (firstWaitTones !== null && tones !== firstWaitTones) fail(`the title screen played ${tones} tones, the runner ${firstWaitTones}`);
      const sound = await page.evaluate(() => ({ state: window.kinetra.sound(), label: document.getElementById('sound').textContent }));
      if (sound.state !== 'waiting' || sound.label !== 'Sound off: tap or press a key to turn it on')
        fail(`before the first key the sound control says "${sound.label}" (${sound.state})`);
      await idleAtWait(page, label);
    }
    if (wait === 2) {
      const state = await page.evaluate(() => window.kinetra.audioState());
      if (state === 'none') fail('sound after the first key: no audio context');
      const label2 = await page.textContent('#sound');
      if (label2 !== 'Sound on') fail(`after the first key the sound control says "${label2}"`);
      await idleAtWait(page, label);
      await audioRestsWhileSilent(page, label);
    }
  }
}

// With the sound on, the silent speaker's audio context is suspended; a tone
// resumes it, and silence suspends it again.
async function audioRestsWhileSilent(page, label) {
  const state = () => page.evaluate(() => window.kinetra.audioState());
  const until = async (want, what) => {
    try {
      await page.waitForFunction((w) => window.kinetra.audioState() === w, want, { timeout: 5000 });
    } catch {
      fail(`${label}: ${what}: audio is ${await state()}`);
    }
  };
  await until('suspended', 'silent at a key wait');
  await page.evaluate(() => window.kinetra.setTone(440));
  await until('running', 'a tone');
  await page.evaluate(() => window.kinetra.setTone(0));
  await until('suspended', 'silent again');
}

// At a key wait the program sleeps until a key comes and puts no frame on the
// canvas that did not change.
async function idleAtWait(page, label) {
  const before = await page.evaluate(() => ({ ...window.kinetra.stats }));
  await page.waitForTimeout(kIdleWatchMs);
  const after = await page.evaluate(() => ({ ...window.kinetra.stats }));
  if (after.wakeups !== before.wakeups || after.presents !== before.presents)
    fail(`${label}: while waiting for a key the program woke ${after.wakeups - before.wakeups} times and presented ${after.presents - before.presents} frames in ${kIdleWatchMs} ms`);
  if (!(before.presents > 0 && before.wakeups > 0)) fail(`${label}: page.stats ${JSON.stringify(before)}`);
}

async function touchRoad(browser, url, ref) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
                                             deviceScaleFactor: 1 });
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    // Every key event the page sees is counted: a touch road has none.
    await page.addInitScript(() => {
      window.keyEventsSeen = 0;
      for (const type of ['keydown', 'keyup', 'keypress']) window.addEventListener(type, () => window.keyEventsSeen++, true);
    });
    await page.goto(url);
    let axeScreens = 0;
    for (let i = 0; i < kTouchRoad.length; i++) {
      const step = kTouchRoad[i];
      const wait = i + 1;
      const label = `touch, wait ${wait} (${step.what})`;
      const said = await page.evaluate(() => window.kinetra ? window.kinetra.announcements.length : 0);
      if (step.tap === 'picture') await page.tap('#screen');
      else if (step.tap) await page.tap(`#keybar button[data-key="${step.tap}"]`);
      await waitFor(page, wait);
      const compared = await atWait(page, wait, step, ref, label);
      await checkSays(page, said, wait, step, ref, label);
      const box = await checkLayout(page, label);
      if (box.cw >= 640 || !box.smooth) fail(`${label}: the picture is ${box.cw} CSS pixels wide, not scaled down smoothly`);
      if (step.showText) {
        // The screen's text shown on the page too, with the number pad: still no scrolling.
        await page.tap('#show-view');
        const shown = await page.evaluate(() => {
          const r = document.getElementById('view').getBoundingClientRect();
          return { width: r.width, height: r.height, pressed: document.getElementById('show-view').getAttribute('aria-pressed') };
        });
        if (shown.width < 200 || shown.height < 60 || shown.pressed !== 'true') fail(`${label}: Show text shows the text in ${shown.width}x${shown.height}`);
        await checkLayout(page, `${label}, text shown`);
        await page.tap('#show-view');
      }
      if (step.axe) {
        await checkAxe(page, label);
        axeScreens++;
      }
      if (shots) await page.screenshot({ path: join(shots, `touch-${String(wait).padStart(2, '0')}.png`) });
      console.log(`web: ${label}${compared}${step.axe ? ', axe-core: no violation' : ''}`);
      if (wait === 1) {
        // The picture and the key bar as a screen reader meets them.
        const tree = await page.locator('main').ariaSnapshot();
        for (const want of ['- img "The tutorial\'s screen', '- group "Keys for this screen"', '- button "Continue"',
                            '- region "Screen text"', '- status'])
          if (!tree.includes(want)) fail(`${label}: the page's accessibility tree has no ${want}:\n${tree}`);
        const sound = await page.textContent('#sound');
        if (sound !== 'Sound off: tap or press a key to turn it on') fail(`${label}: the sound control says "${sound}"`);
      }
      if (wait === 2) {
        const sound = await page.evaluate(() => ({ state: window.kinetra.audioState(), label: document.getElementById('sound').textContent }));
        // The audio context exists; silent, it may already be suspended.
        if (sound.state === 'none' || sound.label !== 'Sound on') fail(`${label}: after the first tap the sound is ${sound.state}, "${sound.label}"`);
        // The toggle: off and on again.
        await page.tap('#sound');
        if ((await page.textContent('#sound')) !== 'Sound off') fail(`${label}: the sound control does not turn the sound off`);
        await page.tap('#sound');
        if ((await page.textContent('#sound')) !== 'Sound on') fail(`${label}: the sound control does not turn the sound on again`);
      }
      if (wait === 3) {
        // A tap on the picture where any key does not go on is not read as a key.
        await page.tap('#screen');
        await page.waitForTimeout(100);
        if (await page.evaluate(() => window.kinetra.wait !== 3 || window.kinetra.keys.length !== 0))
          fail(`${label}: a tap on the menu's picture acted as a key`);
      }
    }
    await page.tap(`#keybar button[data-key="${kTouchQuit}"]`);
    await page.waitForFunction(() => window.kinetra.exitCode !== null, null, { timeout: 10000 });
    const code = await page.evaluate(() => window.kinetra.exitCode);
    const endText = await page.textContent('#ended-text');
    if (code !== 0) fail(`touch: exit code ${code} after Quit`);
    if (endText !== 'The tutorial has ended.' || !(await page.isVisible('#restart'))) fail(`touch: after Quit the page says "${endText}"`);
    const keyEvents = await page.evaluate(() => window.keyEventsSeen);
    if (keyEvents !== 0) fail(`touch: the page saw ${keyEvents} key events`);
    if (errors.length) fail(`touch: errors in the page: ${errors.join('; ')}`);
    return `${kTouchRoad.length} waits, no key event, axe-core on ${axeScreens} screens`;
  } finally {
    await context.close();
  }
}

// The picture controls and the predictions, by touch: with the page's setting
// on (remembered in localStorage), chapter 1 lesson 2 asks its prediction; the
// moving picture offers Pause, Slower and Faster, is paused (nothing moves, no
// tone starts) and goes on; the finished picture shows the result line in the
// screen's text and offers Replay, which plays it again.
async function controlsRoad(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
                                             deviceScaleFactor: 1 });
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.addInitScript(() => window.localStorage.setItem('kinetra.predictions', 'on'));
    await page.goto(url);
    await waitFor(page, 1);
    if ((await page.getAttribute('#predictions', 'aria-pressed')) !== 'true')
      fail('controls: the remembered predictions setting is not shown on');
    let wait = 1;
    for (const tap of ['picture', 'Down', 'Enter', 'Any', 'PgDn']) {
      if (tap === 'picture') await page.tap('#screen');
      else await page.tap(`#keybar button[data-key="${tap}"]`);
      await waitFor(page, ++wait);
    }
    // Lesson 2's text page takes any key; the prediction page follows.
    await page.tap('#keybar button[data-key="Any"]');
    await waitFor(page, ++wait);
    const asked = await page.evaluate(() => ({ view: window.kinetra.view, offer: window.kinetra.offer.join(' ') }));
    if (!asked.view.includes('Predict, then watch') || asked.offer !== 'Left Right Enter')
      fail(`controls: no prediction page (${asked.offer}): ${asked.view}`);
    await checkKeyBar(page, asked.offer.split(' '), 'controls, prediction page');
    await page.tap('#keybar button[data-key="Right"]');
    await waitFor(page, ++wait);
    await page.evaluate(() => window.kinetra.progressListeners.push((step) => (window.stepsSeen ||= []).push(step)));
    await page.tap('#keybar button[data-key="Enter"]');
    // The picture moves: the key bar offers the controls.
    await page.waitForFunction(() => window.kinetra.offer.join(' ') === 'Pause Slower Faster', null, { timeout: 5000 });
    await checkKeyBar(page, ['Pause', 'Slower', 'Faster'], 'controls, moving picture');
    await page.waitForTimeout(300);
    await page.tap('#keybar button[data-key="Pause"]');
    await page.waitForFunction(() => window.kinetra.offer.includes('Resume'), null, { timeout: 5000 });
    const paused = await page.evaluate(() => ({ tones: window.kinetra.tonesStarted, said: window.kinetra.announcements.at(-1) }));
    if (paused.said !== 'Paused') fail(`controls: a pause announced "${paused.said}"`);
    const before = await page.evaluate(() => document.getElementById('screen').toDataURL());
    await page.waitForTimeout(700);
    const after = await page.evaluate(() => ({ shot: document.getElementById('screen').toDataURL(),
                                               tones: window.kinetra.tonesStarted, wait: window.kinetra.wait }));
    if (after.shot !== before || after.tones !== paused.tones || after.wait !== 0)
      fail('controls: the paused picture moved or sounded');
    await page.tap('#keybar button[data-key="Resume"]');
    await waitFor(page, ++wait);
    const done = await page.evaluate(() => ({ view: window.kinetra.view, offer: window.kinetra.offer.join(' '),
                                              steps: window.stepsSeen || [] }));
    if (done.offer !== 'PgUp PgDn Replay') fail(`controls: the finished picture offers "${done.offer}"`);
    if (!done.view.includes('Right: No force pushed the box forward')) fail(`controls: no result line in the text: ${done.view}`);
    const prediction = done.steps.find((step) => step.kind === 'prediction');
    if (!prediction || prediction.answer !== 2 || prediction.right !== true)
      fail(`controls: progress ${JSON.stringify(done.steps)}`);
    await checkKeyBar(page, done.offer.split(' '), 'controls, finished picture');
    await page.tap('#keybar button[data-key="Replay"]');
    await page.waitForFunction(() => window.kinetra.offer.join(' ') === 'Pause Slower Faster', null, { timeout: 5000 });
    await waitFor(page, ++wait);
    if (!(await page.evaluate(() => window.kinetra.graphics))) fail('controls: the replay did not end on the picture');
    if (errors.length) fail(`controls: errors in the page: ${errors.join('; ')}`);
    return `prediction asked, picture paused 700 ms and resumed, result line read, replayed`;
  } finally {
    await context.close();
  }
}

// A finished picture's settings by touch (web/settings.js): on chapter 1's
// car and box, Settings opens them; + on µs reaches it with the program's own
// keys, one a wait, and the program says the change; Play replays the picture
// with the value, which is a progress step of its own. Every button is at
// least 44 pixels each way.
async function settingsRoad(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
                                             deviceScaleFactor: 1 });
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(url);
    await waitFor(page, 1);
    let wait = 1;
    for (const tap of ['picture', 'Down', 'Enter', 'Any', 'PgDn', 'Any']) {
      if (tap === 'picture') await page.tap('#screen');
      else await page.tap(`#keybar button[data-key="${tap}"]`);
      await waitFor(page, ++wait);
    }
    if (!(await page.evaluate(() => window.kinetra.offer.includes('Replay'))))
      fail('settings: the car and box picture did not finish');
    await page.evaluate(() => window.kinetra.progressListeners.push((step) => (window.stepsSeen ||= []).push(step)));
    const small = await page.evaluate(() => [...document.querySelectorAll('#settings button')]
      .filter((b) => b.getBoundingClientRect().width < 44 || b.getBoundingClientRect().height < 44).map((b) => b.textContent));
    if (small.length) fail(`settings: buttons under 44 px: ${small.join(', ')}`);
    await page.tap('#settings button:text("Settings")');
    await page.waitForFunction(() => window.kinetra.offer.includes('Esc'), null, { timeout: 5000 });
    const rows = await page.evaluate(() => [...document.querySelectorAll('#settings .value')].map((v) => v.textContent));
    if (rows.join(' | ') !== 'start sudden | braking sudden | µs 0.00') fail(`settings: the rows read ${rows.join(' | ')}`);
    await page.tap('#settings .setting:nth-child(3) button[aria-label^="More"]');
    await page.waitForFunction(() => [...document.querySelectorAll('#settings .value')].some((v) => v.textContent === 'µs 0.05'),
                               null, { timeout: 5000 });
    const said = await page.evaluate(() => window.kinetra.announcements);
    if (!said.includes('static friction coefficient between box and roof 0.05'))
      fail(`settings: the change was not said: ${said.slice(-4).join(' / ')}`);
    const tooSmall = await page.evaluate(() => [...document.querySelectorAll('#settings button')]
      .filter((b) => b.getBoundingClientRect().width < 44 || b.getBoundingClientRect().height < 44).map((b) => b.textContent));
    if (tooSmall.length) fail(`settings: open, buttons under 44 px: ${tooSmall.join(', ')}`);
    await page.tap('#settings button:text("Play")');
    await page.waitForFunction(() => (window.stepsSeen || []).some((s) => s.kind === 'lesson' && s.page === 'picture'),
                               null, { timeout: 30000 });
    const steps = await page.evaluate(() => window.stepsSeen);
    const replay = steps.find((step) => step.kind === 'replay');
    if (!replay || replay.chapter !== 1 || replay.lesson !== 2 || replay.settings !== 'start sudden, braking sudden, µs 0.05')
      fail(`settings: progress ${JSON.stringify(steps)}`);
    if (errors.length) fail(`settings: errors in the page: ${errors.join('; ')}`);
    return `Settings opened, µs stepped by touch and said, the picture replayed with it (${replay.settings})`;
  } finally {
    await context.close();
  }
}

// A data file missing: opening the introduction ends the program with a runtime
// error, and the page says so with the program's message.
async function runtimeErrorRoad(browser, url) {
  const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await firstFrame(page);
    await page.evaluate(() => window.Module.FS.unlink('/data/intr1.tex'));
    await waitFor(page, 1);
    await page.keyboard.press('Space');
    await waitFor(page, 2, 10000);
    await page.keyboard.press('Enter');  // 1. INTRODUCTION
    await page.waitForFunction(() => window.kinetra.exitCode !== null, null, { timeout: 10000 });
    const code = await page.evaluate(() => window.kinetra.exitCode);
    const text = await page.textContent('#ended-text');
    const detail = await page.textContent('#ended-detail');
    if (code !== 2) fail(`without intr1.tex: exit code ${code}, expected 2`);
    if (!(await page.isVisible('#ended')) || text !== 'The tutorial stopped because of an error.' ||
        !detail.includes('Runtime error 2'))
      fail(`without intr1.tex the page says "${text}" / "${detail}"`);
    if (shots) await page.screenshot({ path: join(shots, 'runtime-error.png') });
    return `"${text}" ${JSON.stringify(detail)} (exit code ${code})`;
  } finally {
    await context.close();
  }
}

// The graphics driver moved away before the program starts: the program asks
// for its directory, the key bar offers a text field, and the line typed there
// (on a phone, without key events) reaches the program, which finds the driver
// and shows the title screen.
async function typedLineRoad(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (m) => {
          if (m === module) return;  // kinetra.js declares it again
          const start = m.onRuntimeInitialized;
          m.onRuntimeInitialized = () => {
            m.FS.mkdir('/drivers');
            m.FS.rename('/data/VGA16.DRV', '/drivers/VGA16.DRV');
            start();
          };
          module = m;
        },
      });
    });
    await page.goto(url);
    await waitFor(page, 1, 10000);
    const state = await page.evaluate(() => ({ offer: window.kinetra.offer, view: window.kinetra.view, graphics: window.kinetra.graphics }));
    if (state.offer.join(' ') !== 'Line' || state.graphics) fail(`typed line: the driver prompt offers "${state.offer}"`);
    if (!state.view.includes('Device driver file not found')) fail(`typed line: the prompt's text is ${JSON.stringify(state.view)}`);
    await checkKeyBar(page, state.offer, 'typed line');
    await page.tap('#keybar input');
    await page.fill('#keybar input', '/drivers');
    await page.tap('#keybar button[data-key="Enter"]');
    await page.waitForFunction(() => window.kinetra.wait > 1, null, { timeout: 30000 });
    const after = await page.evaluate(() => ({ wait: window.kinetra.wait, graphics: window.kinetra.graphics }));
    if (!after.graphics) fail(`typed line: after "/drivers" wait ${after.wait} is not the title screen`);
    await titleScreen(page);
    return 'the driver directory typed in the text field, then the title screen';
  } finally {
    await context.close();
  }
}

// After one visit the page starts with the network gone; a new version on the
// server replaces the old on the next visit, and the old copy is dropped.
async function offlineRoad(browser) {
  const copy = mkdtempSync(join(tmpdir(), 'kinetra-web-site-'));
  cpSync(site, copy, { recursive: true });
  const server = await serve(copy);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  try {
    const page = await context.newPage();
    await page.goto(url);
    const version = await page.evaluate(() => document.documentElement.dataset.version);
    if (!/^[0-9a-f]{8,}$/.test(version)) fail(`offline: the page's version is "${version}"`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await firstFrame(page);
    // Installable as an application: the browser finds nothing missing in the
    // manifest, its icon and the service worker (a test browser's private
    // profile aside).
    const served = await page.evaluate(async () => {
      const response = await fetch('manifest.webmanifest');
      return { type: response.headers.get('content-type'), manifest: await response.json() };
    });
    if (served.type !== 'application/manifest+json') fail(`offline: the manifest is served as ${served.type}`);
    const icons = served.manifest.icons.map((i) => `${i.sizes} ${i.purpose}`);
    if (!served.manifest.id || !['192x192 any', '512x512 any', '512x512 maskable'].every((i) => icons.includes(i)))
      fail(`offline: the manifest's id "${served.manifest.id}", icons ${JSON.stringify(icons)}`);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    if (manifest.errors.length) fail(`offline: manifest errors ${JSON.stringify(manifest.errors)}`);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const missing = installabilityErrors.filter((e) => e.errorId !== 'in-incognito');
    if (missing.length) fail(`offline: not installable: ${missing.map((e) => e.errorId).join(', ')}`);

    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    await titleScreen(page);
    await waitFor(page, 1);
    await page.keyboard.press('Space');
    await waitFor(page, 2, 10000);
    await menuItem(1)(page);
    const offlineLayout = await checkLayout(page, 'offline, 1024 x 768');

    // A new version: the same files under another version.
    const next = 'f'.repeat(16);
    for (const name of ['index.html', 'sw.js']) {
      const path = join(copy, name);
      writeFileSync(path, readFileSync(path, 'utf8').replaceAll(version, next));
    }
    await context.setOffline(false);
    await page.reload();
    await firstFrame(page);
    if ((await page.evaluate(() => document.documentElement.dataset.version)) !== next)
      fail('offline: the next visit after a new version still shows the old one');
    await page.waitForFunction(async (next) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === 'kinetra-' + next;
    }, next, { timeout: 10000 }).catch(async () => fail(`offline: caches after the new version: ${await page.evaluate(() => caches.keys())}`));
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    if ((await page.evaluate(() => document.documentElement.dataset.version)) !== next)
      fail('offline: without the network the page is not the new version');
    await titleScreen(page);
    return `started offline (picture ${offlineLayout.cw}x${offlineLayout.ch} at 1024 x 768), version ${version} replaced by the next`;
  } finally {
    await context.close();
    server.close();
    rmSync(copy, { recursive: true, force: true });
  }
}

async function main() {
  const browserPath = findChromium();
  if (!browserPath) fail('no chromium on PATH');
  if (!existsSync(join(site, 'index.html'))) fail(`no site at ${site} (run scripts/web-build.sh)`);
  if (shots) mkdirSync(shots, { recursive: true });

  const bytes = bundleBytes();
  console.log(`web: bundle ${bytes} bytes (${(bytes / 1e6).toFixed(2)} MB) in ${site}`);
  if (bytes > kMaxBundleBytes) fail(`bundle is ${bytes} bytes, more than ${kMaxBundleBytes}`);

  const keyRef = reference([...kRoad.map((step) => step.script).filter(Boolean), kQuitKey]);
  const touchRef = reference([...kTouchRoad.map((step) => step.script).filter(Boolean), kTouchQuit]);
  if (!keyRef.dir) console.log(`web: screens not compared with the headless runner: ${keyRef.why}`);
  let firstWaitTones = null;
  if (keyRef.dir) {
    const firstWait = keyRef.log.findIndex((line) => line.ev === 'wait');
    firstWaitTones = keyRef.log.slice(0, firstWait).filter((l) => l.ev === 'sound' && l.hz > 0).length;
  }

  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(browserPath);
  const errors = [];
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 800 }, serviceWorkers: 'block' });
    const page = await context.newPage();
    page.on('pageerror', (error) => errors.push(String(error)));

    await page.goto(url);
    await firstFrame(page);
    const firstFrameMs = await page.evaluate(() => window.kinetra.firstFrameMs);
    const firstGraphics = await page.evaluate(() => window.kinetra.graphics);
    console.log(`web: title screen's first frame ${firstFrameMs.toFixed(0)} ms after page load`);
    if (!firstGraphics) fail('the first frame is not the graphics title screen');
    await titleScreen(page);
    if (firstFrameMs > kMaxFirstFrameMs) fail(`first frame after ${firstFrameMs.toFixed(0)} ms, more than ${kMaxFirstFrameMs}`);
    if (!(await page.evaluate(() => document.activeElement.id === 'screen')))
      fail('the screen does not have the focus after load');
    const wide = await checkLayout(page, 'keyboard, 1024 x 800');
    if (wide.smooth) fail('at 1024 x 800 the picture is smoothed, not scaled up crisply');
    // These run alongside, each in a context of its own.
    const others = {
      'runtime error': runtimeErrorRoad(browser, url),
      touch: touchRoad(browser, url, touchRef),
      offline: offlineRoad(browser),
      'typed line': typedLineRoad(browser, url),
      'picture controls': controlsRoad(browser, url),
      'picture settings': settingsRoad(browser, url),
      'layout sweep': layoutSweep(browser, url),
      'live regions': liveRegionRoad(browser, url),
      'text view': textViewRoad(browser, url),
      'taps on choices': choiceTapRoad(browser, url),
      'while a picture plays': playingRoad(browser, url),
      'read aloud': readAloudRoad(browser, url),
      'high contrast': contrastRoad(browser, url),
      'axe-core sweep': axeSweep(browser, url),
    };
    for (const road of Object.values(others)) road.catch(() => {});

    await keyboardRoad(page, keyRef, firstWaitTones);

    // Quit: the program ends, the page says so and offers to start again.
    await page.keyboard.press(kQuitKey);
    await page.waitForFunction(() => window.kinetra.exitCode !== null, null, { timeout: 10000 });
    const code = await page.evaluate(() => window.kinetra.exitCode);
    if (code !== 0) fail(`exit code ${code} after Quit`);
    const endText = await page.textContent('#ended-text');
    const restartText = await page.textContent('#restart');
    if (!(await page.isVisible('#ended')) || endText !== 'The tutorial has ended.' || restartText !== 'Start again')
      fail(`after Quit the page says "${endText}" / "${restartText}"`);
    if ((await colourShare(page, kBlack)) < 0.999) fail('after Quit the screen is not black');
    if (shots) await page.screenshot({ path: join(shots, 'end.png') });
    console.log(`web: Quit: "${endText} ${restartText}" (exit code ${code})`);

    await page.keyboard.press('Enter');  // the focused button: start again
    await page.waitForFunction(() => window.kinetra && window.kinetra.firstFrameMs !== null &&
                               window.kinetra.exitCode === null, null, { timeout: 10000 });
    await titleScreen(page);
    console.log('web: started again: title screen');
    for (const [name, road] of Object.entries(others)) console.log(`web: ${name}: ${await road}`);
    // Alone, once the others are done: a hidden tab's timing.
    const titleMs = keyRef.dir ? keyRef.log.find((line) => line.ev === 'wait').t : kTitleMs;
    console.log(`web: hidden tab: ${await hiddenTabRoad(browser, url, titleMs, kHiddenLateMs)}`);
    if (errors.length) fail(`errors in the page: ${errors.join('; ')}`);
  } finally {
    await browser.close();
    server.close();
    for (const ref of [keyRef, touchRef]) if (ref.dir) rmSync(ref.dir, { recursive: true, force: true });
  }
}

const started = Date.now();
main().then(
  () => console.log(`web: end-to-end test passed in ${((Date.now() - started) / 1000).toFixed(1)} s`),
  (error) => {
    console.error(`web: end-to-end test FAILED: ${error.message}`);
    process.exit(1);
  });
