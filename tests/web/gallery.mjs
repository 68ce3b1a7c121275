// Pictures of the browser page for the gallery: a phone held upright (390 x 844,
// by touch) on the main menu, and a wide window (1280 x 800, by keyboard) on
// problem 1, each with the screen's text shown under the picture. Extra
// views (a phone held sideways, a tablet) with --all, for looking at by hand.
//
//   node gallery.mjs OUTDIR [--all]   (the site as for e2e.mjs: KINETRA_WEB_SITE or
//                                      $KINETRA_WEB_BUILD_DIR/site, else build-web-wasm/site)
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { findChromium, launchChromium } from './browser.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = process.env.KINETRA_WEB_SITE ||
  join(process.env.KINETRA_WEB_BUILD_DIR || join(root, 'build-web-wasm'), 'site');
const [out, ...flags] = process.argv.slice(2);
if (!out) {
  console.error('usage: node gallery.mjs OUTDIR [--all]');
  process.exit(2);
}


// The views: the page size, touch or not, the keys (key bar buttons when by
// touch) that lead from the title screen to the screen shown.
const kViews = [
  { name: 'web-phone', width: 390, height: 844, touch: true, keys: ['Any'] },
  { name: 'web-wide', width: 1280, height: 800, touch: false,
    keys: ['Space', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'Space', 'ArrowRight'] },
];
const kMoreViews = [
  { name: 'web-phone-sideways', width: 844, height: 390, touch: true, keys: ['Any', 'Down', 'Down', 'Down', 'Enter', 'Any'] },
  { name: 'web-tablet', width: 1024, height: 768, touch: true, keys: ['Any', 'Down', 'Down', 'Enter', 'Any', 'Any'] },
  { name: 'web-phone-pad', width: 390, height: 844, touch: true,
    keys: ['Any', 'Down', 'Down', 'Down', 'Enter', 'Any', 'Enter', 'Left', 'Enter', '1'] },
];

async function shoot(browser, url, view) {
  const context = await browser.newContext({ viewport: { width: view.width, height: view.height }, hasTouch: view.touch,
                                             isMobile: view.touch, deviceScaleFactor: 1 });
  try {
    const page = await context.newPage();
    await page.goto(url);
    let wait = 1;
    await page.waitForFunction(() => window.kinetra && window.kinetra.wait === 1, null, { timeout: 30000 });
    for (const key of view.keys) {
      if (view.touch) await page.tap(`#keybar button[data-key="${key}"]`);
      else await page.keyboard.press(key);
      wait++;
      await page.waitForFunction((n) => window.kinetra.wait === n, wait, { timeout: 30000 });
    }
    if (view.touch) await page.tap('#show-view');
    else await page.click('#show-view');
    await page.waitForTimeout(300);
    const path = join(out, `${view.name}.png`);
    await page.screenshot({ path });
    console.log(`gallery: ${path}`);
  } finally {
    await context.close();
  }
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
try {
  mkdirSync(out, { recursive: true });
  const views = flags.includes('--all') ? [...kViews, ...kMoreViews] : kViews;
  await Promise.all(views.map((view) => shoot(browser, url, view)));
} finally {
  await browser.close();
  server.close();
}
