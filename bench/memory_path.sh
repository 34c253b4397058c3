#!/usr/bin/env bash
# Peak resident memory of the whole game process along a player's path: `--demo --career N`
# starts at the main menu and taps its way to the home screen, into the next level, through
# the win and back home, as a new player would. GNU time's maximum resident set size, for:
#   window    the path to the first level won, in a real window (SDL_VIDEODRIVER unset)
#   career    a 20-level career in one window
#   headless  the path to the first level won, headless
# Without a display it starts Xvfb itself (a 1280 x 1440 screen), which needs the Debian
# packages xvfb and libgl1-mesa-dri. $1: the game; $2: the rows to run (default all three);
# SDL_RENDER_DRIVER and other SDL settings pass through to the game.
set -euo pipefail
game="${1:-build/src/app/mahjong}"
rows="${2:-window career headless}"
if [ ! -x /usr/bin/time ]; then
    echo "memory_path.sh: skipped: GNU time is missing (apt-get install time)"
    exit 0
fi
source "$(dirname "${BASH_SOURCE[0]}")/common/display.sh"
if [[ "$rows" == *window* || "$rows" == *career* ]]; then
    need_display 1280x1440 "$0" "$game" "$rows"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# $1: the row's name; the rest: the game's options. Prints the peak in MB, the threads at
# the busiest moment seen (sampled twice a second) and the CPU over the run.
run() {
    local name="$1"
    shift
    local save report
    save="$(mktemp -d "$work/save.XXXX")"
    report="$work/$name.time"
    /usr/bin/time -f "%M %U %S %e" -o "$report" "$game" "$@" --save-dir "$save" >"$work/$name.log" 2>&1 &
    local pid=$! threads=0 child t
    while kill -0 "$pid" 2>/dev/null; do
        child="$(pgrep -P "$pid" -n || true)"
        if [ -n "$child" ] && [ -r "/proc/$child/status" ]; then
            t="$(awk '/^Threads:/ {print $2}' "/proc/$child/status" 2>/dev/null || echo 0)"
            [ "${t:-0}" -gt "$threads" ] && threads="$t"
        fi
        sleep 0.5
    done
    wait "$pid" || true
    if ! grep -q '"result":"done"' "$work/$name.log"; then
        echo "$name: the career did not finish:"
        tail -n 5 "$work/$name.log"
        return 1
    fi
    local kb user sys wall
    read -r kb user sys wall <"$report"
    awk -v n="$name" -v k="$kb" -v u="$user" -v s="$sys" -v w="$wall" -v th="$threads" \
        'BEGIN { printf "%-9s peak resident memory %6.1f MB, %s threads at most, CPU %3.0f%% of a core over %.1f s\n",
                 n, k / 1024, th, 100 * (u + s) / w, w }'
}

status=0
for row in $rows; do
    case "$row" in
        window) (unset SDL_VIDEODRIVER; run window --demo --career 1) || status=1 ;;
        career) (unset SDL_VIDEODRIVER; run career --demo --career 20) || status=1 ;;
        headless) run headless --headless --demo --career 1 || status=1 ;;
        *) echo "memory_path.sh: unknown row $row (window, career, headless)"; status=2 ;;
    esac
done
exit "$status"
