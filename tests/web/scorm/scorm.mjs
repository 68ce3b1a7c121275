// End-to-end test of the SCORM 1.2 package (scripts/scorm-package.sh): the
// package's manifest and files (validated against the schema files it
// carries), then the package on a small learning platform (platform.html: the
// SCO in a frame, launched for credit in normal mode, the mastery score
// applied to a score given when a session ends) in headless Chromium, on
// three SCORM 1.2 run-times: scorm-again, simplify-scorm, and the strict one
// of this test (strict-runtime.js), on which any call that does not conform
// fails the test. Scripted students answer problems, see lessons, quit or
// close the page, and come back; the data model, and what the platform kept
// at the last commit, are read after each session.
//
//   node scorm.mjs   (KINETRA_SCORM_PACKAGE: the zip, default build-web-wasm/kinetra-scorm12.zip;
//                     KINETRA_SCORM_SHOT: a PNG to keep of the platform after the second session)
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import vm from 'node:vm';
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
const kRuntimes = ['scorm-again', 'simplify-scorm', 'strict'];
const kSchemas = ['imscp_rootv1p1p2.xsd', 'adlcp_rootv1p2.xsd', 'ims_xml.xsd'];
const kSessionOver = 'close this activity and open it again from the course page';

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

// The manifest in `dir` against the package's schema files there: null when
// it validates, else xmllint's complaint. The ADL schemas import the IMS one.
function schemaFault(dir) {
  const result = spawnSync('xmllint', ['--noout', '--schema', 'adlcp_rootv1p2.xsd', 'imsmanifest.xml'],
                           { cwd: dir, encoding: 'utf8' });
  if (result.error) fail(`xmllint: ${result.error.message}`);
  return result.status === 0 ? null : result.stderr.split('\n').filter((l) => l.includes('imsmanifest.xml')).join(' ');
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

// The tag of each wrong answer's feedback (kTags[problem][answer], 1 = A),
// from the first line of the feedback sources; "-" for the right answer.
function feedbackTags() {
  const tags = [];
  for (let n = 1; n <= kProblems; n++) {
    const source = join(root, 'problems/content', `fb2${String.fromCharCode(64 + n)}.txt`);
    tags[n] = [null, ...readFileSync(source, 'utf8').split('\n')[0].trim().split(/\s+/)];
  }
  return tags;
}
const kTags = feedbackTags();
const letter = (answer) => 'abcd'[answer - 1];

// ---- the package ---------------------------------------------------------------

// What is wrong with a package (a zip file), as a list of faults; the
// manifest is parsed by the browser's XML parser and validated by xmllint
// against the schema files in the zip.
async function packageFaults(browserPage, zip, scratch) {
  const faults = [];
  const entries = run('unzip', ['-Z1', zip]).split('\n').filter(Boolean);
  if (entries[0] !== 'imsmanifest.xml') faults.push(`the first entry is ${entries[0]}, not imsmanifest.xml`);
  if (new Set(entries).size !== entries.length) faults.push('an entry is in the zip twice');
  for (const entry of entries) if (entry.endsWith('/')) faults.push(`a directory entry: ${entry}`);
  if (!entries.includes('imsmanifest.xml')) return [...faults, 'no imsmanifest.xml'];
  for (const schema of kSchemas) if (!entries.includes(schema)) faults.push(`no ${schema} at the root`);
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
      schemaLocation: root.getAttributeNS('http://www.w3.org/2001/XMLSchema-instance', 'schemaLocation'),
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
  const locations = read.schemaLocation.trim().split(/\s+/);
  for (const [namespace, file] of [[cp, 'imscp_rootv1p1p2.xsd'], [adlcp, 'adlcp_rootv1p2.xsd']])
    if (locations[locations.indexOf(namespace) + 1] !== file || !locations.includes(namespace))
      faults.push(`xsi:schemaLocation does not name ${file} for ${namespace}`);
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
  // A mastery score in the manifest lets a platform judge an unfinished set.
  if (read.items[0] && read.items[0].mastery !== null) faults.push(`adlcp:masteryscore ${read.items[0].mastery} in the manifest`);
  const listed = read.resources.flatMap((r) => r.files);
  const inZip = entries.filter((e) => e !== 'imsmanifest.xml' && !kSchemas.includes(e));
  for (const file of inZip) if (!listed.includes(file)) faults.push(`${file} is in the zip but not in the manifest`);
  for (const file of listed) if (!inZip.includes(file)) faults.push(`${file} is in the manifest but not in the zip`);
  for (const file of ['index.html', 'scorm.js', 'kinetra.js', 'kinetra.wasm', 'kinetra.data'])
    if (!inZip.includes(file)) faults.push(`the bundle lacks ${file}`);
  const dir = mkdtempSync(join(scratch, 'check-'));
  run('unzip', ['-q', zip, '-d', dir]);
  if (kSchemas.every((schema) => entries.includes(schema))) {
    const invalid = schemaFault(dir);
    if (invalid) faults.push(`imsmanifest.xml does not validate: ${invalid}`);
  }
  if (entries.includes('index.html') &&
      !/<meta name="kinetra-mastery-score" content="\d+">/.test(readFileSync(join(dir, 'index.html'), 'utf8')))
    faults.push('index.html has no mastery score');
  return faults;
}

// A copy of the package with its manifest changed by `edit`.
function editedPackage(scratch, name, edit) {
  const dir = join(scratch, name);
  mkdirSync(dir);
  run('unzip', ['-q', packageZip, '-d', dir]);
  const path = join(dir, 'imsmanifest.xml');
  writeFileSync(path, edit(readFileSync(path, 'utf8')));
  const zip = join(scratch, `${name}.zip`);
  run('zip', ['-q', '-X', zip, 'imsmanifest.xml', ...run('unzip', ['-Z1', packageZip]).split('\n')
    .filter((e) => e && e !== 'imsmanifest.xml')], { cwd: dir });
  return zip;
}

async function checkPackage(browser, scratch) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const faults = await packageFaults(page, packageZip, scratch);
    if (faults.length) fail(`the package: ${faults.join('; ')}`);
    // The check itself sees a stray file, a broken manifest, one the schemas
    // refuse, and a mastery score in the manifest.
    const stray = join(scratch, 'stray.zip');
    copyFileSync(packageZip, stray);
    writeFileSync(join(scratch, 'notes.txt'), 'not part of the package\n');
    run('zip', ['-q', stray, 'notes.txt'], { cwd: scratch });
    const cases = [
      [stray, 'notes.txt is in the zip but not in the manifest'],
      [editedPackage(scratch, 'broken', (t) => t.replace('</resources>', '')), 'not well formed'],
      [editedPackage(scratch, 'invalid', (t) => t.replace('adlcp:scormtype="sco"', 'adlcp:scormtype="lesson"')),
       'does not validate'],
      [editedPackage(scratch, 'mastery', (t) => t.replace('</title>\n      </item>',
                                                           '</title>\n        <adlcp:masteryscore>75</adlcp:masteryscore>\n      </item>')),
       'adlcp:masteryscore 75'],
    ];
    for (const [zip, expected] of cases) {
      const found = await packageFaults(page, zip, scratch);
      if (!found.some((f) => f.includes(expected))) fail(`"${expected}" went unnoticed: ${found.join('; ')}`);
    }
    const entries = run('unzip', ['-Z1', packageZip]).split('\n').filter(Boolean);
    console.log(`scorm: package: imsmanifest.xml, ${kSchemas.join(' ')} and ${entries.length - 1 - kSchemas.length} ` +
                `files, each listed; the manifest validates against the schemas (xmllint)`);
  } finally {
    await context.close();
  }
}

