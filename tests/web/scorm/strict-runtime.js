// A strict SCORM 1.2 run-time for the package's test: the API object an LMS
// gives a SCO (window.API), written from the SCORM 1.2 run-time environment's
// data model. Every element's data type, length and vocabulary, the read-only
// and write-only elements, the keywords (_children, _count), array indices
// taken in order, and the API's states (not initialised, running, finished)
// are enforced with the error codes of the standard. Every call that sets an
// error code other than 0 is kept in `violations`, so that a test can fail on
// any call that does not conform.
//
//   const api = new StrictScorm12API({ values, onCommit, onFinish });
//   values: the elements the platform sets before the session, by name
//   ("cmi.core.credit": "credit", "cmi.suspend_data": ..., "cmi.interactions.0.id": ...).
'use strict';

(function () {
  const kErrors = {
    0: 'No error',
    101: 'General exception',
    201: 'Invalid argument error',
    202: 'Element cannot have children',
    203: 'Element not an array - cannot have count',
    301: 'Not initialized',
    401: 'Not implemented error',
    402: 'Invalid set value, element is a keyword',
    403: 'Element is read only',
    404: 'Element is write only',
    405: 'Incorrect data type',
  };

  // ---- data types ----------------------------------------------------------------

  const decimal = (v) => /^-?(\d+(\.\d*)?|\.\d+)$/.test(v);
  const sinteger = (lo, hi) => (v) => /^-?\d+$/.test(v) && Number(v) >= lo && Number(v) <= hi;
  const types = {
    CMIBlank: (v) => v === '',
    CMIIdentifier: (v) => /^[A-Za-z0-9]{1,255}$/.test(v),  // alphanumeric, no white space
    CMIString255: (v) => v.length <= 255,
    CMIString4096: (v) => v.length <= 4096,
    CMIDecimal: decimal,
    score: (v) => v === '' || (decimal(v) && Number(v) >= 0 && Number(v) <= 100),  // CMIDecimal or CMIBlank
    CMITime: (v) => /^([01]\d|2[0-3]):[0-5]\d:[0-5]\d(\.\d{1,2})?$/.test(v),
    CMITimespan: (v) => /^\d{2,4}:[0-5]\d:[0-5]\d(\.\d{1,2})?$/.test(v),
    audio: sinteger(-1, 100),
    speed: sinteger(-100, 100),
    text: sinteger(-1, 1),
    CMIFeedback: (v) => v.length <= 255,
    result: (v) => ['correct', 'wrong', 'unanticipated', 'neutral'].includes(v) || decimal(v),
  };
  const vocabulary = (...words) => (v) => words.includes(v);

  // The data model: each element's access ("r", "w", "rw") and type; indices
  // are written "n". Keywords: `children` lists an element's _children,
  // `array` marks the elements that have a _count.
  const kModel = {
    'cmi.core.student_id': ['r', types.CMIIdentifier],
    'cmi.core.student_name': ['r', types.CMIString255],
    'cmi.core.lesson_location': ['rw', types.CMIString255],
    'cmi.core.credit': ['r', vocabulary('credit', 'no-credit')],
    'cmi.core.lesson_status': ['rw', vocabulary('passed', 'completed', 'failed', 'incomplete', 'browsed')],
    'cmi.core.entry': ['r', vocabulary('ab-initio', 'resume', '')],
    'cmi.core.score.raw': ['rw', types.score],
    'cmi.core.score.max': ['rw', types.score],
    'cmi.core.score.min': ['rw', types.score],
    'cmi.core.total_time': ['r', types.CMITimespan],
    'cmi.core.lesson_mode': ['r', vocabulary('browse', 'normal', 'review')],
    'cmi.core.exit': ['w', vocabulary('time-out', 'suspend', 'logout', '')],
    'cmi.core.session_time': ['w', types.CMITimespan],
    'cmi.suspend_data': ['rw', types.CMIString4096],
    'cmi.launch_data': ['r', types.CMIString4096],
    'cmi.comments': ['rw', types.CMIString4096],
    'cmi.comments_from_lms': ['r', types.CMIString4096],
    'cmi.objectives.n.id': ['rw', types.CMIIdentifier],
    'cmi.objectives.n.score.raw': ['rw', types.score],
    'cmi.objectives.n.score.max': ['rw', types.score],
    'cmi.objectives.n.score.min': ['rw', types.score],
    'cmi.objectives.n.status': ['rw', vocabulary('passed', 'completed', 'failed', 'incomplete', 'browsed',
                                                 'not attempted')],
    'cmi.student_data.mastery_score': ['r', (v) => v === '' || types.score(v)],
    'cmi.student_data.max_time_allowed': ['r', (v) => v === '' || types.CMITimespan(v)],
    'cmi.student_data.time_limit_action': ['r', vocabulary('exit,message', 'exit,no message', 'continue,message',
                                                           'continue,no message', '')],
    'cmi.student_preference.audio': ['rw', types.audio],
    'cmi.student_preference.language': ['rw', types.CMIString255],
    'cmi.student_preference.speed': ['rw', types.speed],
    'cmi.student_preference.text': ['rw', types.text],
    'cmi.interactions.n.id': ['w', types.CMIIdentifier],
    'cmi.interactions.n.objectives.n.id': ['w', types.CMIIdentifier],
    'cmi.interactions.n.time': ['w', types.CMITime],
    'cmi.interactions.n.type': ['w', vocabulary('true-false', 'choice', 'fill-in', 'matching', 'performance',
                                                'sequencing', 'likert', 'numeric')],
    'cmi.interactions.n.correct_responses.n.pattern': ['w', types.CMIFeedback],
    'cmi.interactions.n.weighting': ['w', types.CMIDecimal],
    'cmi.interactions.n.student_response': ['w', types.CMIFeedback],
    'cmi.interactions.n.result': ['w', types.result],
    'cmi.interactions.n.latency': ['w', types.CMITimespan],
  };
  const kChildren = {
    'cmi.core': 'student_id,student_name,lesson_location,credit,lesson_status,entry,score,total_time,lesson_mode,exit,session_time',
    'cmi.core.score': 'raw,min,max',
    'cmi.objectives': 'id,score,status',
    'cmi.objectives.n.score': 'raw,min,max',
    'cmi.student_data': 'mastery_score,max_time_allowed,time_limit_action',
    'cmi.student_preference': 'audio,language,speed,text',
    'cmi.interactions': 'id,objectives,time,type,correct_responses,weighting,student_response,result,latency',
  };
  const kArrays = ['cmi.objectives', 'cmi.interactions', 'cmi.interactions.n.objectives',
                   'cmi.interactions.n.correct_responses'];
  const kDefaults = {
    'cmi.core.lesson_status': 'not attempted', 'cmi.core.credit': 'credit', 'cmi.core.entry': 'ab-initio',
    'cmi.core.lesson_mode': 'normal', 'cmi.core.total_time': '0000:00:00.00',
  };

  // A choice's response: single characters 0-9, a-z, separated by commas, in braces or not.
  function choiceResponse(value) {
    return /^[0-9a-z](,[0-9a-z])*$/.test(value) || /^\{[0-9a-z](,[0-9a-z])*\}$/.test(value);
  }

  const template = (element) => element.replace(/\.\d+(?=\.|$)/g, '.n');

  class StrictScorm12API {
    constructor({ values = {}, onCommit = null, onFinish = null } = {}) {
      this.state = 'not initialized';  // then 'running', then 'finished'
      this.values = new Map(Object.entries({ ...kDefaults, ...values }).map(([k, v]) => [k, String(v)]));
      this.error = 0;
      this.violations = [];
      this.calls = 0;
      this.onCommit = onCommit;
      this.onFinish = onFinish;
      this.LMSInitialize = (arg) => this.run('LMSInitialize', [arg], () => this.initialize(arg));
      this.LMSFinish = (arg) => this.run('LMSFinish', [arg], () => this.finish(arg));
      this.LMSGetValue = (element) => this.run('LMSGetValue', [element], () => this.getValue(element));
      this.LMSSetValue = (element, value) => this.run('LMSSetValue', [element, value], () => this.setValue(element, value));
      this.LMSCommit = (arg) => this.run('LMSCommit', [arg], () => this.commit(arg));
      this.LMSGetLastError = () => { this.calls++; return String(this.error); };
      this.LMSGetErrorString = (code) => { this.calls++; return kErrors[code] || ''; };
      this.LMSGetDiagnostic = (code) => { this.calls++; return kErrors[code === '' ? this.error : code] || ''; };
    }

    // Runs a call that sets the error code: a thrown number is the error.
    run(name, args, body) {
      this.calls++;
      this.error = 0;
      try {
        return body();
      } catch (code) {
        if (typeof code !== 'number') throw code;
        this.error = code;
        this.violations.push({ call: name, args, error: code });
        return name === 'LMSGetValue' ? '' : 'false';
      }
    }

    requireRunning() {
      if (this.state !== 'running') throw 301;
    }

    emptyArgument(arg) {
      if (arg !== '') throw 201;
    }

    initialize(arg) {
      this.emptyArgument(arg);
      if (this.state !== 'not initialized') throw 101;  // one session a launch
      this.state = 'running';
      return 'true';
    }

    finish(arg) {
      this.requireRunning();
      this.emptyArgument(arg);
      this.state = 'finished';
      if (this.onFinish) this.onFinish(this);
      return 'true';
    }

    commit(arg) {
      this.requireRunning();
      this.emptyArgument(arg);
      if (this.onCommit) this.onCommit(this);
      return 'true';
    }

    count(array) {
      let n = 0;
      while ([...this.values.keys()].some((key) => key.startsWith(array + '.' + n + '.'))) n++;
      return n;
    }

    // The element's array indices must name an existing entry, or (`adding`)
    // the next one.
    checkIndices(element, adding) {
      const parts = element.split('.');
      for (let i = 0; i < parts.length; i++) {
        if (!/^\d+$/.test(parts[i])) continue;
        if (parts[i] !== String(Number(parts[i]))) throw 201;
        const array = parts.slice(0, i).join('.');
        const count = this.count(array);
        if (Number(parts[i]) > count || (!adding && Number(parts[i]) === count)) throw 201;
      }
    }

    keyword(element) {
      const at = element.lastIndexOf('.');
      const parent = element.slice(0, at);
      const name = element.slice(at + 1);
      return { parent, name, shape: template(parent) };
    }

    getValue(element) {
      this.requireRunning();
      if (typeof element !== 'string') throw 201;
      const { parent, name, shape } = this.keyword(element);
      if (name === '_children') {
        if (kChildren[shape] !== undefined) return kChildren[shape];
        if (kModel[shape] || kArrays.includes(shape)) throw 202;
        throw 201;
      }
      if (name === '_count') {
        if (kArrays.includes(shape)) {
          this.checkIndices(parent, false);
          return String(this.count(parent));
        }
        if (kModel[shape] || kChildren[shape] !== undefined) throw 203;
        throw 201;
      }
      const rule = kModel[template(element)];
      if (!rule) throw 201;
      if (!rule[0].includes('r')) throw 404;
      this.checkIndices(element, false);
      return this.values.get(element) ?? '';
    }

    setValue(element, value) {
      this.requireRunning();
      if (typeof element !== 'string' || typeof value !== 'string') throw 201;
      const { name } = this.keyword(element);
      if (name === '_children' || name === '_count') throw 402;
      const rule = kModel[template(element)];
      if (!rule) throw 201;
      if (!rule[0].includes('w')) throw 403;
      this.checkIndices(element, true);
      if (!rule[1](value)) throw 405;
      const interaction = element.match(/^(cmi\.interactions\.\d+)\.(student_response|correct_responses\.\d+\.pattern)$/);
      if (interaction && this.values.get(interaction[1] + '.type') === 'choice' && !choiceResponse(value)) throw 405;
      this.values.set(element, value);
      return 'true';
    }

    // What the platform keeps: every element set, by name.
    snapshot() {
      return Object.fromEntries(this.values);
    }
  }

  window.StrictScorm12API = StrictScorm12API;
})();
