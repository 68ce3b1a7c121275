// End-to-end test of the cmi5 package (scripts/cmi5-package.sh): its
// cmi5.xml and files, then the package's unit launched by a small stand-in
// for a cmi5 platform and its learning record store (this file's server: the
// launch URL, the token's fetch URL, LMS.LaunchData, the learner's
// preferences, the state and statement resources) in headless Chromium.
// Every statement the stand-in receives is checked by the npm package
// @learninglocker/xapi-validation and refused when it finds a fault; the test
// fails on any refused. Scripted students answer problems and predictions,
// reload the page, quit, come back in the same registration, and are
// launched in Normal, Browse and Review modes and with another mastery score;
// the statements of each session are held against cmi5's rules: initialized
// first and terminated last, the token fetched once, completed once every
// problem has a first answer, passed or failed by the scaled score against
// the mastery score, never failed after passed, durations, and nothing but
// initialized and terminated outside Normal mode.
//
//   node cmi5.mjs   (KINETRA_CMI5_PACKAGE: the zip, default build-web-wasm/kinetra-cmi5.zip)
import { spawnSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import validation from '@learninglocker/xapi-validation';
import { findChromium, launchChromium } from '../browser.mjs';

const validate = validation.default || validation;
const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../../..');
const packageZip = process.env.KINETRA_CMI5_PACKAGE || join(root, 'build-web-wasm/kinetra-cmi5.zip');
const kProblems = 16;
const kTimeoutMs = 30000;
const kCmi5 = 'https://w3id.org/xapi/cmi5/';
const kSessionId = kCmi5 + 'context/extensions/sessionid';
const kMasteryScore = kCmi5 + 'context/extensions/masteryscore';
const kCategoryCmi5 = kCmi5 + 'context/categories/cmi5';
const kCategoryMoveOn = kCmi5 + 'context/categories/moveon';
const kMistake = 'https://github.com/kinetra/kinetra/xapi/extensions/mistake';
const kVerbs = {
  initialized: 'http://adlnet.gov/expapi/verbs/initialized',
  completed: 'http://adlnet.gov/expapi/verbs/completed',
  passed: 'http://adlnet.gov/expapi/verbs/passed',
  failed: 'http://adlnet.gov/expapi/verbs/failed',
  terminated: 'http://adlnet.gov/expapi/verbs/terminated',
  answered: 'http://adlnet.gov/expapi/verbs/answered',
};
const verbName = (id) => Object.keys(kVerbs).find((name) => kVerbs[name] === id) || id;
const kCmi5Verbs = ['initialized', 'completed', 'passed', 'failed', 'terminated'];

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

// The right answer of each problem (1 = A) and the tag of each wrong answer's
// feedback, from the problems' sources.
const kRight = [];
const kTags = [];
for (let n = 1; n <= kProblems; n++) {
  const name = String.fromCharCode(64 + n);
  kRight[n] = Number(readFileSync(join(root, 'problems/content', `text2${name}.txt`), 'utf8').split('\n')[0].trim()
    .split(/\s+/)[2]);
  kTags[n] = [null, ...readFileSync(join(root, 'problems/content', `fb2${name}.txt`), 'utf8').split('\n')[0].trim()
    .split(/\s+/)];
}
const kWrong = kRight.map((k) => (k % 4) + 1);
const letter = (answer) => 'abcd'[answer - 1];

// ---- the package ---------------------------------------------------------------

// cmi5.xml at the zip's root, first, well formed; one assignable unit that
// launches index.html, moveOn Passed with the mastery score; the unit's
// scripts in the zip. Returns the unit's id and mastery score.
function checkPackage(dir) {
  const entries = run('unzip', ['-Z1', packageZip]).split('\n').filter(Boolean);
  if (entries[0] !== 'cmi5.xml') fail(`the package: the first entry is ${entries[0]}, not cmi5.xml`);
  for (const file of ['index.html', 'cmi5.js', 'xapi-cmi5.js', 'kinetra.js', 'kinetra.wasm', 'kinetra.data'])
    if (!entries.includes(file)) fail(`the package lacks ${file}`);
  run('xmllint', ['--noout', join(dir, 'cmi5.xml')]);
  const xml = readFileSync(join(dir, 'cmi5.xml'), 'utf8');
  if (!xml.includes('<courseStructure xmlns="https://w3id.org/xapi/profiles/cmi5/v1/CourseStructure.xsd">'))
    fail('cmi5.xml: not a cmi5 course structure');
  const units = [...xml.matchAll(/<au ([^>]*)>([\s\S]*?)<\/au>/g)];
  if (units.length !== 1) fail(`cmi5.xml: ${units.length} assignable units`);
  const attribute = (name) => (units[0][1].match(new RegExp(`${name}="([^"]*)"`)) || [])[1];
  const url = (units[0][2].match(/<url>([^<]*)<\/url>/) || [])[1];
  expectEqual([attribute('moveOn'), url, entries.includes(url)], ['Passed', 'index.html', true], 'cmi5.xml: moveOn, url');
  const mastery = Number(attribute('masteryScore'));
  if (!(mastery > 0 && mastery <= 1)) fail(`cmi5.xml: masteryScore ${attribute('masteryScore')}`);
  const page = readFileSync(join(dir, 'index.html'), 'utf8');
  if (page.includes('scorm.js') || !/<script src="xapi-cmi5\.js[^"]*"><\/script>\n<script src="cmi5\.js/.test(page))
    fail('index.html: the cmi5 unit is not in place of the SCORM one');
  console.log(`cmi5: package: cmi5.xml first, one unit (moveOn Passed, masteryScore ${mastery}), ` +
              `${entries.length - 1} files`);
  return { auId: attribute('id'), mastery };
}

