// End-to-end test of the SCORM 1.2 package (scripts/scorm-package.sh): the
// package's manifest and files, then the package on a small learning platform
// (platform.html: scorm-again's SCORM 1.2 run-time, the SCO in a frame) in
// headless Chromium, where scripted students answer problems, see lessons,
// quit or close the page, and come back for a second session; the run-time's
// data model is read after each session.
//
//   node scorm.mjs   (KINETRA_SCORM_PACKAGE: the zip, default build-web-wasm/kinetra-scorm12.zip;
//                     KINETRA_SCORM_SHOT: a PNG to keep of the platform after the second session)
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { findChromium, launchChromium } from '../browser.mjs';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../../..');
const packageZip = process.env.KINETRA_SCORM_PACKAGE || join(root, 'build-web-wasm/kinetra-scorm12.zip');
const shot = process.env.KINETRA_SCORM_SHOT || '';
const kProblems = 16;
const kTimeoutMs = 30000;

const cp = 'http://www.imsproject.org/xsd/imscp_rootv1p1p2';
const adlcp = 'http://www.adlnet.org/xsd/adlcp_rootv1p2';

function fail(message) {
  throw new Error(message);
}

function expectEqual(got, want, what) {
  if (JSON.stringify(got) !== JSON.stringify(want))
    fail(`${what}: ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
}


function run(command, args, options = {}) {
  const result = spawnSync(command, args, { encoding: 'utf8', ...options });
  if (result.status !== 0) fail(`${command} ${args.join(' ')}: ${result.stderr || result.status}`);
  return result.stdout;
}

// The right answer of each problem (1 = A), from the problems' sources.
function rightAnswers() {
  const answers = [];
  for (let n = 1; n <= kProblems; n++) {
    const source = join(root, 'problems/content', `text2${String.fromCharCode(64 + n)}.txt`);
    answers[n] = Number(readFileSync(source, 'utf8').split('\n')[0].trim().split(/\s+/)[2]);
  }
  return answers;
}
const kRight = rightAnswers();
const kWrong = kRight.map((k) => (k % 4) + 1);
const letter = (answer) => 'abcd'[answer - 1];

// ---- the package ---------------------------------------------------------------

// What is wrong with a package (a zip file), as a list of faults; the
// manifest is parsed by the browser's XML parser.
async function packageFaults(browserPage, zip) {
  const faults = [];
  const entries = run('unzip', ['-Z1', zip]).split('\n').filter(Boolean);
  if (entries[0] !== 'imsmanifest.xml') faults.push(`the first entry is ${entries[0]}, not imsmanifest.xml`);
  if (new Set(entries).size !== entries.length) faults.push('an entry is in the zip twice');
  for (const entry of entries) if (entry.endsWith('/')) faults.push(`a directory entry: ${entry}`);
  if (!entries.includes('imsmanifest.xml')) return [...faults, 'no imsmanifest.xml'];
  const manifest = run('unzip', ['-p', zip, 'imsmanifest.xml']);
  const read = await browserPage.evaluate(([text, cp, adlcp]) => {
    const xml = new DOMParser().parseFromString(text, 'application/xml');
    const error = xml.getElementsByTagName('parsererror')[0];
    if (error) return { error: error.textContent };
    const root = xml.documentElement;
    const one = (parent, name) => parent.getElementsByTagNameNS(cp, name)[0];
    const items = [...root.getElementsByTagNameNS(cp, 'item')];
    const resources = [...root.getElementsByTagNameNS(cp, 'resource')];
    return {
      root: root.namespaceURI + ' ' + root.localName,
      schema: one(root, 'schema') ? one(root, 'schema').textContent : null,
      schemaVersion: one(root, 'schemaversion') ? one(root, 'schemaversion').textContent : null,
      defaultOrganization: one(root, 'organizations').getAttribute('default'),
      organizations: [...root.getElementsByTagNameNS(cp, 'organization')].map((o) => o.getAttribute('identifier')),
      items: items.map((item) => ({
        ref: item.getAttribute('identifierref'),
        mastery: item.getElementsByTagNameNS(adlcp, 'masteryscore')[0]?.textContent ?? null,
      })),
      resources: resources.map((r) => ({
        id: r.getAttribute('identifier'),
        type: r.getAttribute('type'),
        scormType: r.getAttributeNS(adlcp, 'scormtype'),
        href: r.getAttribute('href'),
        files: [...r.getElementsByTagNameNS(cp, 'file')].map((f) => f.getAttribute('href')),
      })),
    };
  }, [manifest, cp, adlcp]);
  if (read.error) return [...faults, `imsmanifest.xml is not well formed: ${read.error.split('\n')[0]}`];
  if (read.root !== `${cp} manifest`) faults.push(`the root element is ${read.root}`);
  if (read.schema !== 'ADL SCORM' || read.schemaVersion !== '1.2')
    faults.push(`metadata names ${read.schema} ${read.schemaVersion}, not ADL SCORM 1.2`);
  if (!read.organizations.includes(read.defaultOrganization)) faults.push('the default organization is missing');
  if (read.items.length !== 1) faults.push(`${read.items.length} items, expected one`);
  const scos = read.resources.filter((r) => r.scormType === 'sco');
  if (scos.length !== 1) faults.push(`${scos.length} SCOs, expected one`);
  const sco = scos[0];
  if (sco) {
    if (sco.href !== 'index.html' || sco.type !== 'webcontent') faults.push(`the SCO is ${sco.type} ${sco.href}`);
    if (read.items[0] && read.items[0].ref !== sco.id) faults.push('the item does not launch the SCO');
  }
  const mastery = read.items[0] && read.items[0].mastery;
  if (!/^\d+$/.test(mastery || '') || Number(mastery) > 100) faults.push(`mastery score ${mastery}`);
  const listed = read.resources.flatMap((r) => r.files);
  const inZip = entries.filter((e) => e !== 'imsmanifest.xml');
  for (const file of inZip) if (!listed.includes(file)) faults.push(`${file} is in the zip but not in the manifest`);
  for (const file of listed) if (!inZip.includes(file)) faults.push(`${file} is in the manifest but not in the zip`);
  for (const file of ['index.html', 'scorm.js', 'kinetra.js', 'kinetra.wasm'])
    if (!inZip.includes(file)) faults.push(`the bundle lacks ${file}`);
  return faults;
}

async function checkPackage(browser, scratch) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const faults = await packageFaults(page, packageZip);
    if (faults.length) fail(`the package: ${faults.join('; ')}`);
    // The check itself sees a stray file and a broken manifest.
    const stray = join(scratch, 'stray.zip');
    copyFileSync(packageZip, stray);
    writeFileSync(join(scratch, 'notes.txt'), 'not part of the package\n');
    run('zip', ['-q', stray, 'notes.txt'], { cwd: scratch });
    const strayFaults = await packageFaults(page, stray);
    if (!strayFaults.some((f) => f.startsWith('notes.txt is in the zip but not in the manifest')))
      fail(`a stray file in the zip went unnoticed: ${strayFaults.join('; ')}`);
    const broken = join(scratch, 'broken');
    mkdirSync(broken);
    run('unzip', ['-q', packageZip, '-d', broken]);
    const text = readFileSync(join(broken, 'imsmanifest.xml'), 'utf8');
    writeFileSync(join(broken, 'imsmanifest.xml'), text.replace('</resources>', ''));
    run('zip', ['-q', '-r', join(scratch, 'broken.zip'), 'imsmanifest.xml', 'index.html'], { cwd: broken });
    const brokenFaults = await packageFaults(page, join(scratch, 'broken.zip'));
    if (!brokenFaults.some((f) => f.includes('not well formed')))
      fail(`a broken manifest went unnoticed: ${brokenFaults.join('; ')}`);
    const entries = run('unzip', ['-Z1', packageZip]).split('\n').filter(Boolean);
    console.log(`scorm: package: imsmanifest.xml and ${entries.length - 1} files, each listed (${entries.slice(1).join(' ')})`);
  } finally {
    await context.close();
  }
}

// ---- a student on the platform ---------------------------------------------------

// Opens the platform and starts a session; resolves at the title screen's wait.
async function startSession(browser, url, student, previous = null, failing = [], withoutApi = false) {
  const context = await browser.newContext({ viewport: { width: 1180, height: 700 } });
  const page = await context.newPage();
  const s = { context, page, frame: null, warnings: [], errors: [] };
  page.on('console', (message) => {
    if (message.text().startsWith('Kinetra SCORM')) s.warnings.push(message.text());
  });
  page.on('pageerror', (error) => s.errors.push(String(error)));
  await page.goto(url + 'platform.html');
  await page.evaluate(([student, previous, failing, withoutApi]) =>
    window.startSession(student, previous, failing, withoutApi), [student, previous, failing, withoutApi]);
  s.frame = page.frame({ name: 'sco' });
  await s.frame.waitForFunction(() => window.kinetra && window.kinetra.wait === 1, null, { timeout: kTimeoutMs });
  await s.frame.focus('#screen');
  return s;
}

const platform = (s) => s.page.evaluate(() => ({ ...window.platform }));
const dataModel = (s) => s.page.evaluate(() => window.dataModel());

// Presses a key at a wait and waits for the next wait (or the program's end).
async function press(s, key) {
  const before = await s.frame.evaluate(() => window.kinetra.wait);
  if (before === 0) fail(`pressing ${key} while the program is busy`);
  await s.page.keyboard.press(key);
  await s.frame.waitForFunction((w) => window.kinetra.wait > w || window.kinetra.exitCode !== null, before,
                                { timeout: kTimeoutMs });
}

async function keys(s, ...names) {
  for (const name of names) await press(s, name);
}

// From the title screen to problem 1's answers.
async function toProblems(s) {
  await keys(s, 'Space', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'Space');
}

// Chooses an answer (1 = A) and gives it; when it is the problem's first
// answer, the platform must have been committed to before the next wait.
async function answer(s, choice, first) {
  const before = (await platform(s)).commits;
  for (let i = 1; i < choice; i++) await press(s, 'ArrowRight');
  await press(s, 'Enter');
  const after = (await platform(s)).commits;
  if (first && after <= before) fail(`no commit after a first answer (${before} commits before, ${after} after)`);
}

async function quit(s) {
  await keys(s, 'ArrowDown', 'Enter');  // from the menu at item 4: 5. QUIT
  await s.frame.waitForFunction(() => window.kinetra.exitCode !== null, null, { timeout: kTimeoutMs });
}

// The student closes the activity's page without quitting.
async function leave(s) {
  await s.page.evaluate(() => window.leave());
  await s.page.waitForFunction(() => window.platform.finishes > 0, null, { timeout: kTimeoutMs });
}

async function endSession(s) {
  if (s.errors.length) fail(`errors in the page: ${s.errors.join('; ')}`);
  await s.context.close();
}

function interactions(model) {
  return Object.values(model.cmi.interactions).map((i) => ({
    id: i.id, type: i.type, response: i.student_response, correct: i.correct_responses['0']?.pattern,
    result: i.result, latency: i.latency,
  }));
}

function checkInteractions(model, expected, what) {
  const got = interactions(model);
  expectEqual(got.map(({ id, type, response, correct, result }) => ({ id, type, response, correct, result })),
              expected.map(([problem, response, result]) => ({
                id: `problem-${problem}`, type: 'choice', response: letter(response), correct: letter(kRight[problem]),
                result,
              })), `${what}: interactions`);
  for (const i of got)
    if (!/^\d{2,4}:\d\d:\d\d(\.\d{1,2})?$/.test(i.latency)) fail(`${what}: ${i.id} latency "${i.latency}"`);
}

function suspendData(model) {
  try {
    return JSON.parse(model.cmi.suspend_data);
  } catch (error) {
    fail(`cmi.suspend_data does not parse: ${JSON.stringify(model.cmi.suspend_data)}`);
  }
}

function seeded(answers, pages = []) {
  return JSON.stringify({ v: 1, pages, answers, explained: [] });
}

// ---- the sessions --------------------------------------------------------------

// First session: right first time on 1, 2 and 5; 3 wrong, tried again and
// right, its explanation; 4 wrong and its explanation through Correct Answer;
// then Home and Quit.
async function firstSession(browser, url) {
  const s = await startSession(browser, url, 'ada');
  const started = await dataModel(s);
  expectEqual(started.cmi.core.lesson_status, 'incomplete', 'on start: status');
  await toProblems(s);
  await answer(s, kRight[1], true);
  await press(s, 'Space');
  await answer(s, kRight[2], true);
  await press(s, 'Space');
  await answer(s, kWrong[3], true);
  await press(s, 'Enter');  // Try Again
  await answer(s, kRight[3], false);
  await press(s, 'Enter');  // the explanation
  await press(s, 'Space');
  await answer(s, kWrong[4], true);
  await keys(s, 'ArrowRight', 'ArrowRight', 'Enter', 'Space');  // Correct Answer, then on
  await answer(s, kRight[5], true);
  await press(s, 'Home');
  await quit(s);
  const model = await dataModel(s);
  const seen = await platform(s);
  const core = model.cmi.core;
  expectEqual([seen.initializes, seen.finishes, model.terminated], [1, 1, true], 'after Quit: initialised, finished');
  expectEqual(core.lesson_status, 'incomplete', 'after 5 of 16: status');
  expectEqual([core.score.raw, core.score.min, core.score.max], ['18.75', '0', '100'], 'after 3 right of 16: score');
  expectEqual(core.exit, 'suspend', 'after 5 of 16: exit');
  if (!/^\d{2,4}:\d\d:\d\d(\.\d{1,2})?$/.test(core.session_time) || /^0+:00:00(\.0+)?$/.test(core.session_time))
    fail(`session_time "${core.session_time}"`);
  checkInteractions(model, [[1, kRight[1], 'correct'], [2, kRight[2], 'correct'], [3, kWrong[3], 'wrong'],
                            [4, kWrong[4], 'wrong'], [5, kRight[5], 'correct']], 'first session');
  const saved = suspendData(model);
  expectEqual(saved.answers, {
    1: { answer: letter(kRight[1]), right: true, solved: true },
    2: { answer: letter(kRight[2]), right: true, solved: true },
    3: { answer: letter(kWrong[3]), right: false, solved: true },
    4: { answer: letter(kWrong[4]), right: false, solved: false },
    5: { answer: letter(kRight[5]), right: true, solved: true },
  }, 'first session: suspend_data answers');
  expectEqual(saved.explained, [3, 4], 'first session: suspend_data explanations');
  if (s.warnings.length) fail(`warnings: ${s.warnings.join('; ')}`);
  await endSession(s);
  console.log(`scorm: first session: ${core.lesson_status}, score ${core.score.raw}, ` +
              `${interactions(model).length} interactions, ${seen.commits} commits, finished on Quit`);
  return model;
}

// Second session, resumed: problem 1 answered wrongly now (the first answer
// stands), 2 to 5 again, 6 to 16 for the first time (7 wrong first), on past
// 16 to the menu; then the page is closed.
async function secondSession(browser, url, previous) {
  const s = await startSession(browser, url, 'ada', previous);
  const resumed = await dataModel(s);
  expectEqual([resumed.cmi.core.entry, resumed.cmi.core.lesson_status, resumed.cmi.core.score.raw],
              ['resume', 'incomplete', '18.75'], 'resumed: entry, status, score');
  await toProblems(s);
  await answer(s, kWrong[1], false);
  await keys(s, 'ArrowRight', 'Enter');  // Next Problem
  for (let n = 2; n <= kProblems; n++) {
    if (n === 7) {
      await answer(s, kWrong[7], true);
      await press(s, 'Enter');  // Try Again
    }
    await answer(s, kRight[n], n >= 6 && n !== 7);
    if (n === 12) {
      const midway = await dataModel(s);
      expectEqual(midway.cmi.core.lesson_status, 'incomplete', 'at 12 of 16: status');
    }
    await press(s, 'Space');
  }
  const menu = await s.frame.evaluate(() => window.kinetra.graphics);
  if (menu) fail('past problem 16 the menu did not come back');
  if (shot) await s.page.screenshot({ path: shot });
  await leave(s);
  const model = await dataModel(s);
  const core = model.cmi.core;
  expectEqual(core.lesson_status, 'passed', 'all 16 answered, 13 right first: status');
  expectEqual([core.score.raw, core.score.min, core.score.max], ['81.25', '0', '100'], 'second session: score');
  expectEqual(core.exit, '', 'the set finished: exit');
  const expected = [[1, kRight[1], 'correct'], [2, kRight[2], 'correct'], [3, kWrong[3], 'wrong'],
                    [4, kWrong[4], 'wrong'], [5, kRight[5], 'correct'], [6, kRight[6], 'correct'],
                    [7, kWrong[7], 'wrong']];
  for (let n = 8; n <= kProblems; n++) expected.push([n, kRight[n], 'correct']);
  checkInteractions(model, expected, 'second session');
  const saved = suspendData(model);
  expectEqual(Object.keys(saved.answers).length, kProblems, 'second session: answers kept');
  expectEqual(saved.answers[1], { answer: letter(kRight[1]), right: true, solved: true }, 'problem 1 kept its first answer');
  expectEqual(saved.answers[4].solved, true, 'problem 4 solved in the second session');
  expectEqual(saved.answers[7], { answer: letter(kWrong[7]), right: false, solved: true }, 'problem 7');
  expectEqual((await platform(s)).finishes, 1, 'closing the page: finished once');
  if (s.warnings.length) fail(`warnings: ${s.warnings.join('; ')}`);
  await endSession(s);
  console.log(`scorm: second session (resumed): ${core.lesson_status}, score ${core.score.raw}, ` +
              `${interactions(model).length} interactions, finished on closing the page`);
}

// Fifteen problems answered wrongly first in earlier sessions; problem 1 right
// now: 6.25, below the mastery score.
async function failedSession(browser, url) {
  const answers = {};
  for (let n = 2; n <= kProblems; n++) answers[n] = { answer: letter(kWrong[n]), right: false, solved: false };
  const s = await startSession(browser, url, 'bob', {
    suspend_data: seeded(answers), core: { lesson_status: 'incomplete', exit: 'suspend' },
  });
  await toProblems(s);
  await answer(s, kRight[1], true);
  const model = await dataModel(s);
  expectEqual([model.cmi.core.lesson_status, model.cmi.core.score.raw], ['failed', '6.25'], 'one right of 16: status, score');
  await press(s, 'Home');
  await quit(s);
  expectEqual((await dataModel(s)).cmi.core.lesson_status, 'failed', 'failed after Quit');
  await endSession(s);
  console.log('scorm: 1 right first of 16: failed, score 6.25');
}

// Every lesson but chapter 2's first seen before: its text page completes the activity.
async function completedSession(browser, url) {
  const pages = [];
  for (let c = 1; c <= 2; c++) for (let l = 1; l <= 6; l++) if (c !== 2 || l !== 1) pages.push(`${c}.${l}t`);
  const s = await startSession(browser, url, 'cy', {
    suspend_data: seeded({}, pages), core: { lesson_status: 'incomplete', exit: 'suspend' },
  });
  expectEqual((await dataModel(s)).cmi.core.lesson_status, 'incomplete', 'one lesson unseen: status');
  const before = (await platform(s)).commits;
  await keys(s, 'Space', 'ArrowDown', 'ArrowDown', 'Enter', 'Space');  // chapter 2, its first lesson's text
  const model = await dataModel(s);
  expectEqual(model.cmi.core.lesson_status, 'completed', 'every lesson seen: status');
  if ((await platform(s)).commits <= before) fail('completing was not committed');
  if (!suspendData(model).pages.includes('2.1t')) fail('suspend_data lacks the lesson just seen');
  await leave(s);
  expectEqual((await dataModel(s)).cmi.core.exit, 'suspend', 'completed, the set unfinished: exit');
  await endSession(s);
  console.log('scorm: every lesson seen: completed');
}

// The package asks the predictions before the pictures by default: a wrong
// prediction on chapter 1's car and box is an interaction of weight 0, and the
// score stays the problems' (none answered: none set).
async function predictionSession(browser, url) {
  const s = await startSession(browser, url, 'eve');
  const on = await s.frame.evaluate(() => ({ html: document.documentElement.dataset.predictions,
                                             pressed: document.getElementById('predictions').getAttribute('aria-pressed') }));
  expectEqual(on, { html: 'on', pressed: 'true' }, 'the package: predictions');
  await keys(s, 'Space', 'ArrowDown', 'Enter', 'Space', 'PageDown', 'Space');  // lesson 2's prediction page
  const view = await s.frame.evaluate(() => window.kinetra.view);
  if (!view.includes('Predict, then watch')) fail(`no prediction page: ${view}`);
  await press(s, 'Enter');  // A: the box moves off with the car (the right answer is B)
  const model = await dataModel(s);
  const entries = Object.values(model.cmi.interactions);
  expectEqual(entries.map((i) => ({ id: i.id, type: i.type, weighting: String(i.weighting), response: i.student_response,
                                    correct: i.correct_responses['0']?.pattern, result: i.result })),
              [{ id: 'prediction-1-2', type: 'choice', weighting: '0', response: 'a', correct: 'b', result: 'wrong' }],
              'a prediction: interactions');
  expectEqual(model.cmi.core.score.raw, '', 'a prediction: score');
  const picture = await s.frame.evaluate(() => window.kinetra.view);
  if (!picture.includes('Not so: The box stayed at rest')) fail(`no result line on the picture: ${picture}`);
  await leave(s);
  await endSession(s);
  console.log('scorm: a prediction is an interaction of weight 0; the score stays the problems\'');
}

// A platform that refuses interactions and scores, with a suspend_data that is
// none of the tutorial's: the tutorial goes on and says why on the console.
async function faultySession(browser, url) {
  const s = await startSession(browser, url, 'dee', { suspend_data: 'this is {not json' },
                               ['cmi.interactions', 'cmi.core.score']);
  await toProblems(s);
  await answer(s, kRight[1], true);
  await press(s, 'Space');
  const wait = await s.frame.evaluate(() => window.kinetra.wait);
  if (wait === 0) fail('the tutorial stopped after the refused values');
  const model = await dataModel(s);
  expectEqual(suspendData(model).answers, { 1: { answer: letter(kRight[1]), right: true, solved: true } },
              'after an unreadable suspend_data: a fresh record');
  expectEqual(model.cmi.core.score.raw, '', 'refused score');
  const said = s.warnings.join('\n');
  if (!said.includes('cmi.suspend_data is not a record')) fail(`no warning about suspend_data: ${said}`);
  if (!/LMSSetValue\("cmi\.interactions\.0\.id".*error 351/.test(said)) fail(`no warning about the refused interaction: ${said}`);
  if (!/LMSSetValue\("cmi\.core\.score\.raw".*error 351/.test(said)) fail(`no warning about the refused score: ${said}`);
  await leave(s);
  await endSession(s);
  console.log(`scorm: refused values and unreadable suspend_data: the tutorial went on, ${s.warnings.length} warnings`);
}

// A platform page that offers no run-time: the tutorial runs and says why
// nothing is reported.
async function noRunTime(browser, url) {
  const s = await startSession(browser, url, 'eve', null, [], true);
  await toProblems(s);
  await answer(s, kRight[1], false);
  if ((await s.frame.evaluate(() => window.kinetra.wait)) === 0) fail('the tutorial stopped without a run-time');
  if (!s.warnings.some((w) => w.includes('no SCORM 1.2 run-time')))
    fail(`no warning about the missing run-time: ${s.warnings.join('; ')}`);
  await endSession(s);
  console.log('scorm: a frame without a run-time: the tutorial went on and said so on the console');
}

// Outside a platform the package's page is the plain tutorial.
async function noPlatform(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const warnings = [];
  const errors = [];
  page.on('console', (message) => {
    if (message.text().startsWith('Kinetra SCORM')) warnings.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url + 'package/index.html');
  await page.waitForFunction(() => window.kinetra && window.kinetra.wait === 1, null, { timeout: kTimeoutMs });
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.kinetra.wait === 2, null, { timeout: kTimeoutMs });
  if (warnings.length || errors.length) fail(`without a platform: ${[...warnings, ...errors].join('; ')}`);
  await context.close();
  console.log('scorm: without a platform: the plain tutorial, nothing on the console');
}

async function main() {
  const browserPath = findChromium();
  if (!browserPath) fail('no chromium on PATH');
  if (!existsSync(packageZip)) fail(`no package at ${packageZip} (run scripts/scorm-package.sh)`);
  const scratch = mkdtempSync(join(tmpdir(), 'kinetra-scorm-'));
  const site = join(scratch, 'platform');
  mkdirSync(join(site, 'package'), { recursive: true });
  run('unzip', ['-q', packageZip, '-d', join(site, 'package')]);
  copyFileSync(join(here, 'platform.html'), join(site, 'platform.html'));
  copyFileSync(join(here, 'node_modules/scorm-again/dist/scorm12.js'), join(site, 'scorm12.js'));

  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(browserPath);
  try {
    await checkPackage(browser, scratch);
    await noPlatform(browser, url);
    const first = await firstSession(browser, url);
    await secondSession(browser, url, first.cmi);
    await failedSession(browser, url);
    await completedSession(browser, url);
    await predictionSession(browser, url);
    await faultySession(browser, url);
    await noRunTime(browser, url);
  } finally {
    await browser.close();
    server.close();
    rmSync(scratch, { recursive: true, force: true });
  }
}

const started = Date.now();
main().then(
  () => console.log(`scorm: end-to-end test passed in ${((Date.now() - started) / 1000).toFixed(1)} s`),
  (error) => {
    console.error(`scorm: end-to-end test FAILED: ${error.message}`);
    process.exit(1);
  });
