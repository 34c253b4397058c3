#!/usr/bin/env bash
# Installs the Debian packages of the lists in scripts/packages/ it is given by name, e.g.
#   bash scripts/setup.sh game      # building and running the game alone (scripts/play.sh)
#   bash scripts/setup.sh           # every list: the game, its tools, tests and browser build
# Non-interactive and idempotent: packages already present are skipped, and the
# package lists are refreshed only when something is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

lists=()
if [ $# -eq 0 ]; then
  lists=("$here"/packages/*.txt)
else
  for name in "$@"; do
    list="$here/packages/${name%.txt}.txt"
    if [ ! -f "$list" ]; then
      echo "setup: no package list $list (the lists: $(cd "$here/packages" && ls -- *.txt | sed 's/\.txt$//' | paste -sd ' ' -))" >&2
      exit 2
    fi
    lists+=("$list")
  done
fi
mapfile -t wanted < <(cat "${lists[@]}" | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)

# A package whose triggers are still to run (another apt is finishing) is installed all the same.
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null |
      grep -Eq '^install ok (installed|triggers-pending|triggers-awaited)$'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#wanted[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# When another apt holds the lock (a desktop's updater, a parallel setup), wait for it.
apt_wait=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${apt_wait[@]}" update -q
$SUDO apt-get "${apt_wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
