// Read aloud: with it on, what a reader hears is spoken through the
// browser's speech synthesis in the page's language (the lang of <html>):
// each new screen's whole text (a page, a problem's question and answers, an
// explanation, a picture's description), the feedback on an answer, and each
// answer moved to. Ctrl, or turning it off, stops the speaking.
'use strict';

(function () {
  const message = window.message || ((context, english) => english);  // web/messages.js
  const page = window.kinetra;
  const button = document.getElementById('read-aloud');
  if (!page || !button) return;
  const synth = window.speechSynthesis;
  let on = false;

  function speak(text) {
    if (!on || !synth || !text) return;
    synth.cancel();
    const utterance = new SpeechSynthesisUtterance(text);
    utterance.lang = document.documentElement.lang || 'en';
    page.spoken.push(text);
    synth.speak(utterance);
  }

  function stop() {
    if (synth) synth.cancel();
  }

  function show() {
    button.setAttribute('aria-pressed', String(on));
    button.textContent = on
      // Translators: the page's Read aloud button while it is on (a button about 110 pixels wide).
      ? message('browser page/tools', 'Read aloud: on')
      // Translators: the page's button that has the screen's text spoken (a button about 110 pixels wide).
      : message('browser page/tools', 'Read aloud');
  }

  if (!synth) button.hidden = true;
  button.addEventListener('click', () => {
    on = !on;
    if (!on) stop();
    show();
    if (on) speak(page.screenText());
  });
  window.addEventListener('keydown', (event) => {
    if (event.key === 'Control') stop();
  }, { capture: true });
  page.speechListeners.push(speak);
  page.stopReading = stop;
  show();
})();
