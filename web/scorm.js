// Reports a student's progress to a SCORM 1.2 learning platform (Moodle,
// Canvas, Blackboard ...) when the page runs inside one: the lessons seen,
// the first answer to each problem, the score and the status, and what a
// later session needs to go on with the same score. Outside a platform it
// does nothing. Nothing a platform answers stops the tutorial: every failure
// is written to the console and the tutorial goes on.
'use strict';

(function () {
  const kProblems = 16;
  const kChapters = 2;
  const kLessonsPerChapter = 6;
  // The pass mark when the platform gives none; the package's manifest names the same.
  const kDefaultMasteryScore = 75;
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

  function lastError() {
    try {
      const code = api.LMSGetLastError();
      return code + ' (' + api.LMSGetErrorString(code) + ')';
    } catch (error) {
      return String(error);
    }
  }

  // Calls a run-time function; false (with the cause on the console) when it
  // fails or throws.
  function call(name, ...args) {
    try {
      const result = api[name](...args);
      if (String(result) === 'true') return true;
      warn(name + '(' + args.map((a) => JSON.stringify(a)).join(', ') + ') failed: error ' + lastError());
    } catch (error) {
      warn(name + ' threw: ' + error);
    }
    return false;
  }

  function getValue(element) {
    try {
      const value = api.LMSGetValue(element);
      const code = String(api.LMSGetLastError());
      if (code !== '0' && code !== '') {
        warn('LMSGetValue("' + element + '") failed: error ' + lastError());
        return '';
      }
      return value === null || value === undefined ? '' : String(value);
    } catch (error) {
      warn('LMSGetValue("' + element + '") threw: ' + error);
      return '';
    }
  }

  function setValue(element, value) {
    return running && call('LMSSetValue', element, String(value));
  }

  function commit() {
    if (running) call('LMSCommit', '');
  }

  // ---- what the student has done -------------------------------------------------

  // pages: "1.2t" the text page of chapter 1's lesson 2, "1.2p" its picture.
  // answers: problem number -> { answer: "a".."d", right, solved } for the
  // first answer given to it; solved once any answer to it was right.
  // explained: the problems whose explanation was shown.
  const record = { pages: new Set(), answers: new Map(), explained: new Set() };
  let masteryScore = kDefaultMasteryScore;
  let interactionCount = 0;
  const sessionStart = Date.now();
  const problemShownAt = new Map();

  function lessonKey(chapter, lesson) {
    return chapter + '.' + lesson;
  }

  function allLessonsSeen() {
    for (let c = 1; c <= kChapters; c++)
      for (let l = 1; l <= kLessonsPerChapter; l++)
        if (!record.pages.has(lessonKey(c, l) + 't')) return false;
    return true;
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

  function status() {
    if (setFinished()) return score() >= masteryScore ? 'passed' : 'failed';
    return allLessonsSeen() ? 'completed' : 'incomplete';
  }

  function suspendData() {
    const answers = {};
    for (const [problem, entry] of [...record.answers].sort((a, b) => a[0] - b[0]))
      answers[problem] = entry;
    return JSON.stringify({
      v: kSuspendVersion,
      pages: [...record.pages].sort(),
      answers,
      explained: [...record.explained].sort((a, b) => a - b),
    });
  }

  // Takes back what an earlier session saved; a text that does not parse
  // leaves the record empty.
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
    for (const page of Array.isArray(saved.pages) ? saved.pages : [])
      if (typeof page === 'string' && /^[12]\.[1-6][tp]$/.test(page)) record.pages.add(page);
    for (const [key, entry] of Object.entries(saved.answers || {})) {
      const problem = Number(key);
      if (Number.isInteger(problem) && problem >= 1 && problem <= kProblems && entry &&
          /^[a-d]$/.test(entry.answer))
        record.answers.set(problem, { answer: entry.answer, right: !!entry.right, solved: !!entry.solved });
    }
    for (const problem of Array.isArray(saved.explained) ? saved.explained : [])
      if (Number.isInteger(problem) && problem >= 1 && problem <= kProblems) record.explained.add(problem);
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

  const kStatusRank = { 'not attempted': 0, browsed: 1, incomplete: 1, completed: 2, failed: 3, passed: 3 };
  let reportedStatus = '';  // the platform's at the start, then the last one set

  // Sets the status when it changed, never below what the platform had
  // already recorded (a record lost on the way must not undo a pass).
  function reportStatus() {
    const next = status();
    if (next === reportedStatus || (kStatusRank[reportedStatus] || 0) > kStatusRank[next]) return false;
    reportedStatus = next;
    setValue('cmi.core.lesson_status', next);
    setValue('cmi.core.exit', setFinished() ? '' : 'suspend');
    return true;
  }

  function reportScore() {
    setValue('cmi.core.score.min', 0);
    setValue('cmi.core.score.max', 100);
    setValue('cmi.core.score.raw', score());
  }

  function saveRecord() {
    setValue('cmi.suspend_data', suspendData());
  }

  function reportSessionTime() {
    setValue('cmi.core.session_time', timespan(Date.now() - sessionStart));
  }

  function reportInteraction(problem, answer, correct, right, latencyMs) {
    const n = 'cmi.interactions.' + interactionCount++ + '.';
    setValue(n + 'id', 'problem-' + problem);
    setValue(n + 'type', 'choice');
    setValue(n + 'time', clockTime(new Date()));
    setValue(n + 'weighting', 1);
    setValue(n + 'student_response', answer);
    setValue(n + 'correct_responses.0.pattern', correct);
    setValue(n + 'result', right ? 'correct' : 'wrong');
    if (latencyMs !== null) setValue(n + 'latency', timespan(latencyMs));
  }

  // A prediction before a lesson's picture: an interaction of weight 0, so
  // that it never counts in the score (which is the problems' alone).
  function reportPrediction(chapter, lesson, answer, correct, right) {
    const n = 'cmi.interactions.' + interactionCount++ + '.';
    setValue(n + 'id', 'prediction-' + chapter + '-' + lesson);
    setValue(n + 'type', 'choice');
    setValue(n + 'time', clockTime(new Date()));
    setValue(n + 'weighting', 0);
    setValue(n + 'student_response', answer);
    setValue(n + 'correct_responses.0.pattern', correct);
    setValue(n + 'result', right ? 'correct' : 'wrong');
  }

  function letter(answer) {
    return 'abcd'.charAt(answer - 1) || String(answer);
  }

  // ---- the program's progress events ---------------------------------------------

  function onProgress(event) {
    if (!running || !event) return;
    switch (event.kind) {
      case 'lesson': {
        const page = lessonKey(event.chapter, event.lesson) + (event.page === 'picture' ? 'p' : 't');
        if (record.pages.has(page)) return;
        record.pages.add(page);
        saveRecord();
        if (reportStatus()) commit();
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
            saveRecord();
            commit();
          }
          return;
        }
        record.answers.set(problem, { answer: letter(event.answer), right: !!event.right, solved: !!event.right });
        reportInteraction(problem, letter(event.answer), letter(event.correct), !!event.right,
                          shownAt === undefined ? null : Date.now() - shownAt);
        reportScore();
        reportStatus();
        saveRecord();
        reportSessionTime();
        commit();
        return;
      }
      case 'prediction':
        if (!(event.chapter >= 1 && event.chapter <= 2 && event.lesson >= 1 && event.lesson <= 6)) return;
        reportPrediction(event.chapter, event.lesson, letter(event.answer), letter(event.correct), !!event.right);
        commit();
        return;
      case 'explanation':
        if (record.explained.has(event.problem)) return;
        record.explained.add(event.problem);
        saveRecord();
        return;
      case 'quit':
        finish();
        return;
      default:
        return;
    }
  }

  // ---- start and end -------------------------------------------------------------

  function start() {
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
      return;
    }
    running = true;
    const mastery = parseFloat(getValue('cmi.student_data.mastery_score'));
    if (Number.isFinite(mastery) && mastery >= 0 && mastery <= 100) masteryScore = mastery;
    const count = parseInt(getValue('cmi.interactions._count'), 10);
    interactionCount = Number.isInteger(count) && count >= 0 ? count : 0;
    restore(getValue('cmi.suspend_data'));
    if (record.answers.size > 0) reportScore();
    reportedStatus = getValue('cmi.core.lesson_status');
    reportStatus();
    commit();
  }

  function finish() {
    if (!running) return;
    reportSessionTime();
    saveRecord();
    setValue('cmi.core.exit', setFinished() ? '' : 'suspend');
    call('LMSCommit', '');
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
  } else if (running) {
    warn('the tutorial page is missing (web/kinetra-page.js before web/scorm.js)');
  }
  window.addEventListener('pagehide', finish);
  window.addEventListener('beforeunload', finish);
})();