// ---- the strict run-time itself ------------------------------------------------

// The strict run-time refuses what the standard refuses, with its error
// code; a call that conforms sets 0.
function checkStrictRuntime() {
  const sandbox = { window: {} };
  vm.runInNewContext(readFileSync(join(here, 'strict-runtime.js'), 'utf8'), sandbox);
  const api = new sandbox.window.StrictScorm12API({ values: { 'cmi.core.student_id': 'ada' } });
  const cases = [
    ['LMSGetValue', ['cmi.core.lesson_status'], 301],           // before LMSInitialize
    ['LMSInitialize', ['x'], 201],
    ['LMSInitialize', [''], 0],
    ['LMSInitialize', [''], 101],                               // one session a launch
    ['LMSGetValue', ['cmi.core.student_id'], 0],
    ['LMSGetValue', ['cmi.core.exit'], 404],                    // write-only
    ['LMSGetValue', ['cmi.core.student_id._children'], 202],
    ['LMSGetValue', ['cmi.core._count'], 203],
    ['LMSGetValue', ['cmi.core.nonsense'], 201],
    ['LMSSetValue', ['cmi.core.credit', 'credit'], 403],        // read-only
    ['LMSSetValue', ['cmi.interactions._count', '1'], 402],
    ['LMSSetValue', ['cmi.core.lesson_status', 'not attempted'], 405],
    ['LMSSetValue', ['cmi.core.score.raw', '101'], 405],
    ['LMSSetValue', ['cmi.core.score.raw', ''], 0],             // CMIBlank
    ['LMSSetValue', ['cmi.core.session_time', '1:00:00'], 405],
    ['LMSSetValue', ['cmi.core.session_time', '0000:01:02.5'], 0],
    ['LMSSetValue', ['cmi.suspend_data', 'x'.repeat(4097)], 405],
    ['LMSSetValue', ['cmi.core.score.raw', 50], 201],           // not a string
    ['LMSSetValue', ['cmi.interactions.1.id', 'problem1'], 201],  // indices in order
    ['LMSSetValue', ['cmi.interactions.0.id', 'problem-1'], 405],  // letters and digits
    ['LMSSetValue', ['cmi.interactions.0.id', 'problem1'], 0],
    ['LMSSetValue', ['cmi.interactions.0.type', 'choice'], 0],
    ['LMSSetValue', ['cmi.interactions.0.student_response', 'B'], 405],
    ['LMSSetValue', ['cmi.interactions.0.time', '24:00:00'], 405],
    ['LMSGetValue', ['cmi.interactions.0.id'], 404],
    ['LMSGetValue', ['cmi.interactions._count'], 0],
    ['LMSCommit', ['x'], 201],
    ['LMSFinish', [''], 0],
    ['LMSCommit', [''], 301],                                   // after LMSFinish
    ['LMSInitialize', [''], 101],
  ];
  const wrong = [];
  for (const [name, args, expected] of cases) {
    api[name](...args);
    const code = Number(api.LMSGetLastError());
    if (code !== expected) wrong.push(`${name}(${args.map((a) => JSON.stringify(a).slice(0, 20)).join(', ')}): ${code}, expected ${expected}`);
  }
  if (wrong.length) fail(`the strict run-time: ${wrong.join('; ')}`);
  expectEqual(api.violations.length, cases.filter((c) => c[2] !== 0).length, 'the strict run-time: violations kept');
  console.log(`scorm: the strict run-time refuses what the standard refuses (${cases.length} calls)`);
}

// ---- a student on the platform ---------------------------------------------------

// Opens the platform and starts a session; resolves at the title screen's wait.
async function startSession(browser, url, student, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1180, height: 700 } });
  if (options.clock) await context.clock.install();
  const page = await context.newPage();
  const s = { context, page, frame: null, warnings: [], errors: [], runtime: options.runtime || 'scorm-again' };
  page.on('console', (message) => {
    if (message.text().startsWith('Kinetra SCORM')) s.warnings.push(message.text());
  });
  page.on('pageerror', (error) => s.errors.push(String(error)));
  await page.goto(url + 'platform.html');
  const { clock, ...platformOptions } = options;
  await page.evaluate(([student, options]) => window.startSession(student, options), [student, platformOptions]);
  s.frame = page.frame({ name: 'sco' });
  await s.frame.waitForFunction(() => window.kinetra && window.kinetra.wait === 1, null, { timeout: kTimeoutMs });
  await s.frame.focus('#screen');
  return s;
}

