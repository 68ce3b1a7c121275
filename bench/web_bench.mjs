// The browser build's figures, in headless Chromium (the end-to-end test's
// Playwright and server, from tests/web):
//
//   node bench/web_bench.mjs SITE FRAMES_DIR ROAD_LOG
//
// SITE is the built site; FRAMES_DIR holds the title screen's frames as the
// headless runner wrote them (--frames-dir, one PNG a Delay); ROAD_LOG is the
// runner's log (--log) of the key road below. Prints one JSON object:
//
//   title_cpu_ms_per_s   CPU of all the browser's processes a second of the
//                        title animation, in the program's page
//   bare_cpu_ms_per_s    the same for a bare page putting the same frames on a
//                        canvas of the same size at the same times
//   wakeups, presents    Module.page.stats over the title animation
//   menu_idle_cpu_ms_per_s  CPU of all the browser's processes a second on the
//                        main menu, waiting for a key, with the sound turned on
//                        by the first key; menu_audio_state the audio context's
//                        state then
//   after_tone_idle_cpu_ms_per_s  the same at the road's last wait, from 1 s
//                        after it began, the lesson picture before it having
//                        played its tones; after_tone_audio_state likewise
//   bare_idle_cpu_ms_per_s  the same for the bare page once its frames are shown
//   *_idle_by_process    each of those idle figures' CPU (ms, not a second) by
//                        the kind of process that spent it: browser, renderer,
//                        gpu-process, utility:AudioService, ...
//   pages                for the title screen and each lesson picture on the
//                        road: its delays (from the runner's log) and the real
//                        time from the key that started it to its wait
import { createRequire } from 'node:module';
import { readFileSync, readdirSync, writeFileSync, mkdtempSync, rmSync, copyFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..');
const require = createRequire(join(root, 'tests/web/package.json'));
const { chromium } = require('playwright-core');
const { serve } = await import(join(root, 'tests/web/serve.mjs'));

const [site, framesDir, roadLog] = process.argv.slice(2);
// The road, a key for each wait: the title screen, the menu to chapter 1, its
// pages to the end (wait 11 is the fourth lesson's picture, Gravitation), the
// menu to chapter 2 and its pages to the second lesson's picture (Circular
// motion, wait 22). bench/run gives the runner the same keys.
const kRoad = ['Space', 'ArrowDown', 'Enter', ...Array(12).fill('PageDown'), 'ArrowDown', 'Enter',
               ...Array(4).fill('PageDown')];

const kIdleMs = 8000;

// CPU (ms) of every process below this one (the browser and its helpers), by
// the kind of process: Chromium's --type (and utility sub-type), 'browser'
// for the one without.
function browserCpuByKind() {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = readFileSync(`/proc/${name}/cmdline`, 'utf8');
      parents.set(Number(name), { ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]), cmdline });
    } catch {}
  }
  const kinds = {};
  for (const [pid, info] of parents) {
    if (pid === process.pid) continue;
    for (let q = info.ppid; q > 1; q = parents.get(q)?.ppid ?? 0) {
      if (q === process.pid) {
        const type = /--type=([\w-]+)/.exec(info.cmdline);
        const sub = /--utility-sub-type=([\w.]+)/.exec(info.cmdline);
        const kind = (type ? type[1] : 'browser') + (sub ? ':' + sub[1].split('.').pop() : '');
        kinds[kind] = (kinds[kind] || 0) + info.ticks * 10;  // 100 ticks a second
        break;
      }
    }
  }
  return kinds;
}

function browserCpuMs() {
  return Object.values(browserCpuByKind()).reduce((a, b) => a + b, 0);
}

// What each kind of process spent between two readings of browserCpuByKind.
function spentByKind(before, after) {
  const out = {};
  for (const [kind, ms] of Object.entries(after)) {
    const spent = ms - (before[kind] || 0);
    if (spent > 0) out[kind] = spent;
  }
  return out;
}

async function launch() {
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: !asRoot,
    args: ['--headless', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--no-first-run', '--disable-sync'],
  });
}

