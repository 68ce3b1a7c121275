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
  const page = window.kinetra;
  if (!page || typeof page.press !== 'function') return;
  const controls = document.getElementById('controls');
  const keybar = document.getElementById('keybar');

  const box = document.createElement('div');
  box.id = 'settings';
  box.setAttribute('role', 'group');
  box.setAttribute('aria-label', 'Picture settings');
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
    const settings = button('Settings', 'Settings of the picture', () => press('S'));
    const vectors = button('Vectors', 'Show or hide the vectors and their values', () => press('V'));
    const graph = button('Graph', 'Show or hide the graph', () => press('G'));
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
      row.append(button('\u2212', 'Less: ' + s.spoken, change('Left')), value,
                 button('+', 'More: ' + s.spoken, change('Right')));
      return row;
    });
    const play = button('Play', 'Play the picture again with these values', () => press('Enter'));
    const close = button('Close', 'Close the settings, keeping the values', () => press('Esc'));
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