// ---- the stand-in platform and record store ------------------------------------

const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
                 '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.png': 'image/png',
                 '.webmanifest': 'application/manifest+json' };

const lms = {
  launches: new Map(),  // fetch key -> the launch
  tokens: new Map(),    // auth token -> the launch
  stored: [],           // { statement, launch } in the order stored
  refused: [],          // { statement, warnings }
  documents: new Map(), // state and agent profile documents by key
  unauthorised: 0,
};

const agentKey = (agent) => JSON.stringify(typeof agent === 'string' ? JSON.parse(agent) : agent);
const stateKey = (q) => ['state', q.get('activityId'), agentKey(q.get('agent')), q.get('registration') || '',
                         q.get('stateId')].join(' ');
const profileKey = (q) => ['profile', agentKey(q.get('agent')), q.get('profileId')].join(' ');

function body(request) {
  return new Promise((resolve) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
  });
}

function json(response, status, value) {
  response.writeHead(status, { 'Content-Type': 'application/json', 'X-Experience-API-Version': '1.0.3' });
  response.end(value === undefined ? '' : JSON.stringify(value));
}

async function lrs(request, response, path, query) {
  const launch = lms.tokens.get((request.headers.authorization || '').replace(/^Basic /, ''));
  if (!launch) {
    lms.unauthorised++;
    return json(response, 401, { error: 'not a token of a launch' });
  }
  if (!request.headers['x-experience-api-version']) return json(response, 400, { error: 'no X-Experience-API-Version' });
  const text = await body(request);
  if (path === 'statements' && (request.method === 'POST' || request.method === 'PUT')) {
    const value = JSON.parse(text);
    const statements = Array.isArray(value) ? value : [value];
    const warnings = statements.map((statement) => validate(statement));
    if (warnings.some((w) => w.length)) {
      statements.forEach((statement, i) => lms.refused.push({ statement, warnings: warnings[i] }));
      return json(response, 400, { error: 'invalid statement' });
    }
    for (const statement of statements) lms.stored.push({ statement, launch });
    return request.method === 'PUT' ? json(response, 204) : json(response, 200, statements.map((s) => s.id));
  }
  const key = path === 'activities/state' ? stateKey(query) : path === 'agents/profile' ? profileKey(query) : null;
  if (!key) return json(response, 404, { error: 'no such resource' });
  if (request.method === 'GET') {
    if (!lms.documents.has(key)) return json(response, 404, { error: 'no document' });
    return json(response, 200, lms.documents.get(key));
  }
  if (request.method === 'PUT' || request.method === 'POST') {
    const value = JSON.parse(text);
    lms.documents.set(key, request.method === 'POST' ? { ...(lms.documents.get(key) || {}), ...value } : value);
    return json(response, 204);
  }
  if (request.method === 'DELETE') {
    lms.documents.delete(key);
    return json(response, 204);
  }
  return json(response, 405, { error: 'method' });
}

