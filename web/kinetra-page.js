// The page side of the browser host: the canvas, the key queue, the speaker
// and the end of the program. kinetra.js (the program) finds it as Module.page.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const endedDetail = document.getElementById('ended-detail');
  const restart = document.getElementById('restart');

  const kToneLevel = 0.3;      // about a third of full scale, as on the desktop
  const kToneRampS = 0.001;    // starts and stops softened over a few milliseconds
  const kTimerHz = 1193182;
  const kTypeAhead = 64;       // keys kept while the program is busy
  const kStderrLines = 4;

  let image = null;
  let audio = null;
  let oscillator = null;
  let gain = null;
  let toneHz = 0;
  let keyWaiter = null;
  const stderrLines = [];

  // State the program reports; the end-to-end test reads it too.
  const page = {
    keys: [],
    frames: 0,
    firstFrameMs: null,  // performance.now() at the first frame shown
    wait: 0,             // the wait for input in progress (counted from 1), 0 when busy
    graphics: false,
    exitCode: null,
    abort: null,
    tonesStarted: 0,     // Sound calls with a tone (not silence)
    audioState: () => (audio ? audio.state : 'none'),

    present(rgba, width, height, graphics) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        image = null;
      }
      if (!image) image = context.createImageData(width, height);
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      page.graphics = !!graphics;
      page.frames++;
      if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
    },

    waitForKey(ms) {
      return new Promise((resolve) => {
        if (page.keys.length) return resolve();
        const done = () => {
          clearTimeout(timer);
          keyWaiter = null;
          resolve();
        };
        const timer = setTimeout(done, ms);
        keyWaiter = done;
      });
    },

    waiting(waitNumber, graphics) {
      page.wait = waitNumber;
      page.graphics = !!graphics;
    },

    setTone(hz) {
      if (hz > 0) page.tonesStarted++;
      toneHz = hz;
      applyTone();
    },

    toggleFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(() => {});
    },

    ended(code) {
      page.exitCode = code;
      page.wait = 0;
      page.setTone(0);
      showEnd(code === 0 ? 'The tutorial has ended (exit code 0).'
                         : 'The tutorial stopped with exit code ' + code + '.',
              code === 0 ? '' : stderrLines.join('\n'));
    },
  };

  function showEnd(text, detail) {
    endedText.textContent = text;
    endedDetail.textContent = detail;
    ended.hidden = false;
    restart.focus();
  }

  // Browsers start sound only after the user has pressed something.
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
      applyTone();
    }
    if (audio.state === 'suspended') audio.resume();
  }

  function applyTone() {
    if (!audio) return;
    const now = audio.currentTime;
    if (toneHz > 0) {
      // The PC timer divides its clock by a whole number: the frequency it really plays.
      const divisor = Math.max(1, Math.round(kTimerHz / toneHz));
      oscillator.frequency.setValueAtTime(kTimerHz / divisor, now);
      gain.gain.setTargetAtTime(kToneLevel, now, kToneRampS);
    } else {
      gain.gain.setTargetAtTime(0, now, kToneRampS);
    }
  }

  function modifiers(event) {
    let bits = 0;
    if (event.shiftKey) bits |= 1;
    if (event.ctrlKey) bits |= 2;
    if (event.altKey) bits |= 4;
    if (event.getModifierState && event.getModifierState('AltGraph')) bits |= 8;
    return bits;
  }

  window.addEventListener('keydown', (event) => {
    startAudio();
    if (page.exitCode !== null || page.abort !== null) return;  // the button takes Enter
    // The browser keeps its own keys: full screen, developer tools, the system's.
    if (event.metaKey || event.key === 'F11' || event.key === 'F12' || event.isComposing) return;
    event.preventDefault();
    if (page.keys.length >= kTypeAhead) return;
    page.keys.push({ code: event.code, key: event.key, mods: modifiers(event) });
    if (keyWaiter) keyWaiter();
  });
  window.addEventListener('pointerdown', () => {
    startAudio();
    if (page.exitCode === null && page.abort === null) canvas.focus();
  });
  // A hidden page's timers slow down; its tone stops rather than drone on.
  document.addEventListener('visibilitychange', () => {
    if (!audio) return;
    if (document.hidden) audio.suspend();
    else audio.resume();
  });
  restart.addEventListener('click', () => location.reload());

  window.kinetra = page;
  window.Module = {
    page,
    canvas,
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

  canvas.focus();
})();
