// The high-contrast palette measured from the canvas: a tour of every kind of
// screen (the title, the menu, the introduction, both chapters' title pages,
// every lesson's text page, prediction and picture, the problems' overview, a
// problem answered wrongly, its explanation) in high contrast, with the
// predictions on. On a text screen each 8 x 16 cell that shows two colours is
// a glyph on its background; on a graphics page each text the program drew
// (its box and colour, which the page is told at each wait) is measured
// against the colours its strokes touch. Every text must meet 4.5:1. The
// same tour in the program's own colours is measured for comparison.
import { join } from 'node:path';

function fail(message) {
  throw new Error(message);
}

const kMinRatio = 4.5;

// The screens kept as pictures (the first of each), where the program's own
// colours were lowest.
const kShots = [
  ["chapter 1's title page", 'contrast-chapter1-title.png'],
  ['the problems overview', 'contrast-problems-overview.png'],
  ['chapter 1: Example of Friction Problem', 'contrast-friction.png'],
  ['chapter 2: Torque and Rotation', 'contrast-torque.png'],
];

async function waitFor(page, wait, timeout = 60000) {
  await page.waitForFunction((n) => window.kinetra && window.kinetra.wait === n, wait, { timeout });
}

// In the page: the lowest contrast of the texts on the canvas, and where.
function measure() {
  const canvas = document.getElementById('screen');
  const { width, height } = canvas;
  const d = canvas.getContext('2d').getImageData(0, 0, width, height).data;
  const linear = (c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
  const luminance = ([r, g, b]) => 0.2126 * linear(r / 255) + 0.7152 * linear(g / 255) + 0.0722 * linear(b / 255);
  const ratio = (a, b) => {
    const [la, lb] = [luminance(a), luminance(b)];
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
  };
  const at = (x, y) => {
    const i = (y * width + x) * 4;
    return [d[i], d[i + 1], d[i + 2]];
  };
  const key = (c) => c.join(',');
  const texts = [];
  if (!window.kinetra.graphics) {
    for (let row = 0; row < height / 16; row++) {
      for (let col = 0; col < width / 8; col++) {
        const colours = new Map();
        for (let y = row * 16; y < row * 16 + 16; y++)
          for (let x = col * 8; x < col * 8 + 8; x++) colours.set(key(at(x, y)), at(x, y));
        if (colours.size !== 2) continue;
        const [a, b] = [...colours.values()];
        texts.push({ where: `cell ${col + 1},${row + 1}`, ink: a, behind: b, ratio: ratio(a, b) });
      }
    }
  } else {
    for (const box of window.kinetra.drawnTextBoxes) {
      const x0 = Math.max(0, box.x), y0 = Math.max(0, box.y);
      const x1 = Math.min(width, box.x + box.w), y1 = Math.min(height, box.y + box.h);
      if (x1 <= x0 || y1 <= y0) continue;
      const ink = key(box.rgb);
      let inked = 0;
      const counts = new Map();
      const all = new Map();
      for (let y = y0; y < y1; y++) {
        for (let x = x0; x < x1; x++) {
          const c = key(at(x, y));
          all.set(c, (all.get(c) || 0) + 1);
          if (c !== ink) continue;
          inked++;
          // The colours the stroke touches.
          for (const [nx, ny] of [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1]]) {
            if (nx < x0 || ny < y0 || nx >= x1 || ny >= y1) continue;
            const n = key(at(nx, ny));
            if (n !== ink) counts.set(n, (counts.get(n) || 0) + 1);
          }
        }
      }
      const area = (x1 - x0) * (y1 - y0);
      // A text drawn over (no stroke left) or drawn in its background's colour
      // to erase it shows nothing to measure.
      const commonest = [...all.entries()].sort((a, b) => b[1] - a[1])[0][0];
      if (inked < 4 || commonest === ink) continue;
      const touched = [...counts.values()].reduce((a, b) => a + b, 0);
      for (const [c, n] of counts) {
        if (n < touched * 0.1) continue;  // a line or an arrow the text lies beside
        const behind = c.split(',').map(Number);
        texts.push({ where: `text at ${box.x},${box.y} ${box.w}x${box.h}`, ink: box.rgb, behind, ratio: ratio(box.rgb, behind), area });
      }
    }
  }
  texts.sort((a, b) => a.ratio - b.ratio);
  return { title: (window.kinetra.view.split('\n').find((l) => l.trim()) || '').trim(), graphics: window.kinetra.graphics,
           count: texts.length, lowest: texts.slice(0, 3) };
}

