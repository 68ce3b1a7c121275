#!/usr/bin/env bash
# Builds the SCORM 1.2 package of the browser tutorial, for a school's learning
# platform (Moodle, Canvas, Blackboard ...): builds the browser bundle
# (scripts/web-build.sh) and zips its site/ folder with an imsmanifest.xml into
# build-web-wasm/kinetra-scorm12.zip (or $KINETRA_WEB_BUILD_DIR/...).
#   scripts/scorm-package.sh [--no-build]   (--no-build: package the site as it stands)
# KINETRA_MASTERY_SCORE (default 75) is the pass mark the tutorial judges by
# once every problem has a first answer: the share, 0 to 100, of the sixteen
# answered right at the first try. It goes into the package's index.html, not
# into the manifest: a platform that reads a mastery score from the manifest
# turns any score sent into passed or failed when a session ends.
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
# The pass mark, for web/scorm.js.
sed -i "s|<meta charset=\"utf-8\">|&\n<meta name=\"kinetra-mastery-score\" content=\"$mastery\">|" "$stage/index.html"
grep -q "name=\"kinetra-mastery-score\" content=\"$mastery\"" "$stage/index.html" ||
  { echo "scorm: could not put the mastery score into index.html" >&2; exit 1; }
sed -i "s|<html lang=\"en\"|<html lang=\"en\" data-predictions=\"$predictions\"|" "$stage/index.html"
mapfile -t files < <(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
for file in "${files[@]}"; do
  if ! [[ $file =~ ^[A-Za-z0-9._/-]+$ ]]; then
    echo "scorm: cannot list '$file' in the manifest (only letters, digits, . _ - /)" >&2
    exit 1
  fi
done
# The control files: the schemas the manifest names, at the package's root.
schemas=(imscp_rootv1p1p2.xsd adlcp_rootv1p2.xsd ims_xml.xsd)
for schema in "${schemas[@]}"; do
  cp "$root/packaging/scorm12/$schema" "$stage/$schema"
done

# One SCO, the page; every file of the bundle is its resource's.
{
  cat <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="kinetra-scorm12" version="${version:-1}"
          xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
          xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
          xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="kinetra">
    <organization identifier="kinetra">
      <title>Kinetra: classical mechanics</title>
      <item identifier="kinetra-tutorial" identifierref="kinetra-page" isvisible="true">
        <title>Kinetra: Newton's laws, rotation and sixteen problems</title>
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
(cd "$stage" && zip -q -X -D "$zip" imsmanifest.xml "${schemas[@]}" "${files[@]}")
echo "scorm: $zip ($(stat -c %s "$zip") bytes, ${#files[@]} files, imsmanifest.xml and ${#schemas[@]} schemas, mastery score $mastery)"