// The runner's log: the delays between one wait and the next, for each wait.
function delaysBeforeWaits(path) {
  const lines = readFileSync(path, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
  const out = [];
  let delays = 0;
  for (const l of lines) {
    if (l.ev === 'delay') delays += l.ms;
    if (l.ev === 'wait') {
      out.push({ n: l.n, mode: l.mode, delaysMs: delays });
      delays = 0;
    }
  }
  return out;
}

async function main() {
  const waits = delaysBeforeWaits(roadLog);
  const titleFrames = readdirSync(framesDir).filter((f) => /^0000-\d+\.png$/.test(f)).sort();
  const frameLog = readFileSync(join(framesDir, 'log.jsonl'), 'utf8').split('\n').filter(Boolean)
    .map((l) => JSON.parse(l));
  // The times (ms from the first frame) at which each title frame is shown: at each Delay.
  const times = frameLog.filter((l) => l.ev === 'delay').map((l) => l.t);
  const bareDir = mkdtempSync(join(tmpdir(), 'kinetra-bare-'));
  mkdirSync(join(bareDir, 'frames'));
  titleFrames.forEach((f) => copyFileSync(join(framesDir, f), join(bareDir, 'frames', f)));
  writeFileSync(join(bareDir, 'index.html'), `<!doctype html><meta charset="utf-8">
<style>body{margin:0;background:#000}canvas{image-rendering:pixelated}</style>
<canvas id="c" width="640" height="480"></canvas>
<script>
const names = ${JSON.stringify(titleFrames)};
const times = ${JSON.stringify(times.slice(0, titleFrames.length))};
const c = document.getElementById('c');
const g = c.getContext('2d');
window.bare = { shown: 0, ready: false };
window.start = async (cssWidth) => {
  c.style.width = cssWidth + 'px';
  c.style.height = (cssWidth * 3 / 4) + 'px';
  const images = [];
  for (const n of names) {
    const b = await (await fetch('frames/' + n)).blob();
    const bm = await createImageBitmap(b);
    const o = new OffscreenCanvas(640, 480).getContext('2d');
    o.drawImage(bm, 0, 0);
    images.push(o.getImageData(0, 0, 640, 480));
  }
  window.bare.ready = true;
  const t0 = performance.now();
  let i = 0;
  const step = () => {
    g.putImageData(images[i], 0, 0);
    window.bare.shown++;
    i++;
    if (i < images.length) setTimeout(step, Math.max(0, t0 + times[i] - performance.now()));
  };
  step();
};
</script>`);

  const result = { pages: [] };
  const server = await serve(site);
  const bareServer = await serve(bareDir);
  const browser = await launch();
  try {
    // The program's page: the title animation's CPU and wake-ups, then the road.
    const context = await browser.newContext({ viewport: { width: 1024, height: 800 }, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.addInitScript(() => {
      // Each wait's start and end on the page's clock.
      window.waitLog = [];
      const hook = () => {
        const k = window.kinetra;
        if (!k || k.__hooked) return !!k;
        const waiting = k.waiting.bind(k);
        k.waiting = (n, ...rest) => {
          window.waitLog.push([n, performance.now()]);
          return waiting(n, ...rest);
        };
        k.__hooked = true;
        return true;
      };
      const poll = () => { if (!hook()) setTimeout(poll, 0); };
      poll();
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.kinetra && window.kinetra.firstFrameMs !== null, null, { timeout: 20000 });
    // From 1 s after the first frame to 1 s before the animation ends.
    await page.waitForTimeout(1000);
    const s0 = await page.evaluate(() => ({ ...window.kinetra.stats }));
    const c0 = browserCpuMs(), w0 = Date.now();
    await page.waitForTimeout(8000);
    const s1 = await page.evaluate(() => ({ ...window.kinetra.stats }));
    const c1 = browserCpuMs(), w1 = Date.now();
    result.title_cpu_ms_per_s = ((c1 - c0) / (w1 - w0)) * 1000;
    result.wakeups = s1.wakeups - s0.wakeups;
    result.presents = s1.presents - s0.presents;
    result.canvas_css_width = await page.evaluate(() => document.querySelector('canvas').getBoundingClientRect().width);
    // The main menu, idle with the sound on (the first key turns it on).
    await page.waitForFunction(() => window.kinetra.wait === 1, null, { timeout: 30000 });
    await page.keyboard.press(kRoad[0]);
    await page.waitForFunction(() => window.kinetra.wait === 2, null, { timeout: 30000 });
    await page.waitForTimeout(1000);
    const m0 = browserCpuByKind(), j0 = Date.now();
    await page.waitForTimeout(kIdleMs);
    const m1 = browserCpuByKind(), j1 = Date.now();
    result.menu_idle_by_process = spentByKind(m0, m1);
    result.menu_idle_cpu_ms_per_s =
      (Object.values(result.menu_idle_by_process).reduce((a, b) => a + b, 0) / (j1 - j0)) * 1000;
    result.menu_audio_state = await page.evaluate(() => window.kinetra.audioState());
    // The road.
    for (let i = 1; i < kRoad.length; i++) {
      await page.waitForFunction((n) => window.kinetra.wait === n, i + 1, { timeout: 30000 });
      await page.keyboard.press(kRoad[i]);
    }
    await page.waitForFunction((n) => window.kinetra.wait === n, kRoad.length + 1, { timeout: 30000 });
    // Idle again at the road's last wait, from 1 s after it began: the lesson
    // picture before it played its tones with the sound on.
    await page.waitForTimeout(1000);
    const a0 = browserCpuByKind(), d0 = Date.now();
    await page.waitForTimeout(kIdleMs);
    const a1 = browserCpuByKind(), d1 = Date.now();
    result.after_tone_idle_by_process = spentByKind(a0, a1);
    result.after_tone_idle_cpu_ms_per_s =
      (Object.values(result.after_tone_idle_by_process).reduce((a, b) => a + b, 0) / (d1 - d0)) * 1000;
    result.after_tone_audio_state = await page.evaluate(() => window.kinetra.audioState());
    const log = await page.evaluate(() => window.waitLog);
    const firstFrame = await page.evaluate(() => window.kinetra.firstFrameMs);
    // Wait n began at log entry [n, t]; the wait before it ended at [0, t].
    let lastEnd = firstFrame;
    for (const [n, t] of log) {
      if (n === 0) { lastEnd = t; continue; }
      const w = waits.find((x) => x.n === n);
      if (w && w.mode === 'graphics' && w.delaysMs >= 2000)
        result.pages.push({ wait: n, delays_ms: w.delaysMs, real_ms: t - lastEnd });
    }
    await context.close();

    // The bare page.
    const bare = await browser.newPage({ viewport: { width: 1024, height: 800 } });
    await bare.goto(`http://127.0.0.1:${bareServer.address().port}/`);
    await bare.evaluate((w) => { window.start(w); }, result.canvas_css_width);
    await bare.waitForFunction(() => window.bare.ready, null, { timeout: 20000 });
    await bare.waitForTimeout(1000);
    const b0 = browserCpuMs(), v0 = Date.now();
    await bare.waitForTimeout(8000);
    const b1 = browserCpuMs(), v1 = Date.now();
    result.bare_cpu_ms_per_s = ((b1 - b0) / (v1 - v0)) * 1000;
    result.bare_shown = await bare.evaluate(() => window.bare.shown);
    // Idle once its last frame is shown.
    await bare.waitForFunction((n) => window.bare.shown >= n, Math.min(titleFrames.length, times.length),
                               { timeout: 20000 });
    await bare.waitForTimeout(1000);
    const k0 = browserCpuByKind(), u0 = Date.now();
    await bare.waitForTimeout(kIdleMs);
    const k1 = browserCpuByKind(), u1 = Date.now();
    result.bare_idle_by_process = spentByKind(k0, k1);
    result.bare_idle_cpu_ms_per_s =
      (Object.values(result.bare_idle_by_process).reduce((a, b) => a + b, 0) / (u1 - u0)) * 1000;
  } finally {
    await browser.close();
    server.close();
    bareServer.close();
    rmSync(bareDir, { recursive: true, force: true });
  }
  console.log(JSON.stringify(result));
}

await main();
