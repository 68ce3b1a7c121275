// Reports a student's progress to a cmi5 platform (an LMS that launches
// assignable units and keeps their xAPI statements in a learning record
// store) when the page was launched by one: the launch parameters in the
// page's URL (endpoint, fetch, actor, registration, activityId). Outside such
// a launch it does nothing. The cmi5 side (the token fetched, LMS.LaunchData,
// the learner's preferences, the statements' shape) is the @xapi/cmi5
// library's (window.Cmi5, loaded before this script in the cmi5 package);
// this script decides what to send and sends it, in order, through fetch
// with keepalive, so that the last statements of a page being closed still
// arrive.
//
// In a Normal launch: initialized first; each problem's first answer and
// each lesson's first prediction as an "answered" statement (the problem's
// activity, the response, success, and a wrong answer's kind of mistake as a
// result extension); completed once every problem has a first answer, with
// passed or failed by the scaled score of first-try right answers over 16
// against the platform's mastery score (the package's own when the platform
// gives none), never failed after passed; terminated last. In Browse and
// Review launches only initialized and terminated. What the student has done
// is kept in the registration's state document, so a later session of the
// same registration goes on with it.
'use strict';

(function () {
  const message = window.message || ((context, english) => english);  // web/messages.js
  const kProblems = 16;
  const kDefaultMasteryScore = 75;  // percent; the package sets its own in <meta name="kinetra-mastery-score">
  const kBase = 'https://github.com/kinetra/kinetra/xapi/';
  const kMistakeExtension = kBase + 'extensions/mistake';
  const kStateId = kBase + 'state/record';
  const kInteraction = 'http://adlnet.gov/expapi/activities/cmi.interaction';
  const kRecordVersion = 1;
  // In the language of the tutorial, asked when said (the catalogue comes
  // after this script has run).
  // Translators: the classroom package's end screen, under "The tutorial has ended.", when the learning platform has saved the student's progress: two sentences, no limit of room.
  const kSessionOver = () => message('browser page/classroom package', 'Your progress is saved. To go on, close this activity and open it again from the course page.');
  // Translators: the notice over the classroom package's page when the learning platform started no session: what the student does is not recorded. No limit of room.
  const kNotRecorded = () => message('browser page/classroom package', 'Your course did not start a session for this activity, so what you do here is not recorded. ' +
                      'Close this activity and open it again from the course page.');

  function warn(message) {
    console.warn('Kinetra cmi5: ' + message);
  }

  const params = new URLSearchParams(location.search);
  if (!['endpoint', 'fetch', 'actor', 'registration', 'activityId'].every((name) => params.get(name))) return;
  const page = window.kinetra;

  function notice(text) {
    if (page) page.notice(text);
  }

  if (typeof window.Cmi5 !== 'function') {
    warn('the cmi5 library (window.Cmi5) is missing; progress is not reported');
    notice(kNotRecorded());
    return;
  }

  // ---- the session, across reloads of the page ---------------------------------

  // The token can be fetched once a launch, and a session ends with
  // terminated: the browser's session storage keeps the token and the
  // session's start for this launch (a page that was killed before it could
  // terminate goes on with them when loaded again), and whether the session
  // was terminated (then a reloaded page sends nothing more and says so).
  const kSessionKey = 'kinetra.cmi5.' + params.get('registration') + ' ' + params.get('fetch');

  function readSession() {
    try {
      const saved = JSON.parse(window.sessionStorage.getItem(kSessionKey) || 'null');
      return saved && typeof saved.authToken === 'string' ? saved : null;
    } catch (error) {
      return null;
    }
  }

  function writeSession(session) {
    try {
      window.sessionStorage.setItem(kSessionKey, JSON.stringify(session));
    } catch (error) {
      warn('cannot keep the session in this browser (' + error + '); a reload would fetch the token again');
    }
  }

  // ---- sending statements, in order ----------------------------------------------

  let cmi5 = null;
  const queue = [];  // statements not yet sent
  let pumping = false;

  function lrs(path) {
    const endpoint = params.get('endpoint');
    return new URL(path, endpoint.endsWith('/') ? endpoint : endpoint + '/').href;
  }

  function post(statements) {
    return fetch(lrs('statements'), {
      method: 'POST',
      keepalive: true,
      headers: { 'Content-Type': 'application/json', 'X-Experience-API-Version': '1.0.3',
                 Authorization: 'Basic ' + cmi5.getAuthToken() },
      body: JSON.stringify(statements.length === 1 ? statements[0] : statements),
    }).then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
    });
  }

  // One statement at a time, each after the one before was stored.
  async function pump() {
    if (pumping) return;
    pumping = true;
    while (queue.length) {
      const { statement, done } = queue[0];
      try {
        await post([statement]);
      } catch (error) {
        warn('statement ' + statement.verb.id + ' not stored: ' + error.message);
      }
      queue.shift();
      done();
    }
    pumping = false;
  }

  // The page goes away: what is left goes at once, in one request that
  // outlives the page.
  function flush() {
    const left = queue.splice(pumping ? 1 : 0);
    if (left.length) post(left.map((entry) => entry.statement)).catch((error) => warn('statements not stored: ' + error));
    for (const entry of left) entry.done();
  }

  // A change made to the next statement the library builds (it builds them
  // and hands them to sendXapiStatement at once).
  let nextChange = null;

  function send(statement, options) {
    if (options && typeof options.transform === 'function') statement = options.transform(statement);
    if (nextChange) {
      statement = nextChange(statement);
      nextChange = null;
    }
    return new Promise((resolve) => {
      queue.push({ statement, done: () => resolve({ data: [statement.id] }) });
      pump();
    });
  }

  // ---- what the student has done ---------------------------------------------------

  // answers: problem -> { answer: "a".."d", right }; predicted: lessons
  // ("1.2"); completed, passed, failed: sent in this registration.
  const record = { answers: new Map(), predicted: new Set(), completed: false, passed: false, failed: false };
  const problemShownAt = new Map();
  let mode = '';
  let masteryScore = kDefaultMasteryScore / 100;
  let running = false;  // after initialized, before terminated
  let terminated = false;
  let returnUrl = '';

  function stateParams() {
    return { agent: cmi5.launchParameters.actor, activityId: cmi5.launchParameters.activityId,
             registration: cmi5.launchParameters.registration, stateId: kStateId };
  }

  async function readRecord() {
    let saved = null;
    try {
      saved = (await cmi5.xapi.getState(stateParams())).data;
    } catch (error) {
      if (!(error.response && error.response.status === 404)) warn('cannot read the saved record: ' + error.message);
      return;
    }
    if (!saved || typeof saved !== 'object' || saved.v !== kRecordVersion) return;
    for (const [key, entry] of Object.entries(saved.answers || {})) {
      const problem = Number(key);
      if (Number.isInteger(problem) && problem >= 1 && problem <= kProblems && entry && /^[a-d]$/.test(entry.answer))
        record.answers.set(problem, { answer: entry.answer, right: !!entry.right });
    }
    for (const lesson of Array.isArray(saved.predicted) ? saved.predicted : [])
      if (typeof lesson === 'string' && /^[12]\.[1-6]$/.test(lesson)) record.predicted.add(lesson);
    record.completed = !!saved.completed;
    record.passed = !!saved.passed;
    record.failed = !!saved.failed;
  }

  let saving = Promise.resolve();

  function saveRecord() {
    const state = {
      v: kRecordVersion,
      answers: Object.fromEntries([...record.answers].sort((a, b) => a[0] - b[0])),
      predicted: [...record.predicted].sort(),
      completed: record.completed,
      passed: record.passed,
      failed: record.failed,
    };
    saving = saving.then(() => cmi5.xapi.setState({ ...stateParams(), state }))
                   .catch((error) => warn('cannot save the record: ' + error.message));
  }

  function firstRightCount() {
    let n = 0;
    for (const entry of record.answers.values()) if (entry.right) n++;
    return n;
  }

  const letter = (answer) => 'abcd'.charAt(answer - 1) || String(answer);
  const choices = ['a', 'b', 'c', 'd'].map((id) => ({ id, description: { 'en-US': id.toUpperCase() } }));

  function answered(testId, questionId, name, answer, correct, right, tag, shownAt) {
    if (tag) nextChange = (statement) => {
      statement.result.extensions = { [kMistakeExtension]: tag };
      return statement;
    };
    const definition = { type: kInteraction, interactionType: 'choice', name: { 'en-US': name },
                         correctResponsesPattern: [correct], choices };
    const period = shownAt === undefined ? undefined : { start: new Date(shownAt), end: new Date() };
    cmi5.interaction(testId, questionId, answer, definition, right, period);
  }

  // Completed once every problem has a first answer, then passed or failed
  // by the share right at the first try; once passed, never failed.
  function moveOn() {
    if (record.answers.size < kProblems) return;
    const scaled = Math.round((firstRightCount() / kProblems) * 10000) / 10000;
    if (!record.completed) {
      record.completed = true;
      cmi5.complete();
    }
    if (record.passed) return;
    if (scaled >= masteryScore) {
      record.passed = true;
      cmi5.pass({ scaled, raw: firstRightCount(), min: 0, max: kProblems });
    } else if (!record.failed) {
      record.failed = true;
      cmi5.fail({ scaled, raw: firstRightCount(), min: 0, max: kProblems });
    }
  }

  function onProgress(event) {
    if (!running || mode !== 'Normal' || !event) return;
    switch (event.kind) {
      case 'problem':
        problemShownAt.set(event.problem, Date.now());
        return;
      case 'answer': {
        const problem = event.problem;
        if (!(problem >= 1 && problem <= kProblems) || record.answers.has(problem)) return;
        const right = !!event.right;
        record.answers.set(problem, { answer: letter(event.answer), right });
        const tag = !right && typeof event.tag === 'string' && event.tag !== '' ? event.tag : '';
        answered('problems', 'problem' + problem, 'Problem ' + problem, letter(event.answer), letter(event.correct),
                 right, tag, problemShownAt.get(problem));
        moveOn();
        saveRecord();
        return;
      }
      case 'prediction': {
        if (!(event.chapter >= 1 && event.chapter <= 2 && event.lesson >= 1 && event.lesson <= 6)) return;
        const lesson = event.chapter + '.' + event.lesson;
        if (record.predicted.has(lesson)) return;
        record.predicted.add(lesson);
        answered('predictions', 'chapter' + event.chapter + '-lesson' + event.lesson,
                 'Prediction before chapter ' + event.chapter + ', lesson ' + event.lesson + "'s picture",
                 letter(event.answer), letter(event.correct), !!event.right, '', undefined);
        saveRecord();
        return;
      }
      default:
        return;
    }
  }

  // ---- start and end -------------------------------------------------------------

  function tellLanguage(value) {
    const code = String(value || '').split(/[,;\s]/)[0].trim();
    if (!/^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$/.test(code)) return;
    window.kinetraPlatformLanguage = code;
    window.dispatchEvent(new CustomEvent('kinetra:platform-language', { detail: { language: code } }));
  }

  function builtMasteryScore() {
    const meta = document.querySelector('meta[name="kinetra-mastery-score"]');
    const value = meta ? Number(meta.getAttribute('content')) : NaN;
    return (Number.isFinite(value) && value >= 0 && value <= 100 ? value : kDefaultMasteryScore) / 100;
  }

  // Terminated, last; on Quit, then back to the platform's return URL.
  function terminate(leaving) {
    if (!running) return Promise.resolve();
    running = false;
    terminated = true;
    writeSession({ ...readSession(), terminated: true });
    const sent = cmi5.terminate();
    if (leaving) flush();
    return sent;
  }

  function onEnd() {
    terminate(false).then(() => {
      if (returnUrl) location.assign(returnUrl);
    });
  }

  const events = [];  // the program's progress before the session started

  async function start() {
    masteryScore = builtMasteryScore();
    const saved = readSession();
    if (saved && saved.terminated) {
      warn('this launch\'s session is over (terminated); progress is not reported');
      notice(kNotRecorded());
      return;
    }
    cmi5 = new window.Cmi5();
    cmi5.sendXapiStatement = send;
    try {
      await cmi5.initialize(saved ? { authToken: saved.authToken, initializedDate: new Date(saved.initializedDate) }
                                  : undefined);
    } catch (error) {
      warn('the platform did not start the session (' + error.message + '); progress is not reported');
      notice(kNotRecorded());
      queue.length = 0;
      return;
    }
    writeSession({ authToken: cmi5.getAuthToken(), initializedDate: cmi5.getInitializedDate().toISOString() });
    const launch = cmi5.getLaunchData() || {};
    mode = launch.launchMode || 'Normal';
    if (typeof launch.masteryScore === 'number' && launch.masteryScore >= 0 && launch.masteryScore <= 1)
      masteryScore = launch.masteryScore;
    returnUrl = typeof launch.returnURL === 'string' ? launch.returnURL : '';
    tellLanguage((cmi5.getLearnerPreferences() || {}).languagePreference);
    if (mode === 'Normal') await readRecord();
    running = true;
    if (mode === 'Normal') {
      // A set finished in a session whose last statements were lost, or a
      // mastery score the platform has lowered since: moves on now.
      const before = [record.completed, record.passed, record.failed].join();
      moveOn();
      if ([record.completed, record.passed, record.failed].join() !== before) saveRecord();
    }
    if (page) page.endNotice = kSessionOver();
    for (const event of events.splice(0)) onProgress(event);
    if (endedEarly) onEnd();
  }

  let endedEarly = false;  // the program ended before the session started

  function listen(event) {
    try {
      if (event && event.kind === 'quit') return running ? onEnd() : (endedEarly = true);
      if (cmi5 && running) onProgress(event);
      else events.push(event);
    } catch (error) {
      warn('progress event ' + JSON.stringify(event) + ' not reported: ' + error);
    }
  }

  if (page) {
    if (!Array.isArray(page.progressListeners)) page.progressListeners = [];
    page.progressListeners.push(listen);
    if (!Array.isArray(page.endListeners)) page.endListeners = [];
    page.endListeners.push(() => (running ? onEnd() : (endedEarly = true)));
  } else {
    warn('the tutorial page is missing (web/kinetra-page.js before web/cmi5.js)');
  }
  // A page put away whole (the browser's back-forward cache) may come back:
  // only what is queued goes. Any other page hidden for good (closed,
  // reloaded, navigated away) ends the session: a reload starts no new one.
  window.addEventListener('pagehide', (event) => {
    if (running && !event.persisted) terminate(true);
    else flush();
  });
  start().catch((error) => warn('cannot start: ' + error));
})();
