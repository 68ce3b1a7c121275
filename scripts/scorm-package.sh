#!/usr/bin/env bash
# Builds the SCORM 1.2 package of the browser tutorial, for a school's learning
# platform (Moodle, Canvas, Blackboard ...): builds the browser bundle
# (scripts/web-build.sh) and zips its site/ folder with an imsmanifest.xml into
# build-web-wasm/kinetra-scorm12.zip (or $KINETRA_WEB_BUILD_DIR/...).
#   scripts/scorm-package.sh [--no-build]   (--no-build: package the site as it stands)
# KINETRA_MASTERY_SCORE (default 75) is the pass mark in the manifest: the
# share, 0 to 100, of the sixteen problems answered right at the first try.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_WEB_BUILD_DIR:-$root/build-web-wasm}
mastery=${KINETRA_MASTERY_SCORE:-75}
# KINETRA_SCORM_PREDICTIONS (on or off, default on): whether the package's page
# asks a prediction before each moving picture until the student switches it.
predictions=${KINETRA_SCORM_PREDICTIONS:-on}
if [ "$predictions" != on ] && [ "$predictions" != off ]; then
  echo "scorm: KINETRA_SCORM_PREDICTIONS must be on or off, not '$predictions'" >&2
  exit 2
fi
if ! [[ $mastery =~ ^[0-9]+$ ]] || [ "$mastery" -gt 100 ]; then
  echo "scorm: KINETRA_MASTERY_SCORE must be a whole number from 0 to 100, not '$mastery'" >&2
  exit 2
fi
bash "$root/scripts/ensure-packages.sh" zip
[ "${1:-}" = --no-build ] || bash "$root/scripts/web-build.sh"
site=$build/site
if [ ! -f "$site/index.html" ] || [ ! -f "$site/scorm.js" ]; then
  echo "scorm: no browser bundle with scorm.js in $site (run scripts/web-build.sh)" >&2
  exit 1
fi
version=$(sed -n -E 's/^project\(Kinetra VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")

stage=$build/scorm12
rm -rf "$stage"
mkdir -p "$stage"
cp -R "$site"/. "$stage"/
sed -i "s|<html lang=\"en\"|<html lang=\"en\" data-predictions=\"$predictions\"|" "$stage/index.html"
mapfile -t files < <(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
for file in "${files[@]}"; do
  if ! [[ $file =~ ^[A-Za-z0-9._/-]+$ ]]; then
    echo "scorm: cannot list '$file' in the manifest (only letters, digits, . _ - /)" >&2
    exit 1
  fi
done

# One SCO, the page; every file of the bundle is its resource's.
{
  cat <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="kinetra-scorm12" version="${version:-1}"
          xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="kinetra">
    <organization identifier="kinetra">
      <title>Kinetra: classical mechanics</title>
      <item identifier="kinetra-tutorial" identifierref="kinetra-page" isvisible="true">
        <title>Kinetra: Newton's laws, rotation and sixteen problems</title>
        <adlcp:masteryscore>$mastery</adlcp:masteryscore>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="kinetra-page" type="webcontent" adlcp:scormtype="sco" href="index.html">
EOF
  for file in "${files[@]}"; do
    echo "      <file href=\"$file\"/>"
  done
  cat <<EOF
    </resource>
  </resources>
</manifest>
EOF
} >"$stage/imsmanifest.xml"

zip=$build/kinetra-scorm12.zip
rm -f "$zip"
# The manifest at the root, first; no directory entries, no extra attributes.
(cd "$stage" && zip -q -X -D "$zip" imsmanifest.xml "${files[@]}")
echo "scorm: $zip ($(stat -c %s "$zip") bytes, ${#files[@]} files and imsmanifest.xml, mastery score $mastery)"
