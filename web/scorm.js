// Reports a student's progress to a SCORM 1.2 learning platform (Moodle,
// Canvas, Blackboard ...) when the page runs inside one: the lessons seen,
// the first answer to each problem, the score and the status, and what a
// later session needs to go on with the same score. Outside a platform it
// does nothing. Nothing a platform answers stops the tutorial: every failure
// is written to the console and the tutorial goes on; what the student must
// know (a session the platform did not start, a session that is over) the
// page says.
//
// The tutorial decides passed or failed itself, once every problem has a
// first answer; until then the status is "incomplete". Each problem is an
// objective (passed, failed, or incomplete while it has no answer), and so is
// each kind of mistake, its count in the score. The score so far is sent
// from the first answer on unless the platform gives a mastery score: a
// platform that turns a score into passed or failed against its mastery
// score when the session ends (as most do for a launch for credit) never
// sees the score of an unfinished set.
'use strict';

(function () {
  const message = window.message || ((context, english) => english);  // web/messages.js
  const kProblems = 16;
  // The pass mark when the platform gives none: the package sets it when it is
  // built (<meta name="kinetra-mastery-score">), the plain page has 75.
  const kDefaultMasteryScore = 75;
  // The time on task and the record are committed after this much time in
  // which the student did something (a key, a touch, a step of the program),
  // checked every kActivityCheckMs; and whenever the page is hidden.
  const kActivityCommitMs = 30000;
  const kActivityCheckMs = 5000;
  const kSuspendVersion = 1;
  const kMaxApiSearch = 500;  // frames tried upward, as the standard search does

  function warn(message) {
    console.warn('Kinetra SCORM: ' + message);
  }

  // ---- finding the run-time ----------------------------------------------------

  let unreachable = false;  // a frame of another origin was in the way

  // Climbs the frames from `win` to the first that holds an API object.
  function findApiFrom(win) {
    for (let tries = 0; win && tries <= kMaxApiSearch; tries++) {
      try {
        if (win.API) return win.API;
      } catch (error) {
        unreachable = true;  // a frame of another origin: its API cannot be reached
      }
      if (!win.parent || win.parent === win) break;
      win = win.parent;
    }
    return null;
  }

  function findApi() {
    let api = findApiFrom(window);
    if (!api) {
      try {
        if (window.opener) api = findApiFrom(window.opener);
      } catch (error) {
        api = null;
      }
    }
    return api && typeof api.LMSInitialize === 'function' ? api : null;
  }

  // ---- talking to it -------------------------------------------------------------

  let api = null;
  let running = false;  // between LMSInitialize and LMSFinish
  let lastCommit = 0;    // Date.now() at the last commit
  let lastActivity = 0;  // Date.now() at the student's last key, touch or progress

  function errorCode() {
    try {
      const code = api.LMSGetLastError();
      return code === null || code === undefined ? '' : String(code);
    } catch (error) {
      return '';
    }
  }

  function describe(code) {
    try {
      return code + ' (' + api.LMSGetErrorString(code) + ')';
    } catch (error) {
      return code;
    }
  }

  // Calls a run-time function; false (with the cause on the console) when it
  // fails or throws. "true" is success; so is an answer that is not "false"
  // (some run-times return nothing) with error code 0.
  function call(name, ...args) {
    try {
      const result = api[name](...args);
      if (String(result) === 'true') return true;
      const code = errorCode();
      if (String(result) !== 'false' && (code === '0' || code === '')) return true;
      warn(name + '(' + args.map((a) => JSON.stringify(a)).join(', ') + ') failed: error ' + describe(code));
    } catch (error) {
      warn(name + ' threw: ' + error);
    }
    return false;
  }

  // A value read is judged by itself where there is one: only an empty
  // answer asks the error code (a run-time may leave an old one standing).
  function getValue(element) {
    try {
      const value = api.LMSGetValue(element);
      const text = value === null || value === undefined ? '' : String(value);
      if (text !== '') return text;
      const code = errorCode();
      if (code !== '0' && code !== '') warn('LMSGetValue("' + element + '") failed: error ' + describe(code));
      return '';
    } catch (error) {
      warn('LMSGetValue("' + element + '") threw: ' + error);
      return '';
    }
  }

  function setValue(element, value) {
    return running && call('LMSSetValue', element, String(value));
  }

  function commit() {
    if (!running) return;
    lastCommit = Date.now();
    call('LMSCommit', '');
  }

  // ---- what the student has done -------------------------------------------------

  // pages: "1.2t" the text page of chapter 1's lesson 2, "1.2p" its picture.
  // answers: problem number -> { answer: "a".."d", right, solved } for the
  // first answer given to it; solved once any answer to it was right.
  // tags: problem number -> the kind of mistake of a wrong first answer
  // ("units", "wrongComponent" ...). explained: the problems whose
  // explanation was shown. predicted: the lessons ("1.2") whose prediction
  // was made in this attempt.
  // mistakes: the kinds of mistake in the order first made.
  const record = { pages: new Set(), answers: new Map(), tags: new Map(), mistakes: [], explained: new Set(),
                   predicted: new Set() };
  let masteryScore = kDefaultMasteryScore;
  let platformMastery = false;  // the platform gives a mastery score of its own
  let interactionCount = 0;
  const sessionStart = Date.now();
  const problemShownAt = new Map();

  function lessonKey(chapter, lesson) {
    return chapter + '.' + lesson;
  }

  function firstRightCount() {
    let n = 0;
    for (const entry of record.answers.values()) if (entry.right) n++;
    return n;
  }

  function setFinished() {
    return record.answers.size >= kProblems;
  }

  // First-try right answers out of all sixteen, 0 to 100 (6.25 a problem).
  function score() {
    return Math.round((firstRightCount() * 10000) / kProblems) / 100;
  }

  // Incomplete until every problem has a first answer, then passed or failed
  // for good. Never "completed" before: a platform takes a completed attempt
  // for a closed one (Moodle opens it for review only on the next entry).
  function status() {
    if (setFinished()) return score() >= masteryScore ? 'passed' : 'failed';
    return 'incomplete';
  }

  const isTag = (tag) => typeof tag === 'string' && /^[A-Za-z0-9]{1,200}$/.test(tag);

  function suspendData() {
    const byProblem = (map) => Object.fromEntries([...map].sort((a, b) => a[0] - b[0]));
    return JSON.stringify({
      v: kSuspendVersion,
      pages: [...record.pages].sort(),
      answers: byProblem(record.answers),
      tags: byProblem(record.tags),
      mistakes: record.mistakes,
      explained: [...record.explained].sort((a, b) => a - b),
      predicted: [...record.predicted].sort(),
    });
  }

  // Takes back what an earlier session saved; a text that does not parse
  // leaves the record empty. A record of an earlier package has no tags and
  // no predictions.
  function restore(text) {
    if (!text) return;
    let saved;
    try {
      saved = JSON.parse(text);
      if (!saved || typeof saved !== 'object' || saved.v !== kSuspendVersion)
        throw new Error('not a version ' + kSuspendVersion + ' record');
    } catch (error) {
      warn('cmi.suspend_data is not a record of this tutorial (' + error.message + '); starting afresh: ' +
           JSON.stringify(text.slice(0, 80)));
      return;
    }
    const isProblem = (problem) => Number.isInteger(problem) && problem >= 1 && problem <= kProblems;
    for (const page of Array.isArray(saved.pages) ? saved.pages : [])
      if (typeof page === 'string' && /^[12]\.[1-6][tp]$/.test(page)) record.pages.add(page);
    for (const [key, entry] of Object.entries(saved.answers || {})) {
      const problem = Number(key);
      if (isProblem(problem) && entry && /^[a-d]$/.test(entry.answer))
        record.answers.set(problem, { answer: entry.answer, right: !!entry.right, solved: !!entry.solved });
    }
    for (const [key, tag] of Object.entries(saved.tags && typeof saved.tags === 'object' ? saved.tags : {})) {
      const problem = Number(key);
      const entry = record.answers.get(problem);
      if (entry && !entry.right && isTag(tag)) record.tags.set(problem, tag);
    }
    // The kinds of mistake in their order; those of tags it lacks after them.
    const tags = new Set(record.tags.values());
    for (const tag of Array.isArray(saved.mistakes) ? saved.mistakes : [])
      if (tags.has(tag) && !record.mistakes.includes(tag)) record.mistakes.push(tag);
    for (const tag of tags) if (!record.mistakes.includes(tag)) record.mistakes.push(tag);
    for (const problem of Array.isArray(saved.explained) ? saved.explained : [])
      if (isProblem(problem)) record.explained.add(problem);
    for (const lesson of Array.isArray(saved.predicted) ? saved.predicted : [])
      if (typeof lesson === 'string' && /^[12]\.[1-6]$/.test(lesson)) record.predicted.add(lesson);
  }

  // ---- the data model ------------------------------------------------------------

  function twoDigits(n) {
    return String(n).padStart(2, '0');
  }

  // HHHH:MM:SS.SS
  function timespan(ms) {
    const hundredths = Math.max(0, Math.round(ms / 10));
    const seconds = Math.floor(hundredths / 100);
    return String(Math.floor(seconds / 3600)).padStart(4, '0') + ':' +
           twoDigits(Math.floor(seconds / 60) % 60) + ':' + twoDigits(seconds % 60) + '.' +
           twoDigits(hundredths % 100);
  }

  function clockTime(date) {
    return twoDigits(date.getHours()) + ':' + twoDigits(date.getMinutes()) + ':' + twoDigits(date.getSeconds());
  }

  let reportedStatus = '';  // the platform's at the start, then the last one set

  // Sets the status when it changed. An unfinished set is "incomplete", also
  // where an earlier package or the platform's rule left it "failed" or
  // "completed"; only a pass stays (a record lost on the way must not undo
  // one, and a score so far at the pass mark can only end passed).
  function reportStatus() {
    const next = status();
    if (next === reportedStatus || reportedStatus === 'passed') return false;
    reportedStatus = next;
    setValue('cmi.core.lesson_status', next);
    setValue('cmi.core.exit', setFinished() ? '' : 'suspend');
    return true;
  }

  // The score of a finished set; of an unfinished one, the score so far,
  // only where the platform gives no mastery score of its own: one that does
  // would judge it against that score when the session ends as if it were
  // final.
  function reportScore() {
    if (!setFinished() && platformMastery) return;
    setValue('cmi.core.score.min', 0);
    setValue('cmi.core.score.max', 100);
    setValue('cmi.core.score.raw', score());
  }

  // cmi.objectives: each problem ("problem3": passed when its first answer
  // was right, failed when it was wrong, incomplete until it has one; score
  // 100 or 0) at index 0 to 15, then each kind of mistake made in a first
  // answer ("mistakeUnits": how many first answers made it, as its score out
  // of 16) in the order they were first made (record.mistakes). The indices
  // come from the record, not from reading the platform's objectives back
  // (some run-times fail to read them). Each session writes them all once,
  // then only what changed.
  const objectives = new Map();  // id -> { status, raw } as written in this session

  function setObjective(n, id, status, raw, max) {
    const written = objectives.get(id);
    const at = 'cmi.objectives.' + n + '.';
    if (!written) setValue(at + 'id', id);
    if (status !== '' && (!written || written.status !== status)) setValue(at + 'status', status);
    if (raw !== '' && (!written || written.raw !== String(raw))) {
      setValue(at + 'score.min', 0);
      setValue(at + 'score.max', max);
      setValue(at + 'score.raw', raw);
    }
    objectives.set(id, { status, raw: String(raw) });
  }

  function mistakeObjective(tag) {
    return 'mistake' + tag.charAt(0).toUpperCase() + tag.slice(1);
  }

  function reportObjectives() {
    for (let problem = 1; problem <= kProblems; problem++) {
      const entry = record.answers.get(problem);
      if (!entry) setObjective(problem - 1, 'problem' + problem, 'incomplete', '', 100);
      else setObjective(problem - 1, 'problem' + problem, entry.right ? 'passed' : 'failed', entry.right ? 100 : 0, 100);
    }
    const counts = new Map();
    for (const tag of record.tags.values()) counts.set(tag, (counts.get(tag) || 0) + 1);
    record.mistakes.forEach((tag, i) => setObjective(kProblems + i, mistakeObjective(tag), '', counts.get(tag) || 0, kProblems));
  }

  function saveRecord() {
    setValue('cmi.suspend_data', suspendData());
  }

  function reportSessionTime() {
    setValue('cmi.core.session_time', timespan(Date.now() - sessionStart));
  }

  // Writes one interaction, the next in cmi.interactions; every interaction
  // the tutorial reports is written here. `interaction`: id (letters and
  // digits), type, weighting (0 for one that does not count), response,
  // correct (the right response), result ("correct", "wrong", "neutral" ...),
  // latencyMs (or null), objectives (identifiers, or none).
  function writeInteraction(interaction) {
    const n = 'cmi.interactions.' + interactionCount++ + '.';
    setValue(n + 'id', interaction.id);
    (interaction.objectives || []).forEach((objective, i) => setValue(n + 'objectives.' + i + '.id', objective));
    setValue(n + 'type', interaction.type);
    setValue(n + 'time', clockTime(new Date()));
    setValue(n + 'weighting', interaction.weighting);
    setValue(n + 'student_response', interaction.response);
    if (interaction.correct !== undefined) setValue(n + 'correct_responses.0.pattern', interaction.correct);
    setValue(n + 'result', interaction.result);
    if (interaction.latencyMs !== null && interaction.latencyMs !== undefined)
      setValue(n + 'latency', timespan(interaction.latencyMs));
  }

  // The first answer to a problem, the one that counts in the score. A wrong
  // one names its kind of mistake (its feedback's tag, e.g. "wrongComponent")
  // as the objective the answer missed: a CMIIdentifier that platforms show
  // with the interaction, and the objective that counts that kind of mistake.
  function reportFirstAnswer(problem, answer, correct, right, latencyMs, tag) {
    writeInteraction({ id: 'problem' + problem, type: 'choice', weighting: 1, response: answer, correct,
                       result: right ? 'correct' : 'wrong', latencyMs,
                       objectives: !right && isTag(tag) ? [mistakeObjective(tag)] : [] });
  }

  // The first prediction before a lesson's picture in this attempt
  // (predictionChapter1Lesson2): an interaction of weight 0, so that it never
  // counts in the score, which is the problems' alone.
  function reportPrediction(chapter, lesson, answer, correct, right) {
    writeInteraction({ id: 'predictionChapter' + chapter + 'Lesson' + lesson, type: 'choice', weighting: 0,
                       response: answer, correct, result: right ? 'correct' : 'wrong', latencyMs: null });
  }

  function letter(answer) {
    return 'abcd'.charAt(answer - 1) || String(answer);
  }

  // ---- the program's progress events ---------------------------------------------

  // The record changed: saved and committed at once, with the time so far.
  function saveAndCommit() {
    saveRecord();
    reportSessionTime();
    commit();
  }

  function onProgress(event) {
    if (!running || !event) return;
    lastActivity = Date.now();
    switch (event.kind) {
      case 'lesson': {
        const page = lessonKey(event.chapter, event.lesson) + (event.page === 'picture' ? 'p' : 't');
        if (record.pages.has(page)) return;
        record.pages.add(page);
        saveAndCommit();
        return;
      }
      case 'problem':
        problemShownAt.set(event.problem, Date.now());
        return;
      case 'answer': {
        const problem = event.problem;
        if (!(problem >= 1 && problem <= kProblems)) return;
        const shownAt = problemShownAt.get(problem);
        const entry = record.answers.get(problem);
        if (entry) {
          if (event.right && !entry.solved) {
            entry.solved = true;
            saveAndCommit();
          }
          return;
        }
        record.answers.set(problem, { answer: letter(event.answer), right: !!event.right, solved: !!event.right });
        if (!event.right && isTag(event.tag)) {
          record.tags.set(problem, event.tag);
          if (!record.mistakes.includes(event.tag)) record.mistakes.push(event.tag);
        }
        reportFirstAnswer(problem, letter(event.answer), letter(event.correct), !!event.right,
                          shownAt === undefined ? null : Date.now() - shownAt, event.tag);
        reportObjectives();
        reportScore();
        reportStatus();
        saveAndCommit();
        return;
      }
      case 'prediction': {
        if (!(event.chapter >= 1 && event.chapter <= 2 && event.lesson >= 1 && event.lesson <= 6)) return;
        const lesson = lessonKey(event.chapter, event.lesson);
        if (record.predicted.has(lesson)) return;
        record.predicted.add(lesson);
        reportPrediction(event.chapter, event.lesson, letter(event.answer), letter(event.correct), !!event.right);
        saveAndCommit();
        return;
      }
      case 'replay':
        // A picture played again with the student's settings
        // (whatIfChapter1Lesson5): an interaction of weight 0, which never
        // counts in the score.
        if (!(event.chapter >= 1 && event.chapter <= 2 && event.lesson >= 1 && event.lesson <= 6)) return;
        writeInteraction({ id: 'whatIfChapter' + event.chapter + 'Lesson' + event.lesson, type: 'performance',
                           weighting: 0, response: String(event.settings || '').slice(0, 255),
                           result: 'neutral', latencyMs: null });
        reportSessionTime();
        commit();
        return;
      case 'explanation':
        if (record.explained.has(event.problem)) return;
        record.explained.add(event.problem);
        saveAndCommit();
        return;
      case 'quit':
        finish();
        return;
      default:
        return;
    }
  }

  // ---- time on task --------------------------------------------------------------

  // A key or a touch is activity; so is every step the program reports.
  function onActivity() {
    lastActivity = Date.now();
  }

  // Every kActivityCommitMs in which the student did something, the time so
  // far and the record are committed, so that a tab closed (where a commit
  // while the page goes away is refused) loses at most that much.
  function onHeartbeat() {
    if (running && lastActivity > lastCommit && Date.now() - lastCommit >= kActivityCommitMs) saveAndCommit();
  }

  // A hidden page may never be shown again (a tab closed, a phone's browser
  // put away): what was done is committed while a commit still goes through.
  function onVisibility() {
    if (running && document.visibilityState === 'hidden') saveAndCommit();
  }

  // ---- start and end -------------------------------------------------------------

  // Read at the end of the program, which ends the platform's session: a
  // reload would start no new one (a run-time takes one LMSInitialize a launch).
  // In the language of the tutorial, asked when said (the catalogue comes
  // after this script has run).
  // Translators: the classroom package's end screen, under "The tutorial has ended.", when the learning platform has saved the student's progress: two sentences, no limit of room.
  const kSessionOver = () => message('browser page/classroom package', 'Your progress is saved. To go on, close this activity and open it again from the course page.');
  // Translators: the notice over the classroom package's page when the learning platform started no session: what the student does is not recorded. No limit of room.
  const kNotStarted = () => message('browser page/classroom package', 'Your course did not start a session for this activity, so what you do here is not recorded. ' +
                      'Close this activity and open it again from the course page.');

  // The mastery score the package was built with, or the default.
  function builtMasteryScore() {
    const meta = document.querySelector('meta[name="kinetra-mastery-score"]');
    const value = meta ? Number(meta.getAttribute('content')) : NaN;
    return Number.isFinite(value) && value >= 0 && value <= 100 ? value : kDefaultMasteryScore;
  }

  // The student's language as the platform has it (a BCP 47 code such as
  // "es" or "pt-BR"), for the page to show the tutorial in.
  function tellLanguage(value) {
    const code = String(value || '').split(/[,;\s]/)[0].trim();
    if (!/^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$/.test(code)) return;
    window.kinetraPlatformLanguage = code;
    window.dispatchEvent(new CustomEvent('kinetra:platform-language', { detail: { language: code } }));
  }

  function start() {
    masteryScore = builtMasteryScore();
    api = findApi();
    if (!api) {
      // A page of its own is the plain tutorial; in a frame or opened by
      // another page it was most likely meant to find a platform.
      if (window.parent !== window || window.opener)
        warn('no SCORM 1.2 run-time (window.API) in the frames above this page or its opener' +
             (unreachable ? ', some of them of another origin' : '') + '; progress is not reported');
      return;
    }
    if (!call('LMSInitialize', '')) {
      warn('the platform did not start the session; progress is not reported');
      if (window.kinetra) window.kinetra.notice(kNotStarted());
      return;
    }
    running = true;
    const mastery = getValue('cmi.student_data.mastery_score');
    if (mastery !== '' && Number.isFinite(Number(mastery)) && Number(mastery) >= 0 && Number(mastery) <= 100) {
      masteryScore = Number(mastery);
      platformMastery = true;
    }
    tellLanguage(getValue('cmi.student_preference.language'));
    const count = parseInt(getValue('cmi.interactions._count'), 10);
    interactionCount = Number.isInteger(count) && count >= 0 ? count : 0;
    restore(getValue('cmi.suspend_data'));
    // An earlier version of the package sent the score of an unfinished set
    // where the platform judges it: blank it.
    if (!setFinished() && platformMastery && getValue('cmi.core.score.raw') !== '')
      setValue('cmi.core.score.raw', '');
    reportScore();
    reportObjectives();
    reportedStatus = getValue('cmi.core.lesson_status');
    if (!reportStatus()) setValue('cmi.core.exit', setFinished() ? '' : 'suspend');
    commit();
  }

  function finish() {
    if (!running) return;
    reportSessionTime();
    saveRecord();
    setValue('cmi.core.exit', setFinished() ? '' : 'suspend');
    commit();
    running = false;
    call('LMSFinish', '');
  }

  function listen(event) {
    try {
      onProgress(event);
    } catch (error) {
      warn('progress event ' + JSON.stringify(event) + ' not reported: ' + error);
    }
  }

  try {
    start();
  } catch (error) {
    warn('cannot start: ' + error);
    running = false;
  }
  const page = window.kinetra;
  if (running && page) {
    if (!Array.isArray(page.progressListeners)) page.progressListeners = [];
    page.progressListeners.push(listen);
    if (!Array.isArray(page.endListeners)) page.endListeners = [];
    page.endListeners.push(finish);
    page.endNotice = kSessionOver();
  } else if (running) {
    warn('the tutorial page is missing (web/kinetra-page.js before web/scorm.js)');
  }
  if (running) {
    for (const name of ['keydown', 'pointerdown']) window.addEventListener(name, onActivity, { capture: true });
    setInterval(onHeartbeat, kActivityCheckMs);
    document.addEventListener('visibilitychange', onVisibility);
  }
  window.addEventListener('pagehide', finish);
  window.addEventListener('beforeunload', finish);
})();
