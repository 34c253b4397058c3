# A display for the benchmark scripts that run the game in a window. Sourced; then
#   need_display WxH "$0" ARGS...
# returns at once when there is a display; without one it runs the script again under
# xvfb-run on a screen of WxH (Debian's xvfb, with Mesa's libgl1-mesa-dri for OpenGL), or
# skips it (exit 0, saying why) when xvfb-run is missing.
need_display() {
    local screen="$1"
    shift
    [ -n "${DISPLAY:-}" ] && return 0
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "$(basename "$1"): skipped: no display and no xvfb-run (apt-get install xvfb libgl1-mesa-dri)"
        exit 0
    fi
    exec xvfb-run -a -s "-screen 0 ${screen}x24" "$@"
}
