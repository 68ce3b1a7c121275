// The first press of a visit lands: on the title screen's wait each control
// is tapped (at a phone's size) and clicked (at a desktop's) as the first
// press of a fresh visit, which also turns the sound on. No control may move
// between the press going down and the click, the click must reach the
// control pressed, and that control alone acts.
import { join } from 'node:path';

function fail(message) {
  throw new Error(message);
}

// The controls pressed, each with what its press changes.
const kControls = [
  { name: 'Predictions', selector: '#predictions', acts: 'predictions' },
  { name: 'Sound', selector: '#sound', acts: '' },  // the first press turns it on, as any first press does
  { name: 'Show text', selector: '#show-view', acts: 'view' },
  { name: 'Read aloud', selector: '#read-aloud', acts: 'readAloud' },
  { name: 'High contrast', selector: '#contrast', acts: 'contrast' },
  { name: 'Fullscreen', selector: '#fullscreen', acts: 'fullscreen' },
  { name: 'Continue', selector: '#keybar button[data-key="Any"]', acts: 'key' },
  { name: 'the picture', selector: '#screen', acts: 'key' },
];

const kSizes = [
  { what: 'phone', width: 390, height: 844, touch: true },
  { what: 'desktop', width: 1280, height: 800, touch: false },
];

// Every control's box at the moment of each pointerdown and click; fullscreen
// requests counted (headless Chromium refuses them).
function watchPresses() {
  window.pressLog = [];
  window.fullscreenAsked = 0;
  const request = Element.prototype.requestFullscreen;
  Element.prototype.requestFullscreen = function () {
    window.fullscreenAsked++;
    return request ? request.call(this).catch(() => {}) : Promise.resolve();
  };
  const boxes = () => [...document.querySelectorAll('#controls button, #screen')].map((c) => {
    const r = c.getBoundingClientRect();
    return { id: c.id || c.dataset.key, box: [r.left, r.top, r.width, r.height].map((v) => Math.round(v * 10) / 10) };
  });
  for (const type of ['pointerdown', 'click'])
    window.addEventListener(type, (event) => {
      const target = event.target instanceof Element ? event.target.closest('button, canvas') : null;
      window.pressLog.push({ type, target: target ? target.id || target.dataset.key : '', boxes: boxes() });
    }, { capture: true });
}

function state() {
  const pressed = (id) => document.getElementById(id).getAttribute('aria-pressed') === 'true';
  return {
    predictions: pressed('predictions'),
    view: pressed('show-view'),
    readAloud: pressed('read-aloud'),
    contrast: pressed('contrast'),
    fullscreen: window.fullscreenAsked,
    key: window.kinetra.wait !== 1 || window.kinetra.keys.length > 0,
    sound: window.kinetra.sound(),
  };
}

async function firstPress(browser, url, size, control, shots) {
  const context = await browser.newContext({ viewport: { width: size.width, height: size.height },
                                             hasTouch: size.touch, isMobile: size.touch });
  try {
    const page = await context.newPage();
    await page.addInitScript(watchPresses);
    await page.goto(url);
    await page.waitForFunction(() => window.kinetra && window.kinetra.wait === 1, null, { timeout: 30000 });
    await page.waitForTimeout(100);
    const before = await page.evaluate(state);
    if (shots && control.name === 'Continue') await page.screenshot({ path: join(shots, `first-press-${size.what}.png`) });
    const box = await page.locator(control.selector).boundingBox();
    if (!box) fail(`${control.name} is not shown`);
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    if (size.touch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
    await page.waitForTimeout(300);
    const after = await page.evaluate(state);
    const log = await page.evaluate(() => window.pressLog);
    const down = log.find((e) => e.type === 'pointerdown');
    const click = log.find((e) => e.type === 'click');
    const problems = [];
    if (!down || !click) problems.push(`no ${down ? 'click' : 'pointerdown'} seen`);
    else {
      if (click.target !== down.target) problems.push(`pressed on ${down.target}, clicked ${click.target || 'nothing'}`);
      for (const c of down.boxes) {
        const then = click.boxes.find((o) => o.id === c.id);
        if (then && then.box.join() !== c.box.join()) problems.push(`${c.id} moved from ${c.box} to ${then.box} during the press`);
      }
    }
    if (after.sound !== 'on') problems.push(`the sound is ${after.sound}`);
    for (const what of ['predictions', 'view', 'readAloud', 'contrast', 'fullscreen', 'key']) {
      const changed = after[what] !== before[what];
      if (what === control.acts && !changed) problems.push(`it did not act (${what} stayed ${before[what]})`);
      if (what !== control.acts && changed) problems.push(`${what} changed too`);
    }
    return problems;
  } finally {
    await context.close();
  }
}

// Returns a summary; fails with every control that did not land.
export async function firstPressRoad(browser, url, shots = '') {
  const problems = [];
  let landed = 0;
  for (const size of kSizes) {
    const results = await Promise.all(kControls.map((control) => firstPress(browser, url, size, control, shots)));
    results.forEach((found, i) => {
      if (found.length) problems.push(`${size.what}, ${kControls[i].name}: ${found.join('; ')}`);
      else landed++;
    });
  }
  if (problems.length) fail(`first press:\n  ${problems.join('\n  ')}`);
  return `${landed} of ${kControls.length * kSizes.length} first presses (${kControls.length} controls, a phone's tap and a desktop's click) landed, nothing moved, only the control pressed acted`;
}