// Walks the tour; returns every screen's measurement.
async function tour(browser, url, highContrast, shots) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const screens = [];
  const shotsTaken = new Set();
  try {
    const page = await context.newPage();
    await page.addInitScript(() => window.localStorage.setItem('kinetra.predictions', 'on'));
    await page.goto(url + (highContrast ? '?contrast=high' : '?contrast=normal'));
    let wait = 1;
    await waitFor(page, wait);
    const look = async (what) => {
      const m = await page.evaluate(measure);
      screens.push({ what, ...m });
      const shot = kShots.find(([start]) => what.startsWith(start) && !shotsTaken.has(start));
      if (shots && highContrast && shot) {
        shotsTaken.add(shot[0]);
        await page.screenshot({ path: join(shots, shot[1]) });
      }
    };
    const press = async (key) => {
      await page.keyboard.press(key);
      await waitFor(page, ++wait);
    };
    const state = () => page.evaluate(() => ({ offer: window.kinetra.offer.join(' '), view: window.kinetra.view }));
    await look('the title screen');
    await press('Space');
    await look('the main menu');
    // The introduction, back to the menu.
    await press('Enter');
    for (let s = await state(); s.offer !== 'Up Down Enter'; s = await state()) {
      await look('the introduction');
      await press(s.offer.includes('PgDn') ? 'PageDown' : 'Space');
    }
    // Both chapters, every lesson: its text page, its prediction, its picture.
    for (const chapter of [1, 2]) {
      await press('ArrowDown');
      await press('Enter');
      await look(`chapter ${chapter}'s title page`);
      await press('Space');
      for (let s = await state(); s.offer !== 'Up Down Enter'; s = await state()) {
        await look(`chapter ${chapter}: ${s.view.split('\n')[0].trim()}`);
        if (s.offer.includes('PgDn')) await press('PageDown');
        else if (s.offer.includes('Enter')) await press('Enter');
        else await press('Space');
      }
    }
    await press('ArrowDown');
    await press('Enter');
    await look('the problems overview');
    await press('Space');
    await look('problem 1');
    await press('Enter');  // answer A, wrong
    await look('problem 1 answered wrongly');
    await press('ArrowRight');
    await press('ArrowRight');
    await press('Enter');  // Correct Answer: the explanation
    await look("problem 1's explanation");
    return screens;
  } finally {
    await context.close();
  }
}

function lowestOf(screens) {
  let lowest = null;
  for (const s of screens) for (const t of s.lowest) if (!lowest || t.ratio < lowest.ratio) lowest = { ...t, screen: s.what, title: s.title };
  return lowest;
}

const describe = (t) => `${t.ratio.toFixed(2)}:1, rgb(${t.ink}) on rgb(${t.behind}) at ${t.where} on ${t.screen} (${t.title})`;

export async function contrastTourRoad(browser, url, shots = '') {
  const [high, standard] = await Promise.all([tour(browser, url, true, shots), tour(browser, url, false, '')]);
  const texts = high.reduce((n, s) => n + s.count, 0);
  if (high.length < 40 || texts < 10000) fail(`contrast tour: only ${high.length} screens, ${texts} texts measured`);
  const below = [];
  for (const s of high) for (const t of s.lowest) if (t.ratio < kMinRatio) below.push(describe({ ...t, screen: s.what, title: s.title }));
  if (below.length) fail(`contrast tour: texts below ${kMinRatio}:1 in high contrast:\n  ${below.join('\n  ')}`);
  const graphicsLowest = lowestOf(high.filter((s) => s.graphics));
  return `${high.length} screens, ${texts} texts measured from the canvas in high contrast, lowest ${describe(lowestOf(high))}; ` +
    `on the graphics pages ${describe(graphicsLowest)}; the program's own colours lowest ${describe(lowestOf(standard))}`;
}