const platform = (s) => s.page.evaluate(() => ({ ...window.platform }));
const dataModel = (s) => s.page.evaluate(() => window.dataModel());
const get = (model, element) => model.flat[element] ?? '';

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

// 5. QUIT from the menu at item 4; the end screen must say that the
// platform's session is over and how to go on, and offer no Start again
// (a reload would run untracked).
async function quit(s) {
  await keys(s, 'ArrowDown', 'Enter');
  await s.frame.waitForFunction(() => window.kinetra.exitCode !== null, null, { timeout: kTimeoutMs });
  const end = await s.frame.evaluate(() => ({
    text: document.getElementById('ended-detail').textContent,
    restart: !document.getElementById('restart').hidden,
    shown: !document.getElementById('ended').hidden,
  }));
  if (!end.shown || end.restart || !end.text.includes(kSessionOver))
    fail(`${s.runtime}: after Quit the end screen ${end.restart ? 'offers Start again' : 'does not say how to go on'}: ` +
         JSON.stringify(end.text));
}

// The student closes the activity's page without quitting.
async function leave(s) {
  await s.page.evaluate(() => window.leave());
  await s.page.waitForFunction(() => window.platform.finishes > 0, null, { timeout: kTimeoutMs });
}

function unexpectedWarnings(s) {
  return s.warnings;
}

// The end of a session: no page errors, no warnings, and on the strict
// run-time no call that does not conform (but those `allowed`).
async function endSession(s, allowed = []) {
  if (s.errors.length) fail(`${s.runtime}: errors in the page: ${s.errors.join('; ')}`);
  const model = await dataModel(s);
  const violations = (model.violations || []).filter((v) => !allowed.some((a) => a.call === v.call && a.error === v.error));
  if (violations.length) fail(`${s.runtime}: calls that do not conform: ${JSON.stringify(violations)}`);
  await s.context.close();
}

function interactions(model) {
  const found = [];
  for (let n = 0; model.flat[`cmi.interactions.${n}.id`] !== undefined; n++) {
    const at = (name) => get(model, `cmi.interactions.${n}.${name}`);
    found.push({ id: at('id'), type: at('type'), response: at('student_response'),
                 correct: at('correct_responses.0.pattern'), result: at('result'), latency: at('latency') });
  }
  return found;
}

function checkInteractions(model, expected, what) {
  const got = interactions(model);
  expectEqual(got.map(({ id, type, response, correct, result }) => ({ id, type, response, correct, result })),
              expected.map(([problem, response, result]) => ({
                id: `problem${problem}`, type: 'choice', response: letter(response), correct: letter(kRight[problem]),
                result,
              })), `${what}: interactions`);
  for (const i of got)
    if (!/^\d{2,4}:\d\d:\d\d(\.\d{1,2})?$/.test(i.latency)) fail(`${what}: ${i.id} latency "${i.latency}"`);
}

const mistakeObjective = (tag) => 'mistake' + tag.charAt(0).toUpperCase() + tag.slice(1);

// A first answer that is wrong names its kind of mistake as the
// interaction's objective ("mistakeUnits"); a right one names none.
function checkMistakes(model, expected, what) {
  const got = [];
  for (let n = 0; model.flat[`cmi.interactions.${n}.id`] !== undefined; n++) {
    const tags = [];
    for (let k = 0; model.flat[`cmi.interactions.${n}.objectives.${k}.id`] !== undefined; k++)
      tags.push(get(model, `cmi.interactions.${n}.objectives.${k}.id`));
    got.push(tags);
  }
  const want = expected.map(([problem, response, result]) =>
    (result === 'wrong' ? [mistakeObjective(kTags[problem][response])] : []));
  for (const tags of want) if (tags.length && !/^[A-Za-z0-9]+$/.test(tags[0])) fail(`${what}: tag ${tags[0]}`);
  expectEqual(got, want, `${what}: the interactions' objectives`);
}

// cmi.objectives as id -> "status raw/max" ("problem3": "failed 0/100",
// "mistakeUnits": " 2/16").
function objectives(model) {
  const found = {};
  for (let n = 0; model.flat[`cmi.objectives.${n}.id`] !== undefined; n++) {
    const at = (name) => get(model, `cmi.objectives.${n}.${name}`);
    if (found[at('id')] !== undefined) fail(`objective ${at('id')} twice`);
    found[at('id')] = `${at('status')} ${at('score.raw')}/${at('score.raw') === '' ? '' : at('score.max')}`;
  }
  return found;
}

// The objectives a record of first answers ([problem, response, result])
// shows: each problem passed, failed or incomplete, each kind of mistake
// made in a first answer with its count out of 16.
function expectedObjectives(expected, untagged = []) {
  const want = {};
  for (let n = 1; n <= kProblems; n++) {
    const first = expected.find(([problem]) => problem === n);
    want[`problem${n}`] = !first ? 'incomplete /' : first[2] === 'correct' ? 'passed 100/100' : 'failed 0/100';
  }
  const counts = {};
  for (const [problem, response, result] of expected)
    if (result === 'wrong' && !untagged.includes(problem)) counts[mistakeObjective(kTags[problem][response])] = (counts[mistakeObjective(kTags[problem][response])] || 0) + 1;
  for (const [id, count] of Object.entries(counts)) want[id] = ` ${count}/${kProblems}`;
  return want;
}

// untagged: problems whose wrong first answer a record of an earlier package
// keeps without its kind of mistake.
function checkObjectives(model, expected, what, untagged = []) {
  const got = objectives(model);
  const sorted = (o) => Object.fromEntries(Object.entries(o).sort());
  expectEqual(sorted(got), sorted(expectedObjectives(expected, untagged)), `${what}: objectives`);
}

function suspendData(text, what) {
  try {
    return JSON.parse(text);
  } catch (error) {
    fail(`${what}: cmi.suspend_data does not parse: ${JSON.stringify(text)}`);
  }
}

function seeded(answers, pages = []) {
  return JSON.stringify({ v: 1, pages, answers, explained: [] });
}

