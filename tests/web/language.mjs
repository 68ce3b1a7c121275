// The browser build in the student's language: the page follows ?lang=, the
// student's choice on its selector (remembered over visits), the learning
// platform's preference and the browser's languages, in that order; it
// fetches only the catalogue of the language chosen, sets the page's lang,
// and the program shows its screens in that language (the menu in Spanish,
// its last row naming the language), in English exactly as before otherwise.
//
//   node language.mjs   (KINETRA_WEB_SITE: the built site, as for e2e.mjs)
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { existsSync, readFileSync } from 'node:fs';
import { findChromium, launchChromium } from './browser.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = process.env.KINETRA_WEB_SITE ||
  join(process.env.KINETRA_WEB_BUILD_DIR || join(root, 'build-web-wasm'), 'site');

let failures = 0;
function fail(message) {
  console.error('FAIL ' + message);
  failures++;
}

// The menu's screen text once the title has been passed.
async function menuText(page) {
  await page.waitForFunction(() => window.kinetra && window.kinetra.wait >= 1, null, { timeout: 60000 });
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.kinetra.wait >= 2, null, { timeout: 30000 });
  return page.$$eval('#view-text p', (ps) => ps.map((p) => p.textContent).join('\n'));
}

async function visit(browser, { url, locale, platform, storage }) {
  const context = await browser.newContext({ locale: locale || 'en-US' });
  if (platform) await context.addInitScript((tag) => { window.kinetraPlatformLanguage = tag; }, platform);
  if (storage) await context.addInitScript((code) => localStorage.setItem('kinetra.language', code), storage);
  const page = await context.newPage();
  const fetched = [];
  page.on('request', (request) => {
    const name = new URL(request.url()).pathname.split('/').pop();
    if (name.endsWith('.mo')) fetched.push(name);
  });
  await page.goto(url);
  const text = await menuText(page);
  const lang = await page.evaluate(() => document.documentElement.lang);
  const selector = await page.$$eval('#language option', (os) => os.map((o) => [o.value, o.textContent, o.selected]));
  // The page's own texts: its tool buttons, a key bar's button, the heading.
  const tools = await page.evaluate(() => ({
    showText: document.getElementById('show-view').textContent,
    restart: document.getElementById('restart').textContent,
    keybar: document.getElementById('keybar').getAttribute('aria-label'),
    enterGoesOn: window.message('browser page/how to go on', 'Enter goes on'),
  }));
  return { context, page, text, lang, fetched, selector, tools };
}

async function main() {
  if (!findChromium()) {
    console.log('web language test SKIPPED: chromium is not installed');
    return;
  }
  const languages = JSON.parse(readFileSync(join(site, 'languages.json'), 'utf8'));
  if (!languages.some((l) => l.code === 'es')) fail('languages.json lists no Spanish: ' + JSON.stringify(languages));
  if (languages.some((l) => l.code === 'qps')) fail('the pseudo-locale is shipped');
  if (!existsSync(join(site, 'locale-es.mo'))) fail('no locale-es.mo beside the page');
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium();
  try {
    const cases = [
      { what: 'English browser', url: base, want: 'en' },
      { what: '?lang=es', url: base + '?lang=es', want: 'es' },
      { what: 'a Spanish browser (es-MX)', url: base, locale: 'es-MX', want: 'es' },
      { what: 'the platform asks es', url: base, platform: 'es', want: 'es' },
      { what: '?lang=en over a Spanish browser and platform', url: base + '?lang=en', locale: 'es-ES', platform: 'es', want: 'en' },
      { what: 'the remembered choice over the platform', url: base, platform: 'es', storage: 'en', want: 'en' },
      { what: 'a language without a catalogue', url: base + '?lang=de', want: 'en' },
    ];
    for (const c of cases) {
      const v = await visit(browser, c);
      // The page's screen text makes runs of blanks one.
      const spanish = /MENÚ\s+PRINCIPAL/.test(v.text) && v.text.includes('Idioma: español (L)');
      const english = /MAIN\s+MENU/.test(v.text) && !v.text.includes('Idioma');
      if (v.lang !== c.want) fail(`${c.what}: the page's lang is ${v.lang}, not ${c.want}`);
      if (c.want === 'es' && !spanish) fail(`${c.what}: the menu is not in Spanish:\n${v.text}`);
      if (c.want === 'en' && !english) fail(`${c.what}: the menu is not in English:\n${v.text}`);
      const wantTools = c.want === 'es'
        ? { showText: 'Mostrar texto', restart: 'Empezar de nuevo', keybar: 'Teclas de esta pantalla', enterGoesOn: 'Enter continúa' }
        : { showText: 'Show text', restart: 'Start again', keybar: 'Keys for this screen', enterGoesOn: 'Enter goes on' };
      if (JSON.stringify(v.tools) !== JSON.stringify(wantTools))
        fail(`${c.what}: the page's own texts are ${JSON.stringify(v.tools)}, not ${JSON.stringify(wantTools)}`);
      const wantFetched = c.want === 'es' ? ['locale-es.mo'] : [];
      if (JSON.stringify(v.fetched) !== JSON.stringify(wantFetched))
        fail(`${c.what}: fetched ${JSON.stringify(v.fetched)}, not ${JSON.stringify(wantFetched)}`);
      const chosen = v.selector.find((o) => o[2]);
      if (!chosen || chosen[0] !== (c.want === 'en' ? '' : c.want))
        fail(`${c.what}: the selector shows ${JSON.stringify(chosen)}`);
      await v.context.close();
    }
    // The selector: Español chosen is remembered on the next visit.
    const first = await visit(browser, { url: base });
    await Promise.all([first.page.waitForNavigation(), first.page.selectOption('#language', 'es')]);
    const again = await menuText(first.page);
    if (!/MENÚ\s+PRINCIPAL/.test(again)) fail('after choosing Español the menu is not in Spanish:\n' + again);
    const stored = await first.page.evaluate(() => localStorage.getItem('kinetra.language'));
    if (stored !== 'es') fail(`the choice is not remembered: ${stored}`);
    await first.context.close();
  } finally {
    await browser.close();
    server.close();
  }
  if (failures) {
    console.error(`web language test: ${failures} failure(s)`);
    process.exit(1);
  }
  console.log('web language test: the page follows ?lang=, the selector, the platform and the browser');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
