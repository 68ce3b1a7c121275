// The language of the tutorial in the browser. The program reads the
// catalogue of the language chosen (locale-CODE.mo beside the page, fetched
// only for that language) from its data directory, /data/locale/CODE/, and
// starts with --lang CODE; the page's lang attribute follows it.
//
// The choice, first that holds: the address's ?lang=CODE; the student's
// choice on the page's selector (remembered); the learning platform's
// preference (window.kinetraPlatformLanguage, a BCP 47 code set before the
// program starts, or the kinetra:platform-language event); the browser's
// languages (navigator.languages). A language without a catalogue gives
// English.
(function () {
  'use strict';
  const kKey = 'kinetra.language';
  // The languages the build ships, with their own names.
  let shipped = [];

  function remembered() {
    try {
      return localStorage.getItem(kKey) || '';
    } catch (e) {
      return '';
    }
  }

  function remember(code) {
    try {
      localStorage.setItem(kKey, code);
    } catch (e) {
      // A page without storage keeps the choice for this visit only.
    }
  }

  // The shipped catalogue a BCP 47 tag asks for: es-ES, es_MX, es give es;
  // en (or nothing that is shipped) gives ''.
  function catalogueFor(tag) {
    if (!tag) return null;
    const t = String(tag).trim().replace('-', '_');
    if (/^en(_|$)/i.test(t)) return '';
    const codes = shipped.map((l) => l.code);
    if (codes.includes(t)) return t;
    const base = t.split('_')[0].toLowerCase();
    if (codes.includes(base)) return base;
    return null;
  }

  function chooseLanguage() {
    const asked = new URLSearchParams(location.search).get('lang');
    for (const tag of [asked, remembered(), window.kinetraPlatformLanguage,
      ...(navigator.languages || [navigator.language])]) {
      const code = catalogueFor(tag);
      if (code !== null) return code;
    }
    return '';
  }

  // The program's own name of a language (its catalogue's "language/name").
  function nameOf(code) {
    if (!code) return 'English';
    const found = shipped.find((l) => l.code === code);
    return found ? found.name : code;
  }

  function showSelector(current) {
    const tools = document.getElementById('tools');
    if (!tools || shipped.length === 0) return;
    // Styled as the page's tool buttons; on a page fitted to a small screen
    // (body[data-fit]) the selector gives up its room to the keys and the
    // picture: the address's ?lang= and the browser's languages still choose.
    const style = document.createElement('style');
    style.textContent = '#tools .language select { font-size: 15px; color: #ddd; background: #222;' +
      ' border: 1px solid #555; min-height: 44px; }' +
      ' body[data-fit] #tools .language { display: none; }';
    document.head.appendChild(style);
    const label = document.createElement('label');
    label.className = 'language';
    const select = document.createElement('select');
    select.id = 'language';
    // The selector's label is the same in every language: a globe and the
    // word in the language shown.
    select.setAttribute('aria-label', 'Language / Idioma / Langue');
    for (const code of [''].concat(shipped.map((l) => l.code))) {
      const option = document.createElement('option');
      option.value = code;
      option.textContent = nameOf(code);
      option.lang = code || 'en';
      option.selected = code === current;
      select.appendChild(option);
    }
    select.addEventListener('change', () => {
      remember(select.value || 'en');
      // The address's ?lang= would win over the choice: it goes.
      const url = new URL(location.href);
      url.searchParams.delete('lang');
      location.replace(url.href);
    });
    label.appendChild(select);
    tools.appendChild(label);
  }

  const page = window.kinetra || {};
  const module = window.Module;
  if (!module) return;
  // The languages the build ships (tools/web_languages.py writes them here).
  shipped = /* @KINETRA_LANGUAGES@ */ [];
  let started = false;
  let chosen = '';

  // The choice, and the program's command line for it (read when kinetra.js
  // starts, so made before it).
  function choose() {
    chosen = chooseLanguage();
    page.language = chosen || 'en';
    document.documentElement.lang = chosen || 'en';
    module.arguments = ['--lang', chosen || 'en'];
  }
  choose();
  showSelector(chosen);

  // Before the program's main: the catalogue in its data directory.
  module.preRun = (module.preRun || []).concat([() => {
    started = true;
    if (!chosen) return;
    const code = chosen;
    module.addRunDependency('language');
    fetch('locale-' + code + '.mo').then((r) => {
      if (!r.ok) throw new Error('locale-' + code + '.mo: ' + r.status);
      return r.arrayBuffer();
    }).then((bytes) => {
      // The page's own texts from the same catalogue (web/messages.js).
      if (window.kinetraMessages) window.kinetraMessages.load(bytes);
      module.FS.mkdirTree('/data/locale/' + code);
      module.FS.writeFile('/data/locale/' + code + '/kinetra.mo', new Uint8Array(bytes));
    }).catch((error) => {
      // The program, given a language it has no catalogue of, speaks English.
      console.warn('no catalogue for ' + code + ', English instead:', error);
      document.documentElement.lang = 'en';
      page.language = 'en';
    }).finally(() => module.removeRunDependency('language'));
  }]);

  // A platform that tells its preference by the event counts when it comes
  // before the program starts; later, the program is not restarted under the
  // student's hands.
  window.addEventListener('kinetra:platform-language', (event) => {
    const tag = (event && event.detail) || window.kinetraPlatformLanguage;
    if (!tag || started) return;
    window.kinetraPlatformLanguage = tag;
    choose();
    const select = document.getElementById('language');
    if (select) select.value = chosen;
  });
  page.languageName = () => nameOf(page.language === 'en' ? '' : page.language);
})();