const wrongFirst = (from, to) => {
  const answers = {};
  for (let n = from; n <= to; n++) answers[n] = { answer: letter(kWrong[n]), right: false, solved: false };
  return answers;
};

// ---- the sessions --------------------------------------------------------------

// First session: right first time on 1, 2 and 5; 3 wrong, tried again and
// right, its explanation; 4 wrong and its explanation through Correct Answer;
// then Home and Quit. Unfinished: incomplete, and no score yet.
async function firstSession(browser, url, runtime) {
  const s = await startSession(browser, url, 'ada', { runtime });
  const what = `${runtime}, first session`;
  const opened = await dataModel(s);
  expectEqual(get(opened, 'cmi.core.lesson_status'), 'incomplete', `${what}: on start, status`);
  checkObjectives(opened, [], `${what}: on start`);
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
  expectEqual([seen.initializes, seen.finishes, model.terminated], [1, 1, true], `${what}: initialised, finished`);
  // No mastery score from the platform: the score so far, 3 right first of 16.
  expectEqual([get(model, 'cmi.core.lesson_status'), get(model, 'cmi.core.score.raw'), get(model, 'cmi.core.score.max'),
               get(model, 'cmi.core.exit')],
              ['incomplete', '18.75', '100', 'suspend'], `${what}: 5 of 16 answered, status, score so far, exit`);
  const time = get(model, 'cmi.core.session_time');
  if (!/^\d{2,4}:\d\d:\d\d(\.\d{1,2})?$/.test(time) || /^0+:00:00(\.0+)?$/.test(time)) fail(`${what}: session_time "${time}"`);
  const firstAnswers = [[1, kRight[1], 'correct'], [2, kRight[2], 'correct'], [3, kWrong[3], 'wrong'],
                        [4, kWrong[4], 'wrong'], [5, kRight[5], 'correct']];
  checkInteractions(model, firstAnswers, what);
  checkMistakes(model, firstAnswers, what);
  checkObjectives(model, firstAnswers, what);
  const saved = suspendData(get(model, 'cmi.suspend_data'), what);
  expectEqual(saved.answers, {
    1: { answer: letter(kRight[1]), right: true, solved: true },
    2: { answer: letter(kRight[2]), right: true, solved: true },
    3: { answer: letter(kWrong[3]), right: false, solved: true },
    4: { answer: letter(kWrong[4]), right: false, solved: false },
    5: { answer: letter(kRight[5]), right: true, solved: true },
  }, `${what}: suspend_data answers`);
  expectEqual(saved.explained, [3, 4], `${what}: suspend_data explanations`);
  expectEqual(seen.stored['cmi.suspend_data'], get(model, 'cmi.suspend_data'), `${what}: kept at the end`);
  if (unexpectedWarnings(s).length) fail(`${what}: warnings: ${unexpectedWarnings(s).join('; ')}`);
  await endSession(s);
  console.log(`scorm: ${what}: incomplete, score so far 18.75, ${interactions(model).length} interactions, ` +
              `${Object.keys(objectives(model)).length} objectives, ` +
              `${seen.commits} commits, finished on Quit, the end screen says how to go on`);
  return seen.stored;
}

// Second session, resumed: problem 1 answered wrongly now (the first answer
// stands), 2 to 5 again, 6 to 16 for the first time (7 wrong first), on past
// 16 to the menu; then the page is closed. 13 right first of 16: passed.
async function secondSession(browser, url, runtime, previous) {
  const s = await startSession(browser, url, 'ada', { runtime, previous });
  const what = `${runtime}, second session`;
  const resumed = await dataModel(s);
  expectEqual([get(resumed, 'cmi.core.entry'), get(resumed, 'cmi.core.lesson_status'), get(resumed, 'cmi.core.score.raw')],
              ['resume', 'incomplete', '18.75'], `${what}: entry, status, score`);
  await toProblems(s);
  await answer(s, kWrong[1], false);
  await keys(s, 'ArrowRight', 'Enter');  // Next Problem
  for (let n = 2; n <= kProblems; n++) {
    if (n === 7) {
      await answer(s, kWrong[7], true);
      await press(s, 'Enter');  // Try Again
    }
    await answer(s, kRight[n], n >= 6 && n !== 7);
    if (n === 15) {
      const midway = await dataModel(s);
      // 12 right first of 16: the score so far is the pass mark, the set is unfinished.
      expectEqual([get(midway, 'cmi.core.lesson_status'), get(midway, 'cmi.core.score.raw')], ['incomplete', '75'],
                  `${what}: at 15 of 16, status and score`);
    }
    await press(s, 'Space');
  }
  const menu = await s.frame.evaluate(() => window.kinetra.graphics);
  if (menu) fail(`${what}: past problem 16 the menu did not come back`);
  if (shot && runtime === 'scorm-again') await s.page.screenshot({ path: shot, fullPage: true });
  await leave(s);
  const model = await dataModel(s);
  expectEqual([get(model, 'cmi.core.lesson_status'), get(model, 'cmi.core.score.raw'), get(model, 'cmi.core.score.min'),
               get(model, 'cmi.core.score.max'), get(model, 'cmi.core.exit')],
              ['passed', '81.25', '0', '100', ''], `${what}: all 16 answered, 13 right first: status, score, exit`);
  const expected = [[1, kRight[1], 'correct'], [2, kRight[2], 'correct'], [3, kWrong[3], 'wrong'],
                    [4, kWrong[4], 'wrong'], [5, kRight[5], 'correct'], [6, kRight[6], 'correct'],
                    [7, kWrong[7], 'wrong']];
  for (let n = 8; n <= kProblems; n++) expected.push([n, kRight[n], 'correct']);
  checkInteractions(model, expected, what);
  checkMistakes(model, expected, what);
  checkObjectives(model, expected, what);
  const saved = suspendData(get(model, 'cmi.suspend_data'), what);
  expectEqual(Object.keys(saved.answers).length, kProblems, `${what}: answers kept`);
  expectEqual(saved.answers[1], { answer: letter(kRight[1]), right: true, solved: true }, `${what}: problem 1 kept its first answer`);
  expectEqual(saved.answers[4].solved, true, `${what}: problem 4 solved in the second session`);
  expectEqual(saved.answers[7], { answer: letter(kWrong[7]), right: false, solved: true }, `${what}: problem 7`);
  const seen = await platform(s);
  expectEqual([seen.finishes, seen.stored['cmi.core.lesson_status']], [1, 'passed'], `${what}: finished once, kept`);
  if (unexpectedWarnings(s).length) fail(`${what}: warnings: ${unexpectedWarnings(s).join('; ')}`);
  await endSession(s);
  console.log(`scorm: ${what} (resumed): passed, score 81.25, ${interactions(model).length} interactions, ` +
              'finished on closing the page');
}

