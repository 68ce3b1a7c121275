// End-to-end test of the browser build: headless Chromium loads the page from
// a server on localhost, presses keys like a student and checks the canvas at
// each wait for input. Where the headless runner is built, every screen is also
// held against the runner's snapshot of the same wait.
//
//   node e2e.mjs   (KINETRA_WEB_SITE: the built site, default build-web-wasm/site;
//                   KINETRA_HEADLESS: the runner, default build/device/headless/kinetra-headless;
//                   KINETRA_SHOTS: a directory to keep a screenshot of each wait)
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = process.env.KINETRA_WEB_SITE || join(root, 'build-web-wasm/site');
const runner = process.env.KINETRA_HEADLESS || join(root, 'build/device/headless/kinetra-headless');
const shots = process.env.KINETRA_SHOTS || '';

const kMaxBundleBytes = 1.5e6;
const kMaxFirstFrameMs = 1000;
// The lesson's animation on chapter 2 page 1 runs this long on the program's clock.
const kLessonAnimationMs = 2020;

// Colours as the canvas shows them.
const kYellow = [255, 255, 85];
const kRed = [170, 0, 0];
const kLightCyanBackground = [0, 170, 170];  // light cyan as a text background (low three bits)
const kBlack = [0, 0, 0];
const kBlue = [0, 0, 170];

// The road through the program: the key that leads to each wait, and what that
// wait's screen must show. Keys are named as Playwright and the runner name them.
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

function fail(message) {
  throw new Error(message);
}

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir, name);
    if (dir && existsSync(candidate)) return candidate;
  }
  return null;
}

function bundleBytes() {
  let total = 0;
  for (const name of readdirSync(site)) total += statSync(join(site, name)).size;
  return total;
}

// The runner's snapshots along the same road, or null (with the reason) when
// there is no runner.
function referenceSnapshots() {
  if (!existsSync(runner)) return { dir: null, why: `no headless runner at ${runner}` };
  const dir = mkdtempSync(join(tmpdir(), 'kinetra-web-ref-'));
  const script = [...kRoad.map((step) => step.script).filter(Boolean), kQuitKey].join(' ');
  const run = spawnSync(runner, ['--data', join(root, 'data'), '--key-script', script,
                                 '--snap-dir', dir, '--log', join(dir, 'log.jsonl')]);
  if (run.status !== 0) fail(`headless runner exited with ${run.status}: ${run.stderr}`);
  return { dir };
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
    for (let i = 0; i < a.length; i += 4) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
    return { differing: n };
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

// ---- the run -----------------------------------------------------------------

// A data file missing: opening the introduction ends the program with a runtime
// error, and the page says so with the exit code and the program's message.
async function runtimeErrorRoad(browser, url) {
  const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.kinetra && window.kinetra.firstFrameMs !== null,
                               null, { timeout: 10000 });
    await page.evaluate(() => window.Module.FS.unlink('/data/intr1.tex'));
    await page.waitForFunction(() => window.kinetra.wait === 1, null, { timeout: 30000 });
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.kinetra.wait === 2, null, { timeout: 10000 });
    await page.keyboard.press('Enter');  // 1. INTRODUCTION
    await page.waitForFunction(() => window.kinetra.exitCode !== null, null, { timeout: 10000 });
    const code = await page.evaluate(() => window.kinetra.exitCode);
    const text = await page.textContent('#ended-text');
    const detail = await page.textContent('#ended-detail');
    if (code !== 2) fail(`without intr1.tex: exit code ${code}, expected 2`);
    if (!(await page.isVisible('#ended')) || !text.includes('exit code 2') || !detail.includes('Runtime error 2'))
      fail(`without intr1.tex the page says "${text}" / "${detail}"`);
    if (shots) await page.screenshot({ path: join(shots, 'runtime-error.png') });
    return `"${text}" ${JSON.stringify(detail)}`;
  } finally {
    await context.close();
  }
}

