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
  const notice = document.getElementById('notice');
  const version = document.documentElement.dataset.version || '';

  const kToneLevel = 0.3;      // about a third of full scale, as on the desktop
  const kToneRampS = 0.001;    // starts and stops softened over a few milliseconds
  const kTimerHz = 1193182;
  const kTypeAhead = 64;       // keys kept while the program is busy
  const kStderrLines = 4;
  const kScreenWidthPx = 640;  // the picture's width; below it the canvas is scaled down
  const kAnnounceGapMs = 30;   // a repeated announcement is spoken again after this

  // What the page itself says, each a whole sentence.
  const kWords = {
    textUnderHeading: 'Its text is under the heading Screen text.',
    pictureStarts: 'The picture starts moving.',
    pictureEnded: 'The picture has finished.',
    paused: 'Paused',
    goingOn: 'Going on',
    // By the slowdown: moving, and paused.
    speed: { 1: ['Full speed', 'Full speed, paused'], 2: ['Half speed', 'Half speed, paused'],
             4: ['Quarter speed', 'Quarter speed, paused'] },
  };
  // A screen's text longer than this is not said whole in the status: it
  // says where the text is (a problem's question and answers always are).
  const kSayWholeChars = 320;
  const kSayReadingChars = 700;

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
    // The picture controls.
    Replay: { code: 'KeyR', key: 'r' },
    Pause: { code: 'Space', key: ' ' },
    Resume: { code: 'Space', key: ' ' },
    Slower: { code: 'Minus', key: '-' },
    Faster: { code: 'Equal', key: '+' },
  };
  for (let digit = 0; digit <= 9; digit++) kKeyEvents[String(digit)] = { code: 'Digit' + digit, key: String(digit) };

  // What each button shows, and its name where the face is a symbol.
  const kFaces = {
    Up: ['\u2191', 'Up'], Down: ['\u2193', 'Down'], Left: ['\u2190', 'Left'], Right: ['\u2192', 'Right'],
    PgUp: ['PgUp', 'PgUp, page up'], PgDn: ['PgDn', 'PgDn, page down'], Home: ['Home', 'Home'],
    Enter: ['Enter', 'Enter'], Any: ['Continue', 'Continue'], Backspace: ['\u232b', 'Backspace'],
    Replay: ['Replay', 'Replay the picture'], Pause: ['Pause', 'Pause the picture'],
    Resume: ['Go on', 'Go on, the picture is paused'], Slower: ['Slower', 'Slower'], Faster: ['Faster', 'Faster'],
  };
  const kControlTokens = ['Replay', 'Pause', 'Resume', 'Slower', 'Faster'];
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
  let paused = false;          // the moving picture is paused
  let pendingReading = null;   // { picture, parts } said with the next wait's screen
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
    choices: null,       // the choices it offers: { move, selected, items: [{ name, x, y, w, h }] }
    screenWords: [],     // what the page said of each new screen, in order
    spoken: [],          // what was read aloud, in order
    view: '',            // the screen's text at the last wait
    announcements: [],   // every announcement made, in order (the brief ones)
    readings: [],        // every longer text for readers, in order: { what, text }
    speechListeners: [], // called with what a reader hears each time the status changes
    progressListeners: [],
    runtimeListeners: [],  // called once the program's runtime is ready, before it runs
    runtimeReady: false,
    endListeners: [],    // called when the program ends, by an exit or an abort
    endNotice: '',       // when set, the end screen says it instead of offering Start again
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
    waiting(waitNumber, graphics, keys, text, choices) {
      page.wait = waitNumber;
      page.graphics = !!graphics;
      document.body.classList.toggle('busy', waitNumber === 0);
      if (waitNumber === 0) {
        startPlaying();
        return;
      }
      waitsBegun++;
      page.offer = String(keys || '').split(' ').filter(Boolean);
      page.choices = choices ? JSON.parse(choices) : null;
      showOffer(page.offer);
      page.view = String(text || '');
      showView(page.view, page.choices);
      sayNewScreen(page.graphics, page.offer, page.view, page.choices);
      stepToTappedChoice();
    },

    // A picture moves (`keys` the controls it takes, shown on the key bar
    // while it does), is paused (the controls then), or stops moving ('').
    moving(keys) {
      const tokens = String(keys || '').split(' ').filter(Boolean);
      page.movingControls = tokens;
      document.body.classList.toggle('busy', tokens.length === 0);
      if (tokens.length === 0) return;
      page.offer = tokens;
      showOffer(tokens);
      // The picture is still playing; only its controls act.
      canvas.setAttribute('aria-busy', 'true');
    },

    // The moving picture was paused, goes on, or changed its speed (1 full,
    // 2 half, 4 a quarter).
    pictureControl(what, slowdown) {
      if (what === 'pause') paused = true;
      if (what === 'resume') paused = false;
      const words = what === 'pause' ? kWords.paused : what === 'resume' ? kWords.goingOn
                                     : (kWords.speed[slowdown] || kWords.speed[1])[paused ? 1 : 0];
      page.announce(words);
    },

    // Presses a key as the keyboard would (web/settings.js's buttons).
    press(key, code) {
      queueKey({ code, key, mods: 0 });
    },

    // Announcements made together are spoken together; the live region is
    // emptied first, so that a repeated one is spoken again. `full`, when
    // given, is what a reader hears instead of the brief `text` ("Answer B:
    // 3 m/s²" for "Answer B"); the brief one is kept in `announcements`.
    announce(text, full = '') {
      text = String(text);
      full = String(full || '');
      page.announcements.push(text);
      // After a picture, its result comes with what it showed.
      if (pendingReading && pendingReading.picture) pendingReading.parts.push(full || text);
      else say(full || text);
    },

    // A longer text for readers: a screen that opened (what 0: a problem, an
    // explanation, a prediction), a picture that starts moving (1) or has
    // finished (2). `view` is the screen's text as it stands.
    read(what, text, view) {
      text = String(text);
      page.readings.push({ what, text });
      if (what === 1) {
        page.view = String(view);
        showView(page.view, null);
        lastScreen = null;  // the finished picture is a new screen again
        say(`${kWords.pictureStarts} ${text}`);
      } else if (what === 2) {
        pendingReading = { picture: true, parts: [`${kWords.pictureEnded} ${text}`] };
      } else {
        pendingReading = { picture: false, parts: [text] };
      }
    },

    // The boxes of the texts drawn on the graphics page at this wait, with
    // their colours: [{ x, y, w, h, rgb }] in canvas pixels ([] on a text screen).
    textBoxes(json) {
      page.drawnTextBoxes = JSON.parse(json);
    },
    drawnTextBoxes: [],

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

    // A line above the screen that stays, for what the student must know
    // while the program goes on.
    notice(text) {
      notice.textContent = String(text);
      notice.hidden = !text;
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
    for (const listener of page.endListeners) {
      try {
        listener();
      } catch (error) {
        console.error(error);
      }
    }
    page.announce(page.endNotice ? text + ' ' + page.endNotice : text);
    endedText.textContent = text;
    endedDetail.textContent = page.endNotice ? [detail, page.endNotice].filter(Boolean).join('\n') : detail;
    restart.hidden = !!page.endNotice;
    ended.hidden = false;
    if (page.endNotice) {
      endedText.tabIndex = -1;
      endedText.focus();
    } else {
      restart.focus();
    }
  }

  // ---- what the live region says -----------------------------------------

  // Said together, spoken together; the live region is emptied first, so that
  // a repeated announcement is spoken again.
  // Keys pressed faster than that leave only what the last key and the
  // screen it led to say: words about a screen already gone are dropped.
  let waitsBegun = 0;
  // `spoken`, when given, is what Read aloud says instead (a long page's
  // whole text where the status only points to it).
  function say(text, spoken = text) {
    if (!text) return;
    if (announceTimer === null) announcer.textContent = '';
    else clearTimeout(announceTimer);
    pendingAnnouncements.push({ text, spoken, wait: waitsBegun });
    announceTimer = setTimeout(() => {
      const current = pendingAnnouncements.filter((a) => a.wait >= waitsBegun - 1);
      const words = sentences(current.map((a) => a.text));
      announcer.textContent = words;
      pendingAnnouncements.length = 0;
      announceTimer = null;
      const heard = sentences(current.map((a) => a.spoken));
      for (const listener of page.speechListeners) listener(heard);
    }, kAnnounceGapMs);
  }

  // Parts said one after the other: a full stop between them unless one
  // already ends the part before.
  function sentences(parts) {
    let text = '';
    for (const part of parts.map((p) => String(p).trim()).filter(Boolean)) {
      if (text) text += /[.!?:;\u2026]$/.test(text) ? ' ' : '. ';
      text += part;
    }
    return text;
  }
  page.sentences = sentences;

  // How to go on from a wait, from the keys it takes.
  function howToGoOn(offer) {
    const has = new Set(offer);
    const parts = [];
    if (has.has('Up') && has.has('Down')) parts.push('Up and Down choose');
    if (has.has('Left') && has.has('Right')) parts.push('Left and Right choose');
    if (has.has('Digits')) parts.push('type the number, then Enter');
    else if (has.has('Line')) parts.push('type the line, then Enter');
    else if (has.has('Enter')) parts.push(has.has('Any') ? 'Enter goes on' : 'Enter to confirm');
    if (has.has('PgDn')) parts.push('PgDn next page');
    if (has.has('PgUp')) parts.push('PgUp last page');
    if (has.has('Home')) parts.push('Home main menu');
    if (has.has('Any')) parts.push(has.has('Enter') || has.has('Home') || has.has('PgUp') ? 'any other key goes on' : 'any key goes on');
    const text = parts.join(', ');
    return text.charAt(0).toUpperCase() + text.slice(1);
  }

  function chosenWords(choices) {
    const chosen = choices.items[choices.selected];
    return chosen ? `${chosen.name} selected, ${choices.selected + 1} of ${choices.items.length}` : '';
  }

  // A new screen is announced once: its title (first line), the choice
  // selected on it, and how to go on; a key that only moves the selection or
  // types a character is announced by what it changed alone. Where nothing
  // new is said, the status keeps no old announcement.
  let lastScreen = null;
  function sayNewScreen(graphics, offer, text, choices) {
    const title = viewParagraphs(text)[0] || '';
    const names = choices ? choices.items.map((item) => item.name).join('\n') : '';
    const body = viewParagraphs(text)[1] || '';  // how the page begins under its title
    const screen = { graphics, title, offer: offer.join(' '), names, body };
    const before = lastScreen;
    lastScreen = screen;
    // A new screen: a new title, or (where nothing is chosen or typed) a page
    // that begins anew under the same title, as the introduction's pages do.
    const typing = offer.includes('Digits') || offer.includes('Line');
    const newTitle = !before || before.graphics !== graphics || before.title !== title ||
      (!choices && !typing && before.body !== body);
    const reading = pendingReading;
    pendingReading = null;
    const parts = [];
    const heard = [];
    const paragraphs = viewParagraphs(text);
    if (reading && !reading.picture) {
      // A problem, an explanation, a prediction: its own words, in reading order.
      const whole = sentences(reading.parts);
      parts.push(whole.length <= kSayReadingChars ? whole : `${title}. ${kWords.textUnderHeading}`);
      heard.push(whole);
    } else if (reading) {
      // A picture has finished: what it showed, then how the prediction fared.
      if (newTitle) parts.push(title);
      parts.push(...reading.parts);
      heard.push(...parts);
    } else if (newTitle && !choices && paragraphs.length > 1) {
      // A page: said whole when short, else by its title, how it begins and
      // where its text is.
      const whole = sentences(paragraphs);
      parts.push(whole.length <= kSayWholeChars ? whole : sentences([title, leadOf(paragraphs.slice(1).join(' ')), kWords.textUnderHeading]));
      heard.push(whole);
    } else if (newTitle) {
      parts.push(title);
      heard.push(title);
    }
    if (choices && (newTitle || before.names !== names)) {
      parts.push(chosenWords(choices));
      heard.push(chosenWords(choices));
    }
    if (newTitle || reading || before.offer !== screen.offer || before.names !== names) {
      parts.push(howToGoOn(offer));
      heard.push(howToGoOn(offer));
    }
    const words = sentences(parts);
    if (words) {
      page.screenWords.push(words);
      say(words, sentences(heard));
    } else if (announceTimer === null) {
      announcer.textContent = '';
    }
  }
  // How a text begins: its first sentence, or its first words.
  const kLeadChars = 160;
  function leadOf(paragraph) {
    const sentence = /^.*?[.!?](\s|$)/.exec(paragraph);
    if (sentence && sentence[0].length <= kLeadChars) return sentence[0].trim();
    return paragraph.slice(0, kLeadChars).replace(/\s+\S*$/, '') + '\u2026';
  }

  // What Read aloud says of the screen shown when it is turned on.
  page.screenText = () => sentences(viewParagraphs(page.view));

  // ---- the screen's text ---------------------------------------------------

  // The screen's rows as paragraphs that reflow to the width they have: a row
  // that starts with a small letter after a long row goes on that row's
  // paragraph; runs of blanks that lined the text up are one blank.
  function viewParagraphs(text) {
    const paragraphs = [];
    let previous = '';
    for (const raw of String(text).split('\n')) {
      const row = raw.trim().replace(/ {2,}/g, ' ');
      if (!row) continue;
      if (paragraphs.length && previous.length >= 36 && /^[a-z(]/.test(row)) paragraphs[paragraphs.length - 1] += ' ' + row;
      else paragraphs.push(row);
      previous = row;
    }
    return paragraphs;
  }
  page.viewParagraphs = viewParagraphs;

  // The text view: the screen's paragraphs, then the choice selected.
  let shownViewKey = null;
  function showView(text, choices) {
    const item = choices && choices.items[choices.selected];
    const chosen = item ? `${item.name}, ${choices.selected + 1} of ${choices.items.length}` : '';
    const key = text + '\n\u0000' + chosen;
    if (key === shownViewKey) return;
    shownViewKey = key;
    const paragraphs = viewParagraphs(text).map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    });
    if (chosen) {
      const p = document.createElement('p');
      p.className = 'chosen';
      p.textContent = 'Selected: ' + chosen + '.';
      paragraphs.push(p);
    }
    viewText.replaceChildren(...paragraphs);
    if (!view.classList.contains('sr-only')) layout();
  }

  // The keys that scroll the text where the focus is in it.
  const kScrollKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', ' ']);
  function scrollsText(event) {
    return event.target instanceof Element && view.contains(event.target) && !view.classList.contains('sr-only') &&
      kScrollKeys.has(event.key) && !event.ctrlKey && !event.altKey && !event.metaKey;
  }

  // ---- taps on what the picture draws ----------------------------------------

  // A tap on a drawn choice selects it and then acts as Enter would there (a
  // menu item starts, an answer is given, a button acts): the page presses
  // the move keys one wait at a time, as the program takes them, then Enter.
  let tappedChoice = null;  // { index, names } while it is being reached
  function choiceAt(clientX, clientY) {
    if (!page.choices || page.wait === 0) return -1;
    const r = canvas.getBoundingClientRect();
    const x = ((clientX - r.left) * canvas.width) / r.width;
    const y = ((clientY - r.top) * canvas.height) / r.height;
    return page.choices.items.findIndex((item) => x >= item.x && x < item.x + item.w && y >= item.y && y < item.y + item.h);
  }

  function tapChoice(index) {
    tappedChoice = { index, names: page.choices.items.map((item) => item.name).join('\n') };
    stepToTappedChoice();
  }

  function stepToTappedChoice() {
    if (!tappedChoice || page.wait === 0) return;
    const choices = page.choices;
    if (!choices || choices.items.map((item) => item.name).join('\n') !== tappedChoice.names) {
      tappedChoice = null;  // the screen changed under it
      return;
    }
    const [back, forward] = choices.move.split(' ');
    const count = choices.items.length;
    const ahead = (tappedChoice.index - choices.selected + count) % count;
    if (ahead === 0) {
      tappedChoice = null;
      pressToken('Enter');
    } else {
      pressToken(ahead <= count - ahead ? forward : back);
    }
  }

  // ---- while a picture moves ----------------------------------------------------

  // Between waits the program draws and keys do nothing: at once the key
  // bar's buttons are disabled (a screen reader reads them so), and when the
  // program stays busy (a picture moves), they give way to a note that the
  // picture is playing. The focus goes back to the same key afterwards.
  const kPlayingAfterMs = 250;
  let playingTimer = null;
  let keyFocusedBeforePlaying = null;
  function startPlaying() {
    keybar.setAttribute('aria-busy', 'true');
    canvas.setAttribute('aria-busy', 'true');
    for (const button of keybar.querySelectorAll('button')) button.setAttribute('aria-disabled', 'true');
    if (playingTimer === null) playingTimer = setTimeout(showPlaying, kPlayingAfterMs);
  }

  function showPlaying() {
    playingTimer = null;
    if (page.exitCode !== null || page.abort !== null || page.wait !== 0) return;
    keybar.setAttribute('aria-busy', 'true');
    canvas.setAttribute('aria-busy', 'true');
    shownOffer = null;
    const note = document.createElement('p');
    note.className = 'playing';
    note.textContent = 'Playing\u2026';
    if (keybar.contains(document.activeElement)) {
      keyFocusedBeforePlaying = document.activeElement.dataset.key || null;
      canvas.focus();
    }
    keybar.replaceChildren(note);
    keybar.hidden = false;
    layout();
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

  // A key typed into a number is announced by itself.
  function sayTyped(key) {
    if (page.wait > 0 && page.offer.includes('Digits')) {
      if (/^[0-9]$/.test(key)) say(key);
      else if (key === 'Backspace') say('Backspace');
    }
  }

  function keyButton(token) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = token;
    const face = kFaces[token];
    if (face && face[0] !== face[1] && !face[1].startsWith(face[0])) {
      // A symbol on its face: a screen reader reads its name, which is its text.
      const symbol = document.createElement('span');
      symbol.setAttribute('aria-hidden', 'true');
      symbol.textContent = face[0];
      const name = document.createElement('span');
      name.className = 'sr-only';
      name.textContent = face[1];
      button.append(symbol, name);
    } else {
      button.textContent = face ? face[0] : token;
      if (face && face[0] !== face[1]) button.setAttribute('aria-label', face[1]);
    }
    if (token === 'Any') button.classList.add('wide');
    button.addEventListener('click', () => {
      if (button.getAttribute('aria-disabled') === 'true') return;
      sayTyped(kKeyEvents[token].key);
      pressToken(token);
    });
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
    keybar.removeAttribute('aria-busy');
    canvas.removeAttribute('aria-busy');
    if (playingTimer !== null) clearTimeout(playingTimer);
    playingTimer = null;
    for (const button of keybar.querySelectorAll('button')) button.removeAttribute('aria-disabled');
    if (key === shownOffer) return;
    shownOffer = key;
    let focused = keybar.contains(document.activeElement) ? document.activeElement.dataset.key : null;
    if (focused === null && keyFocusedBeforePlaying !== null && document.activeElement === canvas) focused = keyFocusedBeforePlaying;
    keyFocusedBeforePlaying = null;
    const buttons = [];
    const offered = new Set(tokens);
    for (const token of ['Up', 'Down', 'Left', 'Right', 'PgUp', 'PgDn', 'Home', 'Any'])
      if (offered.has(token)) buttons.push(keyButton(token));
    for (const token of kControlTokens) if (offered.has(token)) buttons.push(keyButton(token));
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
    if (scrollsText(event)) return;  // the browser scrolls the text
    // The browser keeps its own keys: full screen, developer tools, the system's.
    if (event.metaKey || event.key === 'F11' || event.key === 'F12' || event.isComposing) return;
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey) return;  // moves the focus
    if (ownsKey(event)) return;
    event.preventDefault();
    if (!event.repeat) sayTyped(event.key);
    queueKey({ code: event.code, key: event.key, mods: modifiers(event) });
  });

  // A tap on a drawn choice chooses it; a tap elsewhere on the picture goes on
  // where any key does; nothing else is read into it.
  canvas.addEventListener('click', (event) => {
    const index = choiceAt(event.clientX, event.clientY);
    if (index >= 0) tapChoice(index);
    else if (page.wait > 0 && page.offer.includes('Any')) pressToken('Any');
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

  // The button holds both its labels in one place, the other one hidden, so
  // it keeps its width: the first press, which turns the sound on, moves no
  // control under the finger. Until then a note over the top of the picture
  // (which takes no room of the page's) says how the sound starts.
  const soundHint = document.getElementById('sound-hint');
  function showSound() {
    const [onLabel, offLabel] = soundButton.children;
    const on = sound === 'on';
    onLabel.classList.toggle('unshown', !on);
    offLabel.classList.toggle('unshown', on);
    onLabel.setAttribute('aria-hidden', String(!on));
    offLabel.setAttribute('aria-hidden', String(on));
    soundButton.setAttribute('aria-pressed', String(on));
    soundButton.classList.toggle('waiting', sound === 'waiting');
    soundHint.hidden = sound !== 'waiting';
    if (sound !== 'waiting') soundButton.removeAttribute('aria-describedby');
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

  // Hidden, the text is for screen readers (found by its heading), no Tab stop.
  view.tabIndex = -1;
  viewButton.addEventListener('click', () => {
    const shown = view.classList.toggle('sr-only') === false;
    view.tabIndex = shown ? 0 : -1;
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
  const kViewTightMinHeightPx = 44;
  const kViewUnderMinPx = 64;     // the least room under the picture that takes the text there
  const kSideColumnMaxShare = 0.62;  // the widest the controls' column gets beside the picture
  const kFitLevels = ['', 'tight', 'tighter'];

  // Every control lies wholly inside the viewport and the page does not
  // scroll: the layout is made, and where it does not fit, made again tighter
  // (smaller gaps and buttons no smaller than a finger, the keys help left
  // out, shorter tool buttons).
  function layout() {
    for (const level of kFitLevels) {
      if (level) document.body.dataset.fit = level;
      else delete document.body.dataset.fit;
      layoutOnce(level);
      if (fitsViewport()) return;
    }
  }

  function fitsViewport() {
    const w = document.documentElement.clientWidth;
    const h = document.documentElement.clientHeight;
    const e = document.scrollingElement;
    if (e.scrollWidth > w || e.scrollHeight > h) return false;
    const shown = [...controls.querySelectorAll('button, input')];
    if (!view.classList.contains('sr-only')) shown.push(view);
    for (const c of shown) {
      if (c.closest('[hidden]')) continue;
      const r = c.getBoundingClientRect();
      if (r.width === 0 && r.height === 0) continue;
      if (r.left < 0 || r.top < 0 || r.right > w || r.bottom > h) return false;
    }
    return true;
  }

  function layoutOnce(level) {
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
    const viewMin = level ? kViewTightMinHeightPx : kViewMinHeightPx;
    if (besideQuery.matches) {
      mode = 'beside';
      app.className = mode;
      // The narrowest column, from its usual width, that holds the controls
      // (and a few lines of the text) in the height there is.
      let column = Math.min(width * 0.45, kSideColumnPx);
      let used = controlsHeight(column);
      const room = height - (viewShown ? viewMin + gap : 0);
      while (used > room && column < width * kSideColumnMaxShare) {
        column = Math.min(width * kSideColumnMaxShare, column + 24);
        used = controlsHeight(column);
      }
      w = fit(width - column - gap, height);
      if (viewShown) {
        // Where the picture, as wide as its side allows, leaves room under
        // it (a phone held sideways), the text goes there and the controls
        // keep their column; else it goes under the controls.
        let under = column;
        let usedAlone = used;
        while (controlsHeight(under) > height && under < width * kSideColumnMaxShare) under += 24;
        usedAlone = controlsHeight(under);
        const wUnder = fit(width - under - gap, height);
        const below = height - Math.floor((wUnder * 3) / 4) - gap;
        if (usedAlone <= height && below >= kViewUnderMinPx) {
          mode = 'beside view-under';
          app.className = mode;
          w = wUnder;
          view.style.width = w + 'px';
          view.style.maxHeight = Math.floor(below) + 'px';
        } else {
          controlsHeight(column);
          view.style.width = Math.floor(column) + 'px';
          view.style.maxHeight = Math.max(viewMin, height - used - gap) + 'px';
        }
      }
    } else {
      mode = '';
      app.className = mode;
      const used = controlsHeight(width) + gap;
      // The text takes what a picture as wide as the window leaves, and at least a few lines.
      const left = height - used - (width * 3) / 4 - gap;
      const viewHeight = viewShown ? Math.min(view.scrollHeight + 2, Math.max(viewMin, left)) : 0;
      if (viewShown) view.style.maxHeight = Math.floor(viewHeight) + 'px';
      w = fit(width, height - used - (viewShown ? viewHeight + gap : 0));
      // A picture narrower than the window (the controls taking their rows
      // first): the text under it is as wide as it, and lines up with it.
      if (viewShown && w < width) view.style.width = w + 'px';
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
    onRuntimeInitialized: () => {
      page.runtimeReady = true;
      for (const listener of page.runtimeListeners) listener();
      page.requestFrame();
    },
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
  startPlaying();
  showPlaying();
  layout();
  canvas.focus();
})();