function startServer(site) {
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const path = decodeURIComponent(url.pathname);
    try {
      if (path.startsWith('/lrs/')) return await lrs(request, response, path.slice(5), url.searchParams);
      if (path.startsWith('/lms/fetch/') && request.method === 'POST') {
        const launch = lms.launches.get(path.slice(11));
        if (!launch) return json(response, 404, { 'error-code': '3', 'error-text': 'no such launch' });
        launch.fetches++;
        // The token once a launch; then the error of a fetch URL used before.
        if (launch.fetches > 1) return json(response, 200, { 'error-code': '1', 'error-text': 'already fetched' });
        return json(response, 200, { 'auth-token': launch.token });
      }
      if (path === '/lms/return.html') {
        response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
        return response.end('<!doctype html><title>Course page</title><h1>Mechanics 101</h1>');
      }
      if (path.startsWith('/au/')) {
        const file = normalize(join(site, path.slice(4)));
        if (!file.startsWith(site + sep)) return json(response, 403, {});
        const data = readFileSync(file);
        response.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
                                  'Cache-Control': 'no-cache' });
        return response.end(data);
      }
      json(response, 404, {});
    } catch (error) {
      if (!response.headersSent) json(response, error.code === 'ENOENT' ? 404 : 500, { error: String(error) });
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A launch by the platform: LMS.LaunchData and the learner's preferences
// written for it, and the URL that starts the unit.
function launch(base, unit, { student, registration, mode = 'Normal', masteryScore = unit.mastery, language = null }) {
  const actor = { objectType: 'Agent', name: student, account: { homePage: base, name: student } };
  const key = randomUUID();
  const session = randomUUID();
  const token = Buffer.from(`${student}:${randomUUID()}`).toString('base64');
  const entry = { key, session, token, fetches: 0, registration, mode, masteryScore, actor, student };
  lms.launches.set(key, entry);
  lms.tokens.set(token, entry);
  const state = new URLSearchParams({ activityId: unit.auId, agent: JSON.stringify(actor), registration,
                                      stateId: 'LMS.LaunchData' });
  lms.documents.set(stateKey(state), {
    contextTemplate: {
      contextActivities: { grouping: [{ objectType: 'Activity', id: unit.auId }] },
      extensions: { [kSessionId]: session },
    },
    launchMode: mode,
    launchMethod: 'AnyWindow',
    moveOn: 'Passed',
    ...(masteryScore === null ? {} : { masteryScore }),
    returnURL: base + 'lms/return.html',
  });
  if (language)
    lms.documents.set(profileKey(new URLSearchParams({ agent: JSON.stringify(actor), profileId: 'cmi5LearnerPreferences' })),
                      { languagePreference: language, audioPreference: 'on' });
  const query = new URLSearchParams({ endpoint: base + 'lrs/', fetch: base + 'lms/fetch/' + key,
                                      actor: JSON.stringify(actor), registration, activityId: unit.auId });
  entry.url = base + 'au/index.html?' + query;
  return entry;
}

const statementsOf = (entry) => lms.stored.filter((s) => s.launch === entry).map((s) => s.statement);

// ---- a student -------------------------------------------------------------------

async function open(browser, entry, context = null) {
  context = context || await browser.newContext({ viewport: { width: 1024, height: 800 } });
  const page = await context.newPage();
  const s = { context, page, warnings: [], errors: [], entry };
  page.on('console', (message) => {
    if (message.text().startsWith('Kinetra cmi5')) s.warnings.push(message.text());
  });
  page.on('pageerror', (error) => s.errors.push(String(error)));
  await page.addInitScript(() => {
    window.languageEvents = [];
    window.addEventListener('kinetra:platform-language', () => window.languageEvents.push(window.kinetraPlatformLanguage));
  });
  await page.goto(entry.url);
  await waitStart(s);
  return s;
}

async function waitStart(s) {
  await s.page.waitForFunction(() => window.kinetra && window.kinetra.wait === 1, null, { timeout: kTimeoutMs });
  await s.page.focus('#screen');
}

async function press(s, key) {
  const before = await s.page.evaluate(() => window.kinetra.wait);
  if (before === 0) fail(`pressing ${key} while the program is busy`);
  await s.page.keyboard.press(key);
  await s.page.waitForFunction((w) => window.kinetra.wait > w || window.kinetra.exitCode !== null, before,
                               { timeout: kTimeoutMs });
}

async function keys(s, ...names) {
  for (const name of names) await press(s, name);
}

const toProblems = (s) => keys(s, 'Space', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'Space');

// Answers the problem in view (1 = A) and waits until the statements sent
// so far are stored.
async function answer(s, choice) {
  for (let i = 1; i < choice; i++) await press(s, 'ArrowRight');
  await press(s, 'Enter');
}

// Problems from..to in a row, from the problem page of `from`: right first,
// or (those in `wrong`) wrong first, Try Again, right.
async function answerProblems(s, from, to, wrong = []) {
  for (let n = from; n <= to; n++) {
    if (wrong.includes(n)) {
      await answer(s, kWrong[n]);
      await press(s, 'Enter');  // Try Again
    }
    await answer(s, kRight[n]);
    await press(s, 'Space');
  }
}

// Waits until the record store holds `count` statements of the launch.
async function stored(entry, count) {
  const until = Date.now() + kTimeoutMs;
  while (statementsOf(entry).length < count && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
  return statementsOf(entry);
}

// 5. QUIT from the main menu with item 4 (the problems) selected: the
// session ends and the page goes to the platform's return URL.
async function quit(s) {
  await s.page.keyboard.press('ArrowDown');
  await Promise.all([s.page.waitForURL(/\/lms\/return\.html$/, { timeout: kTimeoutMs }), s.page.keyboard.press('Enter')]);
}

// The end of a page: no errors in it, and nothing on the console but what
// `allowed` expects.
async function close(s, allowed = []) {
  if (s.errors.length) fail(`${s.entry.student}: errors in the page: ${s.errors.join('; ')}`);
  const unexpected = s.warnings.filter((w) => !allowed.some((a) => w.includes(a)));
  if (unexpected.length) fail(`${s.entry.student}: on the console: ${unexpected.join('; ')}`);
  await s.context.close();
}

// ---- cmi5's rules ----------------------------------------------------------------

// The rules every session's statements keep; returns their verbs' names.
// closedPage: the session ended with the page closed, whose terminated the
// browser may not deliver (the platform then abandons the session); when it
// came, it came last, once.
function checkSession(entry, statements, what, { closedPage = false } = {}) {
  const verbs = statements.map((s) => verbName(s.verb.id));
  if (verbs[0] !== 'initialized') fail(`${what}: the first statement is ${verbs[0]}: ${verbs}`);
  if (verbs.filter((v) => v === 'initialized').length !== 1) fail(`${what}: initialized not once: ${verbs}`);
  const last = verbs.lastIndexOf('terminated');
  if (!(closedPage && last === -1) && (last !== verbs.length - 1 || verbs.indexOf('terminated') !== last))
    fail(`${what}: terminated not last once: ${verbs}`);
  if (entry.mode !== 'Normal' && verbs.length !== 2) fail(`${what}: ${entry.mode} mode: ${verbs}`);
  let stamp = '';
  for (const statement of statements) {
    const name = verbName(statement.verb.id);
    const at = `${what}: ${name}`;
    expectEqual(statement.actor, entry.actor, `${at}: actor`);
    expectEqual([statement.context.registration, statement.context.extensions?.[kSessionId]],
                [entry.registration, entry.session], `${at}: registration, session`);
    if (!(statement.context.contextActivities?.grouping || []).some((a) => a.id === statementsOf(entry)[0].object.id))
      fail(`${at}: the context template's grouping is missing`);
    if (statement.timestamp < stamp) fail(`${at}: timestamp ${statement.timestamp} before ${stamp}`);
    stamp = statement.timestamp;
    const categories = (statement.context.contextActivities?.category || []).map((c) => c.id);
    if (kCmi5Verbs.includes(name)) {
      if (!categories.includes(kCategoryCmi5)) fail(`${at}: no cmi5 category`);
      if (name !== 'initialized' && !/^P(\d+D)?T(\d+H)?(\d+M)?(\d+(\.\d+)?S)?$/.test(statement.result?.duration || ''))
        fail(`${at}: duration ${statement.result?.duration}`);
    } else if (categories.includes(kCategoryCmi5)) {
      fail(`${at}: a cmi5 category on an allowed statement`);
    }
    if (['completed', 'passed', 'failed'].includes(name)) {
      if (!categories.includes(kCategoryMoveOn)) fail(`${at}: no moveon category`);
      if (entry.mode !== 'Normal') fail(`${at} in ${entry.mode} mode`);
    }
    if (name === 'passed' || name === 'failed') {
      const scaled = statement.result.score?.scaled;
      const mastery = entry.masteryScore;
      expectEqual([statement.result.success, statement.context.extensions?.[kMasteryScore]],
                  [name === 'passed', mastery ?? undefined], `${at}: success, mastery score`);
      if (mastery !== null && (name === 'passed') !== (scaled >= mastery)) fail(`${at}: scaled ${scaled}, mastery ${mastery}`);
    }
  }
  return verbs;
}

// The rules across the sessions of a registration: completed once, passed
// once, never failed after passed.
function checkRegistration(registration) {
  const verbs = lms.stored.filter((s) => s.launch.registration === registration).map((s) => verbName(s.statement.verb.id));
  for (const once of ['completed', 'passed'])
    if (verbs.filter((v) => v === once).length > 1) fail(`registration ${registration}: ${once} twice: ${verbs}`);
  if (verbs.includes('passed') && verbs.lastIndexOf('failed') > verbs.indexOf('passed'))
    fail(`registration ${registration}: failed after passed: ${verbs}`);
}

// An answered statement: the problem's (or prediction's) activity under the
// unit's, the response, success, and a wrong answer's kind of mistake.
function answeredOf(statements) {
  return statements.filter((s) => verbName(s.verb.id) === 'answered').map((s) => {
    if (s.object.definition?.type !== 'http://adlnet.gov/expapi/activities/cmi.interaction' ||
        s.object.definition.interactionType !== 'choice')
      fail(`answered: the activity's definition ${JSON.stringify(s.object.definition)}`);
    return { id: s.object.id.replace(/^.*\/test\//, ''), response: s.result.response, success: s.result.success,
             correct: s.object.definition.correctResponsesPattern[0], mistake: s.result.extensions?.[kMistake] };
  });
}

const kPrediction12 = { id: 'predictions/question/chapter1-lesson2', response: 'a', success: false, correct: 'b',
                       mistake: undefined };

const problemAnswer = (n, choice) => ({
  id: `problems/question/problem${n}`, response: letter(choice), success: choice === kRight[n], correct: letter(kRight[n]),
  mistake: choice === kRight[n] ? undefined : kTags[n][choice],
});

// ---- the sessions --------------------------------------------------------------

// Ada's first session: the platform's language is Spanish; problems 1 to 3
// (2 wrong first), then the prediction before chapter 1's car and box (A,
// wrong); the page reloaded: the session ends there (terminated as
// the page goes), the token is not fetched again and the reloaded page says
// nothing is recorded.
async function firstSession(browser, base, unit, registration) {
  const entry = launch(base, unit, { student: 'ada', registration, language: 'es-ES,en' });
  const s = await open(browser, entry);
  const what = 'ada, first session';
  expectEqual(await s.page.evaluate(() => [window.kinetraPlatformLanguage, window.languageEvents]),
              ['es-ES', ['es-ES']], `${what}: the platform's language`);
  await toProblems(s);
  await answerProblems(s, 1, 2, [2]);
  await answer(s, kRight[3]);
  await keys(s, 'Home', 'ArrowUp', 'ArrowUp', 'Enter', 'Space', 'PageDown', 'Space');  // chapter 1, lesson 2's prediction
  await press(s, 'Enter');
  const before = await stored(entry, 5);
  expectEqual(before.map((st) => verbName(st.verb.id)), ['initialized', 'answered', 'answered', 'answered', 'answered'],
              `${what}: so far`);
  await s.page.reload();
  await waitStart(s);
  const notice = await s.page.evaluate(() => document.getElementById('notice').textContent);
  if (!notice.includes('not recorded')) fail(`${what}: after the reload the page says ${JSON.stringify(notice)}`);
  await toProblems(s);
  await answer(s, kRight[1]);
  await stored(entry, 6).then(() => new Promise((r) => setTimeout(r, 500)));
  const statements = statementsOf(entry);
  const verbs = checkSession(entry, statements, what, { closedPage: true });
  const delivered = verbs.includes('terminated');
  expectEqual(verbs, ['initialized', 'answered', 'answered', 'answered', 'answered', ...(delivered ? ['terminated'] : [])],
              `${what}: verbs`);
  expectEqual(entry.fetches, 1, `${what}: the token's fetches`);
  expectEqual(answeredOf(statements), [problemAnswer(1, kRight[1]), problemAnswer(2, kWrong[2]), problemAnswer(3, kRight[3]),
                                       kPrediction12],
              `${what}: answers`);
  await close(s, ["this launch's session is over"]);
  console.log(`cmi5: ${what}: language es-ES from the preferences, ${verbs.join(' ')}; reloaded: one fetch, ` +
              `nothing more sent, the page says so${delivered ? '' : ' (the closing page\'s terminated not delivered)'}`);
}

// Ada comes back (a new launch of the registration): problem 1 again (its
// first answer stands), 2 and 3 again, 4 to 16 for the first time (7 wrong
// first): 14 right first of 16, 0.875 against 0.75: completed and passed.
// Quit: terminated, then the platform's return URL.
async function secondSession(browser, base, unit, registration) {
  const entry = launch(base, unit, { student: 'ada', registration });
  const s = await open(browser, entry);
  const what = 'ada, second session';
  await toProblems(s);
  await answer(s, kWrong[1]);
  await keys(s, 'ArrowRight', 'Enter');  // Next Problem
  await answerProblems(s, 2, 16, [7]);
  await quit(s);
  const statements = await stored(entry, 17);
  const verbs = checkSession(entry, statements, what);
  expectEqual(verbs, ['initialized', ...Array(13).fill('answered'), 'completed', 'passed', 'terminated'], `${what}: verbs`);
  const expected = [];
  for (let n = 4; n <= kProblems; n++) expected.push(problemAnswer(n, n === 7 ? kWrong[7] : kRight[n]));
  expectEqual(answeredOf(statements), expected, `${what}: answers`);
  const passed = statements.find((st) => verbName(st.verb.id) === 'passed');
  expectEqual(passed.result.score, { scaled: 0.875, raw: 14, min: 0, max: kProblems }, `${what}: the score`);
  expectEqual(entry.fetches, 1, `${what}: the token's fetches`);
  await close(s);
  console.log(`cmi5: ${what}: 13 answers, completed, passed at 0.875 (mastery 0.75), terminated, back to the ` +
              'return URL on Quit');
}

// Ada once more, after the pass: a problem answered and Quit: initialized
// and terminated only (nothing is first any more, no second pass); then in
// Review mode the same.
async function afterPass(browser, base, unit, registration) {
  for (const mode of ['Normal', 'Review']) {
    const entry = launch(base, unit, { student: 'ada', registration, mode });
    const s = await open(browser, entry);
    await toProblems(s);
    await answer(s, kRight[1]);
    await press(s, 'Home');
    await quit(s);
    const verbs = checkSession(entry, await stored(entry, 2), `ada, ${mode} after the pass`);
    expectEqual(verbs, ['initialized', 'terminated'], `ada, ${mode} after the pass: verbs`);
    await close(s);
  }
  checkRegistration(registration);
  console.log('cmi5: ada after the pass, Normal and Review: initialized and terminated only; the registration ' +
              'completed once, passed once, never failed after');
}

// Browse mode, a first visit: answers and a prediction, none reported.
async function browseSession(browser, base, unit) {
  const entry = launch(base, unit, { student: 'bob', registration: randomUUID(), mode: 'Browse' });
  const s = await open(browser, entry);
  await toProblems(s);
  await answerProblems(s, 1, 1, [1]);
  await answer(s, kRight[2]);
  await keys(s, 'Home', 'ArrowUp', 'ArrowUp', 'Enter', 'Space', 'PageDown', 'Space', 'Enter');
  await s.page.close({ runBeforeUnload: true });
  const verbs = checkSession(entry, await stored(entry, 2), 'bob, Browse', { closedPage: true });
  expectEqual(verbs.filter((v) => v !== 'terminated'), ['initialized'], 'bob, Browse: verbs');
  await close(s);
  console.log(`cmi5: bob in Browse mode: two answers and a prediction, ${verbs.join(' ')} only (at the close)`);
}

// The platform's mastery score rules: 0.95 in LMS.LaunchData, an earlier
// session's record of first answers to problems 2 to 16 (2 wrong) and
// problem 1 right now: 15 of 16, 0.9375, which the package's own 0.75 would pass, is failed.
// In the next session nothing moves on again.
async function platformMastery(browser, base, unit) {
  const registration = randomUUID();
  const entry = launch(base, unit, { student: 'cy', registration, masteryScore: 0.95 });
  const answers = {};
  for (let n = 2; n <= kProblems; n++) answers[n] = { answer: letter(n === 2 ? kWrong[2] : kRight[n]), right: n !== 2 };
  const state = new URLSearchParams({ activityId: unit.auId, agent: JSON.stringify(entry.actor), registration,
                                      stateId: 'https://github.com/kinetra/kinetra/xapi/state/record' });
  lms.documents.set(stateKey(state), { v: 1, answers, predicted: [], completed: false, passed: false, failed: false });
  const s = await open(browser, entry);
  await toProblems(s);
  await answer(s, kRight[1]);
  await press(s, 'Home');
  await quit(s);
  const statements = await stored(entry, 5);
  const verbs = checkSession(entry, statements, 'cy, mastery 0.95');
  expectEqual(verbs, ['initialized', 'answered', 'completed', 'failed', 'terminated'], 'cy, mastery 0.95: verbs');
  expectEqual(statements[3].result.score.scaled, 0.9375, 'cy, mastery 0.95: the score');
  await close(s);
  const again = launch(base, unit, { student: 'cy', registration, masteryScore: 0.95 });
  const t = await open(browser, again);
  await toProblems(t);
  await answer(t, kRight[1]);
  await press(t, 'Home');
  await quit(t);
  expectEqual(checkSession(again, await stored(again, 2), 'cy, again'), ['initialized', 'terminated'], 'cy, again: verbs');
  await close(t);
  // The teacher lowers the mastery score to 0.9: the next launch passes the
  // finished set at once (a pass may follow a failure, never the reverse).
  const lowered = launch(base, unit, { student: 'cy', registration, masteryScore: 0.9 });
  const u = await open(browser, lowered);
  await keys(u, 'Space', 'ArrowDown', 'ArrowDown', 'ArrowDown');
  await quit(u);
  const last = await stored(lowered, 3);
  expectEqual(checkSession(lowered, last, 'cy, mastery 0.9'), ['initialized', 'passed', 'terminated'], 'cy, mastery 0.9: verbs');
  expectEqual(last[1].result.score.scaled, 0.9375, 'cy, mastery 0.9: the score');
  await close(u);
  checkRegistration(registration);
  console.log('cmi5: cy with the platform\'s mastery score 0.95: 0.9375 failed (the package\'s 0.75 would pass); ' +
              'nothing moves on in the next session; lowered to 0.9, passed on the next launch');
}

async function main() {
  const browserPath = findChromium();
  if (!browserPath) fail('no chromium on PATH');
  if (!existsSync(packageZip)) fail(`no package at ${packageZip} (run scripts/cmi5-package.sh)`);
  const scratch = mkdtempSync(join(tmpdir(), 'kinetra-cmi5-'));
  const site = join(scratch, 'au');
  mkdirSync(site);
  run('unzip', ['-q', packageZip, '-d', site]);
  const server = await startServer(site);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(browserPath);
  try {
    // The validator refuses a faulty statement (so that 0 refused means something).
    if (!validate({ actor: { mbox: 'ada@example.org' }, verb: { id: kVerbs.answered }, object: { id: base } }).length)
      fail('the validator takes an mbox without mailto:');
    const unit = checkPackage(site);
    const ada = randomUUID();
    await firstSession(browser, base, unit, ada);
    await secondSession(browser, base, unit, ada);
    await afterPass(browser, base, unit, ada);
    await browseSession(browser, base, unit);
    await platformMastery(browser, base, unit);
    if (lms.unauthorised) fail(`${lms.unauthorised} requests to the record store without a launch's token`);
    if (lms.refused.length)
      fail(`${lms.refused.length} statements refused by the validator: ${JSON.stringify(lms.refused[0]).slice(0, 600)}`);
    console.log(`cmi5: ${lms.stored.length} statements stored, 0 refused by @learninglocker/xapi-validation`);
  } finally {
    await browser.close();
    server.close();
    rmSync(scratch, { recursive: true, force: true });
  }
}

const started = Date.now();
main().then(
  () => console.log(`cmi5: end-to-end test passed in ${((Date.now() - started) / 1000).toFixed(1)} s`),
  (error) => {
    console.error(`cmi5: end-to-end test FAILED: ${error.message}`);
    process.exit(1);
  });