async function main() {
  const browserPath = process.env.CHROMIUM || findOnPath('chromium');
  if (!browserPath) fail('no chromium on PATH');
  if (!existsSync(join(site, 'index.html'))) fail(`no site at ${site} (run scripts/web-build.sh)`);
  if (shots) mkdirSync(shots, { recursive: true });

  const bytes = bundleBytes();
  console.log(`web: bundle ${bytes} bytes (${(bytes / 1e6).toFixed(2)} MB) in ${site}`);
  if (bytes > kMaxBundleBytes) fail(`bundle is ${bytes} bytes, more than ${kMaxBundleBytes}`);

  const reference = referenceSnapshots();
  if (!reference.dir) console.log(`web: screens not compared with the headless runner: ${reference.why}`);

  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const browser = await chromium.launch({
    executablePath: browserPath,
    headless: true,
    chromiumSandbox: !asRoot,  // --no-sandbox only as root
    args: ['--headless', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--no-first-run', '--disable-sync'],
  });
  const errors = [];
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 800 } });
    page.on('pageerror', (error) => errors.push(String(error)));

    await page.goto(url);
    await page.waitForFunction(() => window.kinetra && window.kinetra.firstFrameMs !== null,
                               null, { timeout: 10000 });
    const firstFrameMs = await page.evaluate(() => window.kinetra.firstFrameMs);
    const firstGraphics = await page.evaluate(() => window.kinetra.graphics);
    console.log(`web: title screen's first frame ${firstFrameMs.toFixed(0)} ms after page load`);
    if (!firstGraphics) fail('the first frame is not the graphics title screen');
    await titleScreen(page);
    if (firstFrameMs > kMaxFirstFrameMs) fail(`first frame after ${firstFrameMs.toFixed(0)} ms, more than ${kMaxFirstFrameMs}`);
    if (!(await page.evaluate(() => document.activeElement.id === 'screen')))
      fail('the screen does not have the focus after load');
    // Runs alongside, in a page of its own.
    const errorRoad = runtimeErrorRoad(browser, url);
    errorRoad.catch(() => {});

    for (let i = 0; i < kRoad.length; i++) {
      const step = kRoad[i];
      const wait = i + 1;
      const started = Date.now();
      if (step.key) await page.keyboard.press(step.key);
      if (step.during) {
        await page.waitForTimeout(step.minMs / 4);
        if (await page.evaluate(() => window.kinetra.wait !== 0)) fail(`wait ${wait} (${step.what}): no animation to press ${step.during} in`);
        await page.keyboard.press(step.during);
      }
      await page.waitForFunction((n) => window.kinetra.wait === n, wait, { timeout: 30000 });
      const tookMs = Date.now() - started;
      const { width, height } = await canvasInfo(page);
      const mode = (await page.evaluate(() => window.kinetra.graphics)) ? 'graphics' : 'text';
      if (mode !== step.mode) fail(`wait ${wait} (${step.what}): ${mode} mode, expected ${step.mode}`);
      if (width !== 640 || height !== (mode === 'graphics' ? 480 : 400))
        fail(`wait ${wait} (${step.what}): canvas ${width}x${height}`);
      if (step.check) await step.check(page);
      if (step.minMs && tookMs < step.minMs)
        fail(`wait ${wait} (${step.what}): reached after ${tookMs} ms, before its ${step.minMs} ms animation could run`);
      let compared = '';
      if (reference.dir) {
        const png = join(reference.dir, `${String(wait).padStart(4, '0')}.png`);
        const result = await differingPixels(page, png);
        if (result.size) fail(`wait ${wait} (${step.what}): canvas ${result.size} of the runner's snapshot`);
        if (result.differing > 0) fail(`wait ${wait} (${step.what}): ${result.differing} pixels differ from the runner's snapshot`);
        compared = ', same as the headless runner';
      }
      if (shots) await page.screenshot({ path: join(shots, `${String(wait).padStart(2, '0')}.png`) });
      console.log(`web: wait ${wait}: ${step.what} (${mode}) after ${tookMs} ms${compared}`);
      if (wait === 1) {
        const tones = await page.evaluate(() => window.kinetra.tonesStarted);
        if (tones === 0) fail('the title screen played no tone');
        if (reference.dir) {
          const log = readFileSync(join(reference.dir, 'log.jsonl'), 'utf8').split('\n');
          const firstWait = log.findIndex((line) => line.includes('"ev":"wait"'));
          const expected = log.slice(0, firstWait).filter((l) => /"ev":"sound","hz":[1-9]/.test(l)).length;
          if (tones !== expected) fail(`the title screen played ${tones} tones, the runner ${expected}`);
        }
      }
      if (wait === 2) {
        const state = await page.evaluate(() => window.kinetra.audioState());
        if (state !== 'running') fail(`sound after the first key: audio is ${state}`);
      }
    }

    // Quit: the program ends, the page says so and offers to start again.
    await page.keyboard.press(kQuitKey);
    await page.waitForFunction(() => window.kinetra.exitCode !== null, null, { timeout: 10000 });
    const code = await page.evaluate(() => window.kinetra.exitCode);
    if (code !== 0) fail(`exit code ${code} after Quit`);
    const endText = await page.textContent('#ended-text');
    if (!(await page.isVisible('#ended')) || !endText.includes('exit code 0'))
      fail(`after Quit the page says "${endText}"`);
    if ((await colourShare(page, kBlack)) < 0.999) fail('after Quit the screen is not black');
    if (shots) await page.screenshot({ path: join(shots, 'end.png') });
    console.log(`web: Quit: "${endText}"`);

    await page.keyboard.press('Enter');  // the focused button: start again
    await page.waitForFunction(() => window.kinetra && window.kinetra.firstFrameMs !== null &&
                               window.kinetra.exitCode === null, null, { timeout: 10000 });
    await titleScreen(page);
    console.log('web: started again: title screen');
    console.log(`web: runtime error: ${await errorRoad}`);
    if (errors.length) fail(`errors in the page: ${errors.join('; ')}`);
  } finally {
    await browser.close();
    server.close();
    if (reference.dir) rmSync(reference.dir, { recursive: true, force: true });
  }
}

const started = Date.now();
main().then(
  () => console.log(`web: end-to-end test passed in ${((Date.now() - started) / 1000).toFixed(1)} s`),
  (error) => {
    console.error(`web: end-to-end test FAILED: ${error.message}`);
    process.exit(1);
  });