// Fifteen problems answered wrongly first in earlier sessions; problem 1 right
// now: 6.25, below the mastery score the package was built with.
async function failedSession(browser, url, runtime) {
  const s = await startSession(browser, url, 'bob', {
    runtime, previous: { 'cmi.suspend_data': seeded(wrongFirst(2, 16)), 'cmi.core.lesson_status': 'incomplete',
                         'cmi.core.exit': 'suspend' },
  });
  const what = `${runtime}, failed`;
  await toProblems(s);
  await answer(s, kRight[1], true);
  const model = await dataModel(s);
  expectEqual([get(model, 'cmi.core.lesson_status'), get(model, 'cmi.core.score.raw')], ['failed', '6.25'],
              `${what}: one right of 16: status, score`);
  await press(s, 'Home');
  await quit(s);
  expectEqual(get(await dataModel(s), 'cmi.core.lesson_status'), 'failed', `${what}: after Quit`);
  await endSession(s);
  console.log(`scorm: ${what}: 1 right first of 16: failed, score 6.25`);
}

// A platform whose own settings give a mastery score (75), an attempt that an
// earlier version of the package left "completed" with the score of 2 of 16:
// one more first answer and the page closed. The status is set back to
// incomplete, the old score is blanked and no score so far is sent, so the
// platform's rule at the end has no score to judge.
async function partialForCredit(browser, url, runtime) {
  const s = await startSession(browser, url, 'cy', {
    runtime, masteryScore: 75,
    previous: { 'cmi.suspend_data': seeded({ 1: { answer: letter(kRight[1]), right: true, solved: true },
                                             2: { answer: letter(kWrong[2]), right: false, solved: false } }),
                'cmi.core.lesson_status': 'completed', 'cmi.core.score.raw': '6.25', 'cmi.core.exit': 'suspend' },
  });
  const what = `${runtime}, partial work for credit`;
  expectEqual(get(await dataModel(s), 'cmi.student_data.mastery_score'), '75', `${what}: the platform's mastery score`);
  await toProblems(s);
  await answer(s, kRight[1], false);
  await press(s, 'Space');
  await answer(s, kRight[2], false);
  await press(s, 'Space');
  await answer(s, kRight[3], true);
  await leave(s);
  const model = await dataModel(s);
  expectEqual([get(model, 'cmi.core.lesson_status'), get(model, 'cmi.core.score.raw')], ['incomplete', ''],
              `${what}: 3 of 16 answered, after the platform's rule: status, score`);
  expectEqual((await platform(s)).stored['cmi.core.lesson_status'], 'incomplete', `${what}: kept`);
  checkObjectives(model, [[1, kRight[1], 'correct'], [2, kWrong[2], 'wrong'], [3, kRight[3], 'correct']], what, [2]);
  if (unexpectedWarnings(s).length) fail(`${what}: warnings: ${unexpectedWarnings(s).join('; ')}`);
  await endSession(s);
  console.log(`scorm: ${what}: 3 of 16 answered, mastery score 75: "completed" set back to incomplete, no score, ` +
              'not failed, each problem an objective');
}

// Every lesson but the first of each chapter seen before. Chapter 2's first
// is seen: what the platform has kept has it within seconds, with no answer
// given and the page still open. Then chapter 1's: every lesson seen, and
// the status stays incomplete (the set is not finished).
async function lessonsSession(browser, url, runtime) {
  const pages = [];
  for (let c = 1; c <= 2; c++) for (let l = 2; l <= 6; l++) pages.push(`${c}.${l}t`);
  const s = await startSession(browser, url, 'dan', {
    runtime, previous: { 'cmi.suspend_data': seeded({}, pages), 'cmi.core.lesson_status': 'incomplete',
                         'cmi.core.exit': 'suspend' },
  });
  const what = `${runtime}, lessons`;
  const kept = (page) => s.page.waitForFunction((p) => (window.platform.stored?.['cmi.suspend_data'] || '').includes(p),
                                                `"${page}"`, { timeout: kTimeoutMs });
  await keys(s, 'Space', 'ArrowDown', 'ArrowDown', 'Enter', 'Space');  // chapter 2, its first lesson's text
  await kept('2.1t');
  // The package asks a prediction before the picture (answered A), then the
  // picture, back past the start to the menu, chapter 1's first text.
  await keys(s, 'Space', 'Enter', 'PageUp', 'ArrowUp', 'Enter', 'Space');
  await kept('1.1t');
  expectEqual(get(await dataModel(s), 'cmi.core.lesson_status'), 'incomplete', `${what}: every lesson seen, no answer: status`);
  await leave(s);
  expectEqual(get(await dataModel(s), 'cmi.core.exit'), 'suspend', `${what}: the set unfinished: exit`);
  await endSession(s);
  console.log(`scorm: ${what}: each lesson seen is kept by the platform within seconds, the page open; ` +
              'every lesson seen: incomplete');
}

