// The high-contrast palette: the page's High contrast button, remembered in
// this browser. Where the student has not chosen, it follows the system (a
// request for more contrast, or forced colours), and a page address with
// ?contrast=high turns it on for the visit (a platform's or a teacher's link;
// ?contrast=normal turns it off).
'use strict';

(function () {
  const kStorageKey = 'kinetra.highContrast';
  const page = window.kinetra;
  const button = document.getElementById('contrast');
  if (!page || !button) return;

  function stored() {
    try {
      return window.localStorage.getItem(kStorageKey);
    } catch (error) {
      return null;  // storage refused: a choice lasts for this visit
    }
  }

  const systemQuery = window.matchMedia('(prefers-contrast: more), (forced-colors: active)');
  const asked = new URLSearchParams(window.location.search).get('contrast');
  let chosen = asked === 'high' ? 'on' : asked === 'normal' ? 'off' : stored();

  function on() {
    return chosen === 'on' || (chosen !== 'off' && systemQuery.matches);
  }
  page.highContrast = on;

  function apply() {
    button.setAttribute('aria-pressed', String(on()));
    if (window.Module && window.Module._kinetra_set_high_contrast)
      window.Module._kinetra_set_high_contrast(on() ? 1 : 0);
  }

  button.addEventListener('click', () => {
    chosen = on() ? 'off' : 'on';
    try {
      window.localStorage.setItem(kStorageKey, chosen);
    } catch (error) {
      // not remembered
    }
    apply();
  });
  systemQuery.addEventListener('change', apply);

  if (page.runtimeReady) apply();
  else {
    page.runtimeListeners.push(apply);
    button.setAttribute('aria-pressed', String(on()));
  }
})();
