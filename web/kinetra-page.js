// The page side of the browser host: the canvas, the key queue and the key
// bar, the speaker, the screen's text for screen readers and the end of the
// program. kinetra.js (the program) finds it as Module.page.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const app = document.getElementById('app');
  const controls = document.getElementById('controls');
  const keybar = document.getElementById('keybar');
  const soundButton = document.getElementById('sound');
  const viewButton = document.getElementById('show-view');
  const fullscreenButton = document.getElementById('fullscreen');
  const view = document.getElementById('view');
  const viewText = document.getElementById('view-text');
  const announcer = document.getElementById('announce');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const endedDetail = document.getElementById('ended-detail');
  const restart = document.getElementById('restart');
  const version = document.documentElement.dataset.version || '';

  const kToneLevel = 0.3;      // about a third of full scale, as on the desktop
  const kToneRampS = 0.001;    // starts and stops softened over a few milliseconds
  const kTimerHz = 1193182;
  const kTypeAhead = 64;       // keys kept while the program is busy
  const kStderrLines = 4;
  const kScreenWidthPx = 640;  // the picture's width; below it the canvas is scaled down
  const kAnnounceGapMs = 30;   // a repeated announcement is spoken again after this

  // The key events the key bar's buttons give, as a keyboard would.
  const kKeyEvents = {
    Up: { code: 'ArrowUp', key: 'ArrowUp' },
    Down: { code: 'ArrowDown', key: 'ArrowDown' },
    Left: { code: 'ArrowLeft', key: 'ArrowLeft' },
    Right: { code: 'ArrowRight', key: 'ArrowRight' },
    PgUp: { code: 'PageUp', key: 'PageUp' },
    PgDn: { code: 'PageDown', key: 'PageDown' },
    Home: { code: 'Home', key: 'Home' },
    Enter: { code: 'Enter', key: 'Enter' },
    Any: { code: 'Space', key: ' ' },
    Backspace: { code: 'Backspace', key: 'Backspace' },
  };
  for (let digit = 0; digit <= 9; digit++) kKeyEvents[String(digit)] = { code: 'Digit' + digit, key: String(digit) };

  // What each button shows, and its name where the face is a symbol.
  const kFaces = {
    Up: ['\u2191', 'Up'], Down: ['\u2193', 'Down'], Left: ['\u2190', 'Left'], Right: ['\u2192', 'Right'],
    PgUp: ['PgUp', 'PgUp, page up'], PgDn: ['PgDn', 'PgDn, page down'], Home: ['Home', 'Home'],
    Enter: ['Enter', 'Enter'], Any: ['Continue', 'Continue'], Backspace: ['\u232b', 'Backspace'],
  };
  const kPadKeys = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'Backspace'];

  let image = null;
  let audio = null;
  let oscillator = null;
  let gain = null;
  let toneHz = 0;
  let keyWaiter = null;
  let sound = 'waiting';       // 'waiting' for the first key or tap, then 'on' or 'off'
  let soundJustStarted = false;
  let shownOffer = null;       // the tokens the key bar shows, as one string
  let announceTimer = null;
  const pendingAnnouncements = [];
  const stderrLines = [];

  // State the program reports; the end-to-end test reads it too.
  const page = {
    keys: [],
    stats: { wakeups: 0, presents: 0 },
    firstFrameMs: null,  // performance.now() at the first frame shown
    wait: 0,             // the wait for input in progress (counted from 1), 0 when busy
    graphics: false,
    offer: [],           // the key tokens the wait in progress takes
    view: '',            // the screen's text at the last wait
    announcements: [],   // every announcement made, in order
    progressListeners: [],
    exitCode: null,
    errorText: '',       // the program's message when an error ended it
    abort: null,
    tonesStarted: 0,     // Sound calls with a tone (not silence)
    audioState: () => (audio ? audio.state : 'none'),
    sound: () => sound,

    // `rgba` holds rows [first, first + rows) of the frame; the rest is as shown last.
    present(rgba, width, height, graphics, first = 0, rows = height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        image = null;
      }
      if (!image) image = context.createImageData(width, height);
      image.data.set(rgba, first * width * 4);
      context.putImageData(image, 0, 0, 0, first, width, rows);
      page.graphics = !!graphics;
      page.stats.presents++;
      if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
    },

    // The program resumed after a sleep or a wait for a key.
    woke() {
      page.stats.wakeups++;
    },

    // Resolves when a key is queued, or after `ms` when it is not negative.
    waitForKey(ms) {
      return new Promise((resolve) => {
        if (page.keys.length) return resolve();
        let timer = null;
        const done = () => {
          if (timer !== null) clearTimeout(timer);
          keyWaiter = null;
          resolve();
        };
        if (ms >= 0) timer = setTimeout(done, ms);
        keyWaiter = done;
      });
    },

    // A wait for input begins (waitNumber counted from 1) or ends (0). `keys`
    // names the keys it takes; `text` is the screen's text.
    waiting(waitNumber, graphics, keys, text) {
      page.wait = waitNumber;
      page.graphics = !!graphics;
      document.body.classList.toggle('busy', waitNumber === 0);
      if (waitNumber === 0) return;
      page.offer = String(keys || '').split(' ').filter(Boolean);
      showOffer(page.offer);
      page.view = String(text || '');
      if (viewText.textContent !== page.view) {
        viewText.textContent = page.view;
        if (!view.classList.contains('sr-only')) layout();
      }
    },

    // Announcements made together are spoken together; the live region is
    // emptied first, so that a repeated one is spoken again.
    announce(text) {
      text = String(text);
      page.announcements.push(text);
      if (announceTimer === null) announcer.textContent = '';
      else clearTimeout(announceTimer);
      pendingAnnouncements.push(text);
      announceTimer = setTimeout(() => {
        announcer.textContent = pendingAnnouncements.join('. ');
        pendingAnnouncements.length = 0;
        announceTimer = null;
      }, kAnnounceGapMs);
    },

    progress(json) {
      const step = JSON.parse(json);
      for (const listener of page.progressListeners) {
        try {
          listener(step);
        } catch (error) {
          console.error(error);
        }
      }
    },

    setTone(hz) {
      if (hz > 0) page.tonesStarted++;
      toneHz = hz;
      applyTone();
    },

    toggleFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else if (document.documentElement.requestFullscreen)
        document.documentElement.requestFullscreen().catch(() => {});
    },

    // The message of the error that ends the program.
    error(text) {
      page.errorText = String(text);
    },

    ended(code) {
      page.exitCode = code;
      page.wait = 0;
      page.setTone(0);
      showOffer([]);
      if (code === 0) showEnd('The tutorial has ended.', '');
      else showEnd('The tutorial stopped because of an error.', stderrLines.join('\n') || page.errorText);
    },
  };

  function showEnd(text, detail) {
    page.announce(text);
    endedText.textContent = text;
    endedDetail.textContent = detail;
    ended.hidden = false;
    restart.focus();
  }

  // ---- keys --------------------------------------------------------------

  function queueKey(event) {
    if (page.exitCode !== null || page.abort !== null) return;
    if (page.keys.length >= kTypeAhead) return;
    page.keys.push(event);
    if (keyWaiter) keyWaiter();
  }

  function pressToken(token) {
    queueKey({ code: kKeyEvents[token].code, key: kKeyEvents[token].key, mods: 0 });
  }

  function keyButton(token) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = token;
    const face = kFaces[token];
    button.textContent = face ? face[0] : token;
    if (face && face[0] !== face[1]) button.setAttribute('aria-label', face[1]);
    if (token === 'Any') button.classList.add('wide');
    button.addEventListener('click', () => pressToken(token));
    return button;
  }

  // The line being typed at a prompt: its characters and Enter go to the
  // program when it is sent.
  function lineField() {
    const form = document.createElement('form');
    form.className = 'line';
    const input = document.createElement('input');
    input.type = 'text';
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.setAttribute('aria-label', 'Text to type');
    const send = document.createElement('button');
    send.type = 'submit';
    send.dataset.key = 'Enter';
    send.textContent = 'Enter';
    form.append(input, send);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      for (const character of input.value) queueKey({ code: '', key: character, mods: 0 });
      input.value = '';
      pressToken('Enter');
    });
    return form;
  }

  // The key bar offers exactly the keys the wait takes.
  function showOffer(tokens) {
    const key = tokens.join(' ');
    if (key === shownOffer) return;
    shownOffer = key;
    const focused = keybar.contains(document.activeElement) ? document.activeElement.dataset.key : null;
    const buttons = [];
    const offered = new Set(tokens);
    for (const token of ['Up', 'Down', 'Left', 'Right', 'PgUp', 'PgDn', 'Home', 'Any'])
      if (offered.has(token)) buttons.push(keyButton(token));
    if (offered.has('Line')) {
      buttons.push(lineField());
    } else {
      if (offered.has('Digits')) {
        const pad = document.createElement('div');
        pad.className = 'pad';
        pad.setAttribute('role', 'group');
        pad.setAttribute('aria-label', 'Number pad');
        for (const token of kPadKeys) pad.append(keyButton(token));
        pad.append(keyButton('Enter'));  // a number ends with Enter
        buttons.push(pad);
      } else if (offered.has('Enter')) {
        buttons.push(keyButton('Enter'));
      }
    }
    keybar.replaceChildren(...buttons);
    keybar.hidden = buttons.length === 0;
    if (focused !== null) {
      const again = keybar.querySelector(`[data-key="${focused}"]`) || keybar.querySelector('button, input');
      (again || canvas).focus();
    }
    layout();
  }

  function modifiers(event) {
    let bits = 0;
    if (event.shiftKey) bits |= 1;
    if (event.ctrlKey) bits |= 2;
    if (event.altKey) bits |= 4;
    if (event.getModifierState && event.getModifierState('AltGraph')) bits |= 8;
    return bits;
  }

  // A button or a text field that has the focus takes its own Enter and Space
  // (and a text field every key); all other keys go to the program.
  function ownsKey(event) {
    const target = event.target;
    if (!(target instanceof Element)) return false;
    if (target.matches('input, textarea')) return true;
    return target.matches('button') && (event.key === 'Enter' || event.key === ' ');
  }

  window.addEventListener('keydown', (event) => {
    firstGesture();
    if (page.exitCode !== null || page.abort !== null) return;  // the button takes Enter
    // The browser keeps its own keys: full screen, developer tools, the system's.
    if (event.metaKey || event.key === 'F11' || event.key === 'F12' || event.isComposing) return;
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey) return;  // moves the focus
    if (ownsKey(event)) return;
    event.preventDefault();
    queueKey({ code: event.code, key: event.key, mods: modifiers(event) });
  });

  // A tap on the picture goes on where any key does; nothing else is read into it.
  canvas.addEventListener('click', () => {
    if (page.wait > 0 && page.offer.includes('Any')) pressToken('Any');
  });

  // ---- sound -------------------------------------------------------------

  // Browsers start sound only after the user has pressed something.
  function firstGesture() {
    soundJustStarted = false;
    if (sound !== 'waiting') return;
    sound = 'on';
    soundJustStarted = true;
    startAudio();
    showSound();
  }

  function startAudio() {
    if (!audio) {
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      audio = new AudioContext();
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      gain = audio.createGain();
      gain.gain.value = 0;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
    }
    applyTone();
  }

  function showSound() {
    soundButton.textContent = sound === 'waiting' ? 'Sound off: tap or press a key to turn it on'
                                                  : sound === 'on' ? 'Sound on' : 'Sound off';
    soundButton.setAttribute('aria-pressed', String(sound === 'on'));
    soundButton.classList.toggle('waiting', sound === 'waiting');
    layout();
  }

  function applyTone() {
    if (!audio) return;
    if (toneHz > 0 && sound === 'on') {
      wakeAudio();
      const at = toneTime();
      // The PC timer divides its clock by a whole number: the frequency it really plays.
      const divisor = Math.max(1, Math.round(kTimerHz / toneHz));
      oscillator.frequency.setValueAtTime(kTimerHz / divisor, at);
      gain.gain.setTargetAtTime(kToneLevel, at, kToneRampS);
    } else {
      gain.gain.setTargetAtTime(0, toneTime(), kToneRampS);
      restAudioSoon();
    }
  }

  // ---- sound at rest -------------------------------------------------------
  // A running audio context costs the browser's audio service and the page
  // some 30 ms of CPU a second even at gain 0: while the speaker is silent the
  // context is suspended, and the next tone resumes it. A suspended context's
  // clock stands still and resuming takes a while, so from a resume on each
  // change is placed by the page's clock from the moment of the tone that woke
  // it: the tones keep their spacing, all late by the resume's delay alone.

  const kRestAfterMs = 250;    // silence this long suspends the context
  let restTimer = null;
  let resumedFrom = null;      // { contextS, pageMs } since the last resume
  let resting = false;         // suspend() asked for (its state changes later)

  function toneTime() {
    if (!resumedFrom) return audio.currentTime;
    const planned = resumedFrom.contextS + (performance.now() - resumedFrom.pageMs) / 1000;
    return Math.max(audio.currentTime, planned);
  }

  function wakeAudio() {
    if (restTimer !== null) clearTimeout(restTimer);
    restTimer = null;
    if ((!resting && audio.state !== 'suspended') || document.hidden) return;
    resting = false;
    resumedFrom = { contextS: audio.currentTime, pageMs: performance.now() };
    audio.resume();
  }

  function restAudioSoon() {
    if (restTimer !== null || resting || audio.state === 'suspended') return;
    restTimer = setTimeout(() => {
      restTimer = null;
      if (toneHz > 0 && sound === 'on') return;
      resting = true;
      audio.suspend();
      resumedFrom = null;
    }, kRestAfterMs);
  }

  soundButton.addEventListener('click', () => {
    // The press that turned the sound on is not also a toggle.
    if (soundJustStarted) {
      soundJustStarted = false;
      return;
    }
    sound = sound === 'on' ? 'off' : 'on';
    if (sound === 'on') startAudio();
    applyTone();
    showSound();
  });

  // ---- the page around the picture ---------------------------------------

  viewButton.addEventListener('click', () => {
    const shown = view.classList.toggle('sr-only') === false;
    viewButton.setAttribute('aria-pressed', String(shown));
    viewButton.textContent = shown ? 'Hide text' : 'Show text';
    layout();
  });

  fullscreenButton.addEventListener('click', () => page.toggleFullscreen());
  document.addEventListener('fullscreenchange', () => {
    fullscreenButton.setAttribute('aria-pressed', String(!!document.fullscreenElement));
    layout();
  });
  if (!document.documentElement.requestFullscreen) fullscreenButton.hidden = true;

  // The picture takes the room the controls leave, at 4:3 (the text screen's
  // 640 x 400 too, as on a monitor of the time); scaled up it stays crisp,
  // scaled down it is smoothed so that its text stays readable. The screen's
  // text, when shown, goes under the picture or, where that leaves the picture
  // larger, beside it.
  const besideQuery = window.matchMedia('(orientation: landscape) and (max-height: 560px)');
  const kViewWidthPx = 380;       // the screen's text beside the picture
  const kViewBesideMinPx = 700;   // the narrowest window that puts it there
  const kSideColumnPx = 340;      // the controls' column on a small screen held sideways
  const kViewMinHeightPx = 80;
  function layout() {
    const style = getComputedStyle(app);
    const gap = parseFloat(style.rowGap) || 0;
    const width = app.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = app.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const viewShown = !view.classList.contains('sr-only');
    const fit = (w, h) => Math.max(64, Math.floor(Math.min(w, (h * 4) / 3)));
    // The controls' height at a given width.
    const controlsHeight = (w) => {
      controls.style.width = Math.floor(w) + 'px';
      return controls.getBoundingClientRect().height;
    };
    view.style.maxHeight = '';
    view.style.width = '';
    let mode;
    let w;
    if (besideQuery.matches) {
      mode = 'beside';
      const column = Math.min(width * 0.45, kSideColumnPx);
      w = fit(width - column - gap, height);
      app.className = mode;
      const used = controlsHeight(column);
      if (viewShown) {
        view.style.width = Math.floor(column) + 'px';
        view.style.maxHeight = Math.max(kViewMinHeightPx, height - used - gap) + 'px';
      }
    } else {
      mode = '';
      app.className = mode;
      const used = controlsHeight(width) + gap;
      // The text takes what a picture as wide as the window leaves, and at least a few lines.
      const left = height - used - (width * 3) / 4 - gap;
      const viewHeight = viewShown ? Math.min(view.scrollHeight + 2, Math.max(kViewMinHeightPx, left)) : 0;
      if (viewShown) view.style.maxHeight = Math.floor(viewHeight) + 'px';
      w = fit(width, height - used - (viewShown ? viewHeight + gap : 0));
      if (viewShown && width >= kViewBesideMinPx) {
        const viewWidth = Math.min(kViewWidthPx, width * 0.4);
        const leftColumn = width - viewWidth - gap;
        const leftUsed = controlsHeight(leftColumn) + gap;
        const wBeside = fit(leftColumn, height - leftUsed);
        if (wBeside > w) {
          mode = 'view-beside';
          w = wBeside;
          view.style.width = Math.floor(viewWidth) + 'px';
          view.style.maxHeight = Math.floor(height) + 'px';
        } else {
          controlsHeight(width);
        }
      }
      app.className = mode;
    }
    canvas.style.width = w + 'px';
    canvas.style.height = Math.floor((w * 3) / 4) + 'px';
    canvas.classList.toggle('smooth', w * (window.devicePixelRatio || 1) < kScreenWidthPx);
  }
  window.addEventListener('resize', layout);
  besideQuery.addEventListener('change', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe(controls);

  // The program's frames are put on the canvas at the display's pace: the
  // program asks for an animation frame when it has drawn something new, and
  // at most one is pending, so a screen that does not change costs nothing.
  let framePending = false;
  function frame() {
    framePending = false;
    if (page.exitCode === null && page.abort === null && window.Module._kinetra_frame)
      window.Module._kinetra_frame();
  }
  page.requestFrame = () => {
    if (framePending || page.exitCode !== null || page.abort !== null) return;
    framePending = true;
    requestAnimationFrame(frame);
  };

  // A hidden page's timers slow down; its tone stops rather than drone on.
  document.addEventListener('visibilitychange', () => {
    if (!audio) return;
    if (document.hidden) audio.suspend();
    else applyTone();  // resumes only for a tone
  });
  window.addEventListener('pointerdown', (event) => {
    firstGesture();
    // A click with the mouse leaves the keys to the program; a touch or a
    // screen reader's press keeps its focus where it is.
    if (event.pointerType === 'mouse' && page.exitCode === null && page.abort === null &&
        !(event.target instanceof Element && event.target.matches('input')))
      setTimeout(() => canvas.focus(), 0);
  }, { capture: true });
  restart.addEventListener('click', () => location.reload());

  // Installed as an application and started without the network: the
  // service worker keeps the bundle of the version last visited.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn('no offline copy:', error));
    });
  }

  window.kinetra = page;
  window.Module = {
    page,
    canvas,
    // The bundle's files are fetched by version, so a new one never mixes with an old.
    locateFile: (path, prefix) => prefix + path + (version && !version.startsWith('@') ? '?v=' + version : ''),
    onRuntimeInitialized: () => page.requestFrame(),
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      stderrLines.push(text);
      if (stderrLines.length > kStderrLines) stderrLines.shift();
    },
    onAbort: (what) => {
      page.abort = String(what);
      page.setTone(0);
      showEnd('The tutorial stopped unexpectedly.', page.abort);
    },
  };

  showSound();
  layout();
  canvas.focus();
})();