// A run-time that leaves an old error code standing after calls that
// succeeded: the saved record is read by its value, so the session resumes
// (problem 1's first answer stands, problem 2's is kept).
async function staleErrorSession(browser, url) {
  const s = await startSession(browser, url, 'hal', {
    staleError: '301',
    previous: { 'cmi.suspend_data': seeded({ 1: { answer: letter(kRight[1]), right: true, solved: true },
                                             2: { answer: letter(kWrong[2]), right: false, solved: false } }),
                'cmi.core.lesson_status': 'incomplete', 'cmi.core.exit': 'suspend' },
  });
  await toProblems(s);
  await answer(s, kWrong[1], false);
  await leave(s);
  const model = await dataModel(s);
  const saved = suspendData(get(model, 'cmi.suspend_data'), 'stale error code');
  expectEqual([saved.answers[1], Object.keys(saved.answers)], [{ answer: letter(kRight[1]), right: true, solved: true },
                                                                ['1', '2']], 'stale error code: the record resumed');
  expectEqual(interactions(model).length, 0, 'stale error code: no first answer scored again');
  await endSession(s);
  console.log('scorm: a stale error code after a valid suspend_data: the record resumed, nothing scored again');
}

// After Quit the student reloads the frame anyway: the run-time refuses a
// second LMSInitialize, and the page says that nothing is recorded.
async function reloadAfterQuit(browser, url) {
  const s = await startSession(browser, url, 'eve', { runtime: 'strict' });
  await keys(s, 'Space', 'ArrowDown', 'ArrowDown', 'ArrowDown');
  await quit(s);
  await s.frame.evaluate(() => location.reload());
  await s.page.waitForFunction(() => {
    const frame = document.getElementById('sco').contentWindow;
    return frame.kinetra && frame.kinetra.wait === 1;
  }, null, { timeout: kTimeoutMs });
  s.frame = s.page.frame({ name: 'sco' });
  const notice = await s.frame.evaluate(() => ({ text: document.getElementById('notice').textContent,
                                                 shown: !document.getElementById('notice').hidden }));
  if (!notice.shown || !notice.text.includes('not recorded')) fail(`a session the platform did not start: ${JSON.stringify(notice)}`);
  const model = await dataModel(s);
  expectEqual(model.violations.map((v) => `${v.call} ${v.error}`), ['LMSInitialize 101'], 'reloaded after Quit: refused calls');
  await endSession(s, [{ call: 'LMSInitialize', error: 101 }]);
  console.log('scorm: strict, reloaded after Quit: LMSInitialize refused (101), the page says nothing is recorded');
}

// The package asks the predictions before the pictures by default: a wrong
// prediction on chapter 1's car and box is an interaction of weight 0 whose
// id says it is a prediction, and the score stays the problems' (none
// answered: 0 so far). Back to the lesson's text and to its picture again,
// the prediction is asked again but not written again: one a lesson an
// attempt, also in a later session.
async function predictionSession(browser, url) {
  const s = await startSession(browser, url, 'eve', { runtime: 'strict' });
  const on = await s.frame.evaluate(() => ({ html: document.documentElement.dataset.predictions,
                                             pressed: document.getElementById('predictions').getAttribute('aria-pressed') }));
  expectEqual(on, { html: 'on', pressed: 'true' }, 'the package: predictions');
  await keys(s, 'Space', 'ArrowDown', 'Enter', 'Space', 'PageDown', 'Space');  // lesson 2's prediction page
  const view = await s.frame.evaluate(() => window.kinetra.view);
  if (!view.includes('Predict, then watch')) fail(`no prediction page: ${view}`);
  await press(s, 'Enter');  // A: the box moves off with the car (the right answer is B)
  const model = await dataModel(s);
  const at = (name) => get(model, `cmi.interactions.0.${name}`);
  const written = () => ({ id: at('id'), type: at('type'), weighting: String(at('weighting')),
                           response: at('student_response'), correct: at('correct_responses.0.pattern'),
                           result: at('result'), second: model.flat['cmi.interactions.1.id'] });
  expectEqual(written(), { id: 'predictionChapter1Lesson2', type: 'choice', weighting: '0', response: 'a', correct: 'b',
                           result: 'wrong', second: undefined },
              'a prediction: interactions');
  expectEqual(get(model, 'cmi.core.score.raw'), '0', 'a prediction: score');
  const picture = await s.frame.evaluate(() => window.kinetra.view);
  if (!picture.includes('Not so: No force pushed the box forward')) fail(`no result line on the picture: ${picture}`);
  // Back a page, on to the lesson's text and its picture again: the same
  // prediction asked.
  await keys(s, 'PageUp', 'PageDown', 'Space');
  const again = await s.frame.evaluate(() => window.kinetra.view);
  if (!again.includes('Predict, then watch')) fail(`no prediction page on the revisit: ${again}`);
  await keys(s, 'ArrowRight', 'Enter');  // B, right this time
  const revisit = await dataModel(s);
  expectEqual(interactions(revisit).map((i) => i.id), ['predictionChapter1Lesson2'], 'a prediction made again: interactions');
  expectEqual(suspendData(get(revisit, 'cmi.suspend_data'), 'a prediction').predicted, ['1.2'], 'a prediction: kept');
  await leave(s);
  const stored = (await platform(s)).stored;
  await endSession(s);
  // A later session of the attempt: the prediction again is not written.
  const t = await startSession(browser, url, 'eve', { runtime: 'strict', previous: stored });
  await keys(t, 'Space', 'ArrowDown', 'Enter', 'Space', 'PageDown', 'Space', 'Enter');
  expectEqual(interactions(await dataModel(t)).map((i) => i.id), ['predictionChapter1Lesson2'],
              'a prediction in a later session: interactions');
  await leave(t);
  await endSession(t);
  console.log('scorm: a prediction is an interaction of weight 0 named predictionChapter1Lesson2, written once ' +
              'an attempt; the score stays the problems\'');
}

