// The page's own texts in the language of the tutorial: the same catalogue
// as the program's (locale-CODE.mo, GNU gettext's compiled form), looked up
// by context and English text, the English standing where it has none.
//
//   message('browser page/tools', 'Show text')
//
// tools/extract_messages.py finds every such call in web/ (with the
// `// Translators:` comment lines above it), and every element of the page
// marked data-message="CONTEXT" (its text; data-message-label="CONTEXT" for
// its aria-label), for po/kinetra.pot. web/language.js hands the catalogue
// over once fetched; the marked elements then show their translation, and
// whoever asks message() from then on is answered in the language.
'use strict';

(function () {
  let translations = new Map();
  const listeners = [];

  // The entries of a .mo file's bytes (either byte order); an empty map for
  // bytes that are not one, or a cut one.
  function parse(buffer) {
    const found = new Map();
    const view = new DataView(buffer);
    if (view.byteLength < 28) return found;
    const magic = view.getUint32(0, true);
    const little = magic === 0x950412de;
    if (!little && magic !== 0xde120495) return found;
    const word = (at) => view.getUint32(at, little);
    const count = word(8), originals = word(12), translated = word(16);
    const decoder = new TextDecoder('utf-8', { fatal: true });
    const text = (table, i) => {
      const at = table + 8 * i;
      if (at + 8 > view.byteLength) throw new RangeError('table');
      const length = word(at), offset = word(at + 4);
      if (offset + length > view.byteLength) throw new RangeError('string');
      return decoder.decode(new Uint8Array(buffer, offset, length));
    };
    try {
      for (let i = 0; i < count; i++) {
        const id = text(originals, i);
        const value = text(translated, i).split('\0')[0];
        if (id && value) found.set(id.split('\0')[0], value);
      }
    } catch (e) {
      return new Map();
    }
    return found;
  }

  // The translation of `english` in `context`, or `english`.
  function message(context, english) {
    return translations.get(context + '\u0004' + english) || english;
  }

  // The marked elements of the page in the language in force.
  function relabel(root) {
    for (const element of (root || document).querySelectorAll('[data-message]')) {
      if (element.dataset.english === undefined) element.dataset.english = element.textContent;
      element.textContent = message(element.dataset.message, element.dataset.english);
    }
    for (const element of (root || document).querySelectorAll('[data-message-label]')) {
      if (element.dataset.englishLabel === undefined) element.dataset.englishLabel = element.getAttribute('aria-label');
      element.setAttribute('aria-label', message(element.dataset.messageLabel, element.dataset.englishLabel));
    }
  }

  window.message = message;
  window.kinetraMessages = {
    // The catalogue's bytes (an ArrayBuffer): its texts from now on.
    load(buffer) {
      translations = parse(buffer);
      relabel();
      for (const listener of listeners) listener();
    },
    // Called each time a catalogue is loaded (to say again what is shown).
    onLoad(listener) { listeners.push(listener); },
    relabel,
    size: () => translations.size,
  };
})();
