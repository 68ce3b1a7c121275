#!/usr/bin/env bash
# Builds the cmi5 package of the browser tutorial, for a learning platform
# that launches cmi5 assignable units and keeps xAPI statements (an LMS with
# a learning record store): builds the browser bundle (scripts/web-build.sh)
# and zips its site/ folder with a cmi5.xml (one course, one assignable unit,
# moveOn Passed with a mastery score) into build-web-wasm/kinetra-cmi5.zip
# (or $KINETRA_WEB_BUILD_DIR/...).
#   scripts/cmi5-package.sh [--no-build]   (--no-build: package the site as it stands)
# KINETRA_MASTERY_SCORE (default 75): the pass mark, the share 0 to 100 of the
# sixteen problems answered right at the first try; in cmi5.xml as the
# scaled masteryScore (0.75), which the platform hands the unit in
# LMS.LaunchData, and in the page for a platform that gives none.
# KINETRA_CMI5_PREDICTIONS (on or off, default on): whether the page asks a
# prediction before each moving picture until the student switches it.
# The unit's cmi5 side is the npm package @xapi/cmi5 (packaging/cmi5/,
# installed there by `npm ci`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_WEB_BUILD_DIR:-$root/build-web-wasm}
mastery=${KINETRA_MASTERY_SCORE:-75}
predictions=${KINETRA_CMI5_PREDICTIONS:-on}
if [ "$predictions" != on ] && [ "$predictions" != off ]; then
  echo "cmi5: KINETRA_CMI5_PREDICTIONS must be on or off, not '$predictions'" >&2
  exit 2
fi
if ! [[ $mastery =~ ^[0-9]+$ ]] || [ "$mastery" -gt 100 ]; then
  echo "cmi5: KINETRA_MASTERY_SCORE must be a whole number from 0 to 100, not '$mastery'" >&2
  exit 2
fi
bash "$root/scripts/ensure-packages.sh" zip
command -v npm >/dev/null 2>&1 || bash "$root/scripts/ensure-packages.sh" npm
[ "${1:-}" = --no-build ] || bash "$root/scripts/web-build.sh"
site=$build/site
if [ ! -f "$site/index.html" ] || [ ! -f "$site/cmi5.js" ]; then
  echo "cmi5: no browser bundle with cmi5.js in $site (run scripts/web-build.sh)" >&2
  exit 1
fi
lib=$root/packaging/cmi5
if [ ! -f "$lib/node_modules/@xapi/cmi5/dist/Cmi5.umd.js" ] ||
   [ "$lib/package-lock.json" -nt "$lib/node_modules/.package-lock.json" ]; then
  (cd "$lib" && npm ci --no-audit --no-fund --silent)
fi
version=$(sed -n -E 's/^project\(Kinetra VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")
stamp=$(sed -n -E 's/.*<html lang="en" data-version="([0-9a-f]+)".*/\1/p' "$site/index.html")

stage=$build/cmi5
rm -rf "$stage"
mkdir -p "$stage"
cp -R "$site"/. "$stage"/
cp "$lib/node_modules/@xapi/cmi5/dist/Cmi5.umd.js" "$stage/xapi-cmi5.js"
cp "$lib/node_modules/@xapi/cmi5/LICENSE.md" "$stage/xapi-cmi5-LICENSE.md"
# The page: the pass mark, the predictions, and the cmi5 unit in place of the
# SCORM one (which would look for a SCORM run-time in the frames above).
sed -i "s|<meta charset=\"utf-8\">|&\n<meta name=\"kinetra-mastery-score\" content=\"$mastery\">|" "$stage/index.html"
sed -i "s|<html lang=\"en\"|<html lang=\"en\" data-predictions=\"$predictions\"|" "$stage/index.html"
sed -i -E "s|<script src=\"scorm\.js[^\"]*\"></script>|<script src=\"xapi-cmi5.js?v=$stamp\"></script>\n<script src=\"cmi5.js?v=$stamp\"></script>|" \
  "$stage/index.html"
grep -q "name=\"kinetra-mastery-score\" content=\"$mastery\"" "$stage/index.html" &&
  grep -q "<script src=\"cmi5.js" "$stage/index.html" && ! grep -q "scorm.js" "$stage/index.html" ||
  { echo "cmi5: could not put the mastery score and the cmi5 unit into index.html" >&2; exit 1; }
scaled=$(awk -v m="$mastery" 'BEGIN { printf "%g", m / 100 }')

# One course, one assignable unit: the page. Its ids are the course's and the
# unit's for good (a platform tells a new version of the package by them).
cat >"$stage/cmi5.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<courseStructure xmlns="https://w3id.org/xapi/profiles/cmi5/v1/CourseStructure.xsd">
  <course id="https://github.com/kinetra/kinetra/cmi5/course">
    <title>
      <langstring lang="en-US">Kinetra: classical mechanics</langstring>
    </title>
    <description>
      <langstring lang="en-US">Newton's laws of motion and rotation: lessons with moving pictures, and sixteen problems (version ${version:-1}).</langstring>
    </description>
  </course>
  <au id="https://github.com/kinetra/kinetra/cmi5/tutorial" moveOn="Passed" masteryScore="$scaled" launchMethod="AnyWindow">
    <title>
      <langstring lang="en-US">Kinetra: Newton's laws, rotation and sixteen problems</langstring>
    </title>
    <description>
      <langstring lang="en-US">Passed with $mastery % of the sixteen problems answered right at the first try.</langstring>
    </description>
    <url>index.html</url>
  </au>
</courseStructure>
XML

zip=$build/kinetra-cmi5.zip
rm -f "$zip"
mapfile -t files < <(cd "$stage" && find . -type f ! -name cmi5.xml | sed 's|^\./||' | LC_ALL=C sort)
# cmi5.xml at the root, first; no directory entries, no extra attributes.
(cd "$stage" && zip -q -X -D "$zip" cmi5.xml "${files[@]}")
echo "cmi5: $zip ($(stat -c %s "$zip") bytes, cmi5.xml and ${#files[@]} files, mastery score $scaled)"