// An attempt that the earlier package left "failed" with a score of 18.75
// (the platform's rule applied to the score of 3 right first of 5 answered):
// resumed by this package, the unfinished record is "incomplete" again with
// its score so far; one more first answer, and it stays so.
async function oldFailedSession(browser, url, runtime) {
  const answers = { 1: { answer: letter(kRight[1]), right: true, solved: true },
                    2: { answer: letter(kRight[2]), right: true, solved: true },
                    3: { answer: letter(kWrong[3]), right: false, solved: false },
                    4: { answer: letter(kWrong[4]), right: false, solved: false },
                    5: { answer: letter(kRight[5]), right: true, solved: true } };
  const s = await startSession(browser, url, 'ivy', {
    runtime, previous: { 'cmi.suspend_data': seeded(answers), 'cmi.core.lesson_status': 'failed',
                         'cmi.core.score.raw': '18.75', 'cmi.core.exit': 'suspend' },
  });
  const what = `${runtime}, an old failed record`;
  const resumed = await dataModel(s);
  expectEqual([get(resumed, 'cmi.core.lesson_status'), get(resumed, 'cmi.core.score.raw')], ['incomplete', '18.75'],
              `${what}: on resuming, status and score`);
  await toProblems(s);
  await keys(s, 'ArrowLeft', 'ArrowLeft', 'ArrowRight', 'ArrowRight');
  await leave(s);
  const model = await dataModel(s);
  expectEqual([get(model, 'cmi.core.lesson_status'), get(model, 'cmi.core.score.raw')], ['incomplete', '18.75'],
              `${what}: after the session, status and score`);
  checkObjectives(model, [[1, kRight[1], 'correct'], [2, kRight[2], 'correct'], [3, kWrong[3], 'wrong'],
                          [4, kWrong[4], 'wrong'], [5, kRight[5], 'correct']], what, [3, 4]);
  await endSession(s);
  console.log(`scorm: ${what}: failed with 18.75 and 5 of 16 answered: set back to incomplete, score so far 18.75`);
}

// A tab closed without Quit on a platform whose commit the browser refuses
// while the page goes away (LMSCommit and LMSFinish fail with 101 from the
// moment it is closed): what the platform kept at the last commit before is
// all there is. A lesson page seen is kept at once; half a minute of
// activity commits the time on task; a minute without any does not; the
// page hidden commits once more. On the test's own clock.
async function closedTabSession(browser, url) {
  const s = await startSession(browser, url, 'jo', { runtime: 'strict', refuseAtClose: true, clock: true });
  const what = 'strict, a closed tab';
  const stored = async () => (await platform(s)).stored;
  const seconds = (time) => {
    const [h, m, sec] = time.split(':').map(Number);
    return h * 3600 + m * 60 + sec;
  };
  await keys(s, 'Space', 'ArrowDown', 'Enter', 'Space');  // chapter 1, its first lesson's text
  if (!(await stored())['cmi.suspend_data'].includes('1.1t')) fail(`${what}: the lesson page seen was not committed at once`);
  const commits = (await platform(s)).commits;
  await s.page.clock.fastForward(20000);  // reading, no key: nothing to commit
  expectEqual((await platform(s)).commits, commits, `${what}: commits after 20 s without a key`);
  await s.page.keyboard.press('Shift');  // a key, 20 s in
  await s.page.clock.fastForward(15000);  // 35 s since the last commit, with activity
  const afterActivity = await platform(s);
  if (afterActivity.commits !== commits + 1) fail(`${what}: ${afterActivity.commits - commits} commits after 35 s with a key`);
  const timed = seconds(afterActivity.stored['cmi.core.session_time']);
  if (!(timed >= 35)) fail(`${what}: session_time ${afterActivity.stored['cmi.core.session_time']} after 35 s`);
  await keys(s, 'PageDown');  // lesson 2's text: committed at once
  const afterPage = await platform(s);
  if (!afterPage.stored['cmi.suspend_data'].includes('1.2t')) fail(`${what}: lesson 2's text was not committed at once`);
  await s.page.clock.fastForward(90000);  // idle
  expectEqual((await platform(s)).commits, afterPage.commits, `${what}: commits while idle`);
  await s.frame.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const hidden = await platform(s);
  if (hidden.commits !== afterPage.commits + 1) fail(`${what}: hidden: ${hidden.commits - afterPage.commits} commits`);
  const atHide = seconds(hidden.stored['cmi.core.session_time']);
  if (!(atHide >= 125)) fail(`${what}: session_time ${hidden.stored['cmi.core.session_time']} when hidden`);
  await s.page.evaluate(() => window.leave());
  await s.page.waitForFunction(() => window.platform.refusedAtClose > 0, null, { timeout: kTimeoutMs });
  const kept = await stored();
  expectEqual([kept['cmi.core.session_time'], JSON.parse(kept['cmi.suspend_data']).pages],
              [hidden.stored['cmi.core.session_time'], ['1.1t', '1.2t']], `${what}: kept after the close`);
  const refused = s.warnings.filter((w) => / failed: error 101/.test(w));
  if (!refused.length) fail(`${what}: the refused commit at the close went unsaid`);
  await endSession(s);
  console.log(`scorm: ${what}: the lesson seen kept at once, ${timed} s committed after activity, none while idle, ` +
              `${atHide} s when hidden; the close's own commit refused (101), the time kept`);
}

// The platform serves the package's files but no folder URL: the offline
// copy installs all the same, and nothing the page or its service worker
// asks for is missing.
async function noFolderUrls(browser, url, server) {
  const s = await startSession(browser, url, 'kim', { runtime: 'strict' });
  const ready = await s.frame.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then((registration) => registration.active ? 'active' : 'no worker'),
    new Promise((resolve) => setTimeout(() => resolve('not ready after 15 s'), 15000)),
  ]));
  expectEqual(ready, 'active', 'no folder URLs: the service worker');
  const missing = server.notFound.filter((path) => path.startsWith('/package/'));
  expectEqual(missing, [], 'no folder URLs: requests answered 404');
  await leave(s);
  await endSession(s);
  console.log('scorm: a platform without folder URLs: the offline copy installed, no request answered 404');
}

