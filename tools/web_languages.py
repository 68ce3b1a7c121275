#!/usr/bin/env python3
"""Puts the message catalogues beside the browser page.

    tools/web_languages.py PO_DIR LOCALE_DIR SITE_DIR

For each po/CODE.po whose compiled catalogue LOCALE_DIR/CODE/kinetra.mo the
build made: SITE_DIR/locale-CODE.mo, and SITE_DIR/languages.json listing
[{"code": CODE, "name": the language's own name}] (its "language/name"
message), the same list written into SITE_DIR/language.js. The
pseudo-locale qps is for the tests and is left out.
"""

import glob
import json
import os
import re
import shutil
import sys


def own_name(po):
    with open(po, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r'msgctxt "language/name"\nmsgid "English"\nmsgstr "((?:[^"\\]|\\.)*)"', text)
    return m.group(1) if m and m.group(1) else None


def main():
    po_dir, locale_dir, site = sys.argv[1:4]
    languages = []
    for po in sorted(glob.glob(os.path.join(po_dir, "*.po"))):
        code = os.path.splitext(os.path.basename(po))[0]
        mo = os.path.join(locale_dir, code, "kinetra.mo")
        if code == "qps" or not os.path.exists(mo):
            continue
        shutil.copyfile(mo, os.path.join(site, f"locale-{code}.mo"))
        languages.append({"code": code, "name": own_name(po) or code})
    listed = json.dumps(languages, ensure_ascii=False)
    with open(os.path.join(site, "languages.json"), "w", encoding="utf-8") as f:
        f.write(listed)
    # The page's script knows them at once, before the program starts.
    script = os.path.join(site, "language.js")
    with open(script, encoding="utf-8") as f:
        text = f.read()
    if "/* @KINETRA_LANGUAGES@ */ []" not in text:
        raise SystemExit("web/language.js has no place for the languages")
    with open(script, "w", encoding="utf-8") as f:
        f.write(text.replace("/* @KINETRA_LANGUAGES@ */ []", listed))


if __name__ == "__main__":
    main()
