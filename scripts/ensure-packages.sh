#!/usr/bin/env bash
# Installs the Debian packages given as arguments when they are missing:
# through apt-get as root, through sudo otherwise. Prints one clear line and
# fails when it cannot. Sourced or run by the top-level scripts.
set -euo pipefail

missing=()
for pkg in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "kinetra: missing packages (${missing[*]}) and no apt-get here to install them" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "kinetra: missing packages (${missing[*]}); run as root or install sudo to install them" >&2
  exit 1
fi
echo "kinetra: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# The log is a private file of its own (never a fixed name in /tmp, which
# another user could have made first), kept only when the install fails.
log=$(mktemp "${TMPDIR:-/tmp}/kinetra-apt.XXXXXX")
if ! { "${as_root[@]}" apt-get update -qq && "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  echo "kinetra: could not install ${missing[*]} (see $log)" >&2
  exit 1
fi
rm -f "$log"