// A platform that refuses interactions and scores, with a suspend_data that is
// none of the tutorial's: the tutorial goes on and says why on the console.
async function faultySession(browser, url) {
  const s = await startSession(browser, url, 'fay', {
    previous: { 'cmi.suspend_data': 'this is {not json' }, failing: ['cmi.interactions', 'cmi.core.score'],
  });
  await toProblems(s);
  await answer(s, kRight[1], true);
  await press(s, 'Space');
  const wait = await s.frame.evaluate(() => window.kinetra.wait);
  if (wait === 0) fail('the tutorial stopped after the refused values');
  const model = await dataModel(s);
  expectEqual(suspendData(get(model, 'cmi.suspend_data'), 'refused').answers,
              { 1: { answer: letter(kRight[1]), right: true, solved: true } },
              'after an unreadable suspend_data: a fresh record');
  const said = s.warnings.join('\n');
  if (!said.includes('cmi.suspend_data is not a record')) fail(`no warning about suspend_data: ${said}`);
  if (!/LMSSetValue\("cmi\.interactions\.0\.id".*error 351/.test(said)) fail(`no warning about the refused interaction: ${said}`);
  await leave(s);
  await endSession(s);
  // A finished set whose score is refused.
  const t = await startSession(browser, url, 'fay', {
    previous: { 'cmi.suspend_data': seeded(wrongFirst(2, 16)) }, failing: ['cmi.core.score'],
  });
  await toProblems(t);
  await answer(t, kRight[1], true);
  if (!/LMSSetValue\("cmi\.core\.score\.raw".*error 351/.test(t.warnings.join('\n')))
    fail(`no warning about the refused score: ${t.warnings.join('; ')}`);
  expectEqual(get(await dataModel(t), 'cmi.core.lesson_status'), 'failed', 'a refused score: the status still set');
  await leave(t);
  await endSession(t);
  console.log(`scorm: refused values and unreadable suspend_data: the tutorial went on, ${s.warnings.length + t.warnings.length} warnings`);
}

// A platform page that offers no run-time: the tutorial runs and says why
// nothing is reported.
async function noRunTime(browser, url) {
  const s = await startSession(browser, url, 'gus', { withoutApi: true });
  await toProblems(s);
  await answer(s, kRight[1], false);
  if ((await s.frame.evaluate(() => window.kinetra.wait)) === 0) fail('the tutorial stopped without a run-time');
  if (!s.warnings.some((w) => w.includes('no SCORM 1.2 run-time')))
    fail(`no warning about the missing run-time: ${s.warnings.join('; ')}`);
  if (s.errors.length) fail(`errors in the page: ${s.errors.join('; ')}`);
  await s.context.close();
  console.log('scorm: a frame without a run-time: the tutorial went on and said so on the console');
}

// Outside a platform the package's page is the plain tutorial, Start again included.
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
  for (const key of ['Space', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) {
    const before = await page.evaluate(() => window.kinetra.wait);
    await page.keyboard.press(key);
    await page.waitForFunction((w) => window.kinetra.wait > w || window.kinetra.exitCode !== null, before,
                               { timeout: kTimeoutMs });
  }
  await page.waitForFunction(() => window.kinetra.exitCode !== null, null, { timeout: kTimeoutMs });
  if (await page.evaluate(() => document.getElementById('restart').hidden)) fail('without a platform: no Start again');
  if (warnings.length || errors.length) fail(`without a platform: ${[...warnings, ...errors].join('; ')}`);
  await context.close();
  console.log('scorm: without a platform: the plain tutorial, Start again at the end, nothing on the console');
}

// What if: after the car and box's prediction, the picture played again with
// µs 0.05 between box and roof is an interaction of weight 0 too, whose id
// says what it is and whose response names the values; the score stays the
// problems'.
async function whatIfSession(browser, url) {
  const s = await startSession(browser, url, 'liv', { runtime: 'strict' });
  await keys(s, 'Space', 'ArrowDown', 'Enter', 'Space', 'PageDown', 'Space');  // lesson 2's prediction page
  await press(s, 'Enter');  // A
  await keys(s, 's', 'ArrowDown', 'ArrowDown', 'ArrowRight', 'Enter');
  await leave(s);
  const after = await dataModel(s);
  const whatIf = (name) => get(after, `cmi.interactions.1.${name}`);
  expectEqual({ id: whatIf('id'), type: whatIf('type'), weighting: String(whatIf('weighting')),
                response: whatIf('student_response'), result: whatIf('result') },
              { id: 'whatIfChapter1Lesson2', type: 'performance', weighting: '0',
                response: 'start sudden, braking sudden, µs 0.05', result: 'neutral' },
              'a replay with settings: interactions');
  expectEqual(get(after, 'cmi.core.score.raw'), '0', 'a replay with settings: score');
  await endSession(s);
  console.log('scorm: a replay with settings is an interaction of weight 0 named whatIfChapter1Lesson2; ' +
              'the score stays the problems\'');
}

async function main() {
  const browserPath = findChromium();
  if (!browserPath) fail('no chromium on PATH');
  if (!existsSync(packageZip)) fail(`no package at ${packageZip} (run scripts/scorm-package.sh)`);
  const scratch = mkdtempSync(join(tmpdir(), 'kinetra-scorm-'));
  const site = join(scratch, 'platform');
  mkdirSync(join(site, 'package'), { recursive: true });
  run('unzip', ['-q', packageZip, '-d', join(site, 'package')]);
  for (const file of ['platform.html', 'strict-runtime.js']) copyFileSync(join(here, file), join(site, file));
  copyFileSync(join(here, 'node_modules/scorm-again/dist/scorm12.js'), join(site, 'scorm12.js'));
  copyFileSync(join(here, 'node_modules/simplify-scorm/src/scormAPI.js'), join(site, 'simplify-scorm.js'));

  const server = await serve(site, 0, { folderIndex: false });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(browserPath);
  try {
    checkStrictRuntime();
    await checkPackage(browser, scratch);
    await noPlatform(browser, url);
    for (const runtime of kRuntimes) {
      const stored = await firstSession(browser, url, runtime);
      await secondSession(browser, url, runtime, stored);
      await failedSession(browser, url, runtime);
      await partialForCredit(browser, url, runtime);
      await lessonsSession(browser, url, runtime);
      await oldFailedSession(browser, url, runtime);
    }
    await closedTabSession(browser, url);
    await noFolderUrls(browser, url, server);
    await reloadAfterQuit(browser, url);
    await staleErrorSession(browser, url);
    await predictionSession(browser, url);
    await whatIfSession(browser, url);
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
