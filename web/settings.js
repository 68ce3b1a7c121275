// A finished lesson picture's settings by touch: a Settings button (and
// Vectors and Graph) beside the key bar while a finished picture waits, and,
// while its settings are open, a row for each value with - and + buttons,
// Play and Close. The buttons press the keys the program takes there (S, V,
// G; Up and Down to choose, Left and Right to step, Enter, Esc), one a wait,
// as it takes them; the program says each change, which the page's live
// region reads. kinetra-page.js finds nothing of it: it runs on page.waiting
// and page.settings, which the program calls.
'use strict';

(function () {
  const message = window.message || ((context, english) => english);  // web/messages.js
  const page = window.kinetra;
  if (!page || typeof page.press !== 'function') return;
  const controls = document.getElementById('controls');
  const keybar = document.getElementById('keybar');

  const box = document.createElement('div');
  box.id = 'settings';
  box.setAttribute('role', 'group');
  // Translators: the name a screen reader gives the picture settings' buttons under the picture.
  box.setAttribute('aria-label', message('browser page/picture settings', 'Picture settings'));
  box.hidden = true;
  keybar.after(box);

  // The program's last report of the settings: { chapter, lesson, open, chosen, settings }.
  let state = null;
  // A change asked for by a button: the setting and the key that steps it.
  let pending = null;

  const kKeys = {
    S: { code: 'KeyS', key: 's' },
    V: { code: 'KeyV', key: 'v' },
    G: { code: 'KeyG', key: 'g' },
    Up: { code: 'ArrowUp', key: 'ArrowUp' },
    Down: { code: 'ArrowDown', key: 'ArrowDown' },
    Left: { code: 'ArrowLeft', key: 'ArrowLeft' },
    Right: { code: 'ArrowRight', key: 'ArrowRight' },
    Enter: { code: 'Enter', key: 'Enter' },
    Esc: { code: 'Escape', key: 'Escape' },
  };
  function press(name) {
    page.press(kKeys[name].key, kKeys[name].code);
  }

  function button(text, label, onClick) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    if (label) b.setAttribute('aria-label', label);
    b.addEventListener('click', () => {
      if (page.wait > 0) onClick();
    });
    return b;
  }

  // The next key of a pending change, at a wait of the open settings.
  function step() {
    if (!pending || !state || !state.open || page.wait === 0) return;
    if (state.chosen !== pending.index) {
      press(pending.index > state.chosen ? 'Down' : 'Up');
      return;
    }
    const key = pending.key;
    pending = null;
    press(key);
  }

  function showFinishedPicture() {
    // Translators: the button under a finished picture that opens its settings (the S key): one short word, about 100 pixels.
    const settings = button(message('browser page/picture settings', 'Settings'),
      // Translators: the name a screen reader gives the Settings button.
      message('browser page/picture settings', 'Settings of the picture'), () => press('S'));
    // Translators: the button under a finished picture that shows or hides its vectors (the V key): one short word.
    const vectors = button(message('browser page/picture settings', 'Vectors'),
      // Translators: the name a screen reader gives the Vectors button.
      message('browser page/picture settings', 'Show or hide the vectors and their values'), () => press('V'));
    // Translators: the button under a finished picture that shows or hides its graph (the G key): one short word.
    const graph = button(message('browser page/picture settings', 'Graph'),
      // Translators: the name a screen reader gives the Graph button.
      message('browser page/picture settings', 'Show or hide the graph'), () => press('G'));
    box.replaceChildren(settings, vectors, graph);
    box.hidden = false;
  }

  function showOpenSettings() {
    const rows = state.settings.map((s, index) => {
      const row = document.createElement('div');
      row.className = 'setting';
      const value = document.createElement('span');
      value.className = 'value';
      value.textContent = s.text;
      const change = (key) => () => {
        pending = { index, key };
        step();
      };
      // Translators: the name a screen reader gives a setting's minus button; %s is the setting as spoken ("the slope, 30 degrees").
      row.append(button('\u2212', message('browser page/picture settings', 'Less: %s').replace('%s', s.spoken), change('Left')), value,
                 // Translators: the name a screen reader gives a setting's plus button; %s is the setting as spoken.
                 button('+', message('browser page/picture settings', 'More: %s').replace('%s', s.spoken), change('Right')));
      return row;
    });
    // Translators: the settings' button that plays the picture again with the values chosen (Enter): one short word.
    const play = button(message('browser page/picture settings', 'Play'),
      // Translators: the name a screen reader gives the Play button.
      message('browser page/picture settings', 'Play the picture again with these values'), () => press('Enter'));
    // Translators: the settings' button that closes them (Esc): one short word.
    const close = button(message('browser page/picture settings', 'Close'),
      // Translators: the name a screen reader gives the Close button.
      message('browser page/picture settings', 'Close the settings, keeping the values'), () => press('Esc'));
    const actions = document.createElement('div');
    actions.className = 'setting-actions';
    actions.append(play, close);
    box.replaceChildren(...rows, actions);
    box.hidden = false;
  }

  function update() {
    if (page.wait > 0 && page.graphics && state && state.open && page.offer.includes('Esc')) {
      showOpenSettings();
      step();
    } else if (page.wait > 0 && page.graphics && page.offer.includes('Replay')) {
      state = null;
      pending = null;
      showFinishedPicture();
    } else {
      box.hidden = true;
    }
  }

  page.settings = (json) => {
    state = JSON.parse(json);
    if (!state.open) pending = null;
  };

  const waiting = page.waiting;
  page.waiting = function (...args) {
    waiting.apply(page, args);
    update();
  };
})();
