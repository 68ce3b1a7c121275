// The page's setting for the predictions before the lessons' moving pictures:
// a button among the page's tools, remembered in this browser. Off by default;
// on by default in the classroom package (data-predictions="on" on <html>).
// The program reads it when it starts.
'use strict';

(function () {
  const message = window.message || ((context, english) => english);  // web/messages.js
  const kStorageKey = 'kinetra.predictions';
  const page = window.kinetra;
  const tools = document.getElementById('tools');
  if (!page || !tools) return;

  function stored() {
    try {
      return window.localStorage.getItem(kStorageKey);
    } catch (error) {
      return null;  // storage refused (a private window, a sandboxed frame)
    }
  }

  function store(on) {
    try {
      window.localStorage.setItem(kStorageKey, on ? 'on' : 'off');
    } catch (error) {
      // Kept for this page only.
    }
  }

  let on = stored() === null ? document.documentElement.dataset.predictions === 'on' : stored() === 'on';

  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'predictions';
  function show() {
    button.textContent = on
      // Translators: the page's predictions button while they are on (a button about 130 pixels wide).
      ? message('browser page/tools', 'Predictions on')
      // Translators: the page's predictions button while they are off.
      : message('browser page/tools', 'Predictions off');
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
    // Translators: the predictions button's tooltip: one sentence, no limit of room.
    button.title = message('browser page/tools', 'A prediction before each moving picture; a change counts from the next start ' +
                   '(P on the main menu switches it at once)');
  }
  button.addEventListener('click', () => {
    on = !on;
    store(on);
    show();
    page.announce(on
      // Translators: announced when the predictions button switches them on.
      ? message('browser page/tools', 'Predictions on from the next start')
      // Translators: announced when the predictions button switches them off.
      : message('browser page/tools', 'Predictions off from the next start'));
  });
  show();
  // The catalogue arrives after the page is built: say the label again in it.
  if (window.kinetraMessages) window.kinetraMessages.onLoad(show);
  tools.prepend(button);

  page.predictions = () => on;
  // The program's own state at each wait: P on the main menu switches it at
  // once, and the button shows (and keeps) what P chose.
  page.predictionsState = (programOn) => {
    if (programOn === on) return;
    on = programOn;
    store(on);
    show();
  };
})();
