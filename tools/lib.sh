# Shared by tools/run, tools/test and tools/bench: packages, builds, the virtual display and Wine.
# Source it; it expects `set -euo pipefail` from the caller.

TIZMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages the builds and tests use.
TIZMO_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev googletest
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine xvfb imagemagick python3-pefile
)

tizmo_install_missing() {
  local missing=() p
  for p in "${TIZMO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# cmake configure + build for one preset (see CMakePresets.json).
tizmo_build() {
  local preset=$1
  shift
  cmake --preset "$preset" -S "$TIZMO_ROOT" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}

# A private virtual display, unless TIZMO_USE_DISPLAY asks for the user's own.
tizmo_start_xvfb() {
  local n
  for n in $(seq 91 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    TIZMO_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && return 0
      sleep 0.1
    done
  done
  echo "could not start Xvfb" >&2
  return 1
}

# One Wine prefix per checkout (TIZMO_WINEPREFIX names another), created once and reused; Wine's own virtual desktop gives windows
# frames and keeps hide/destroy fast on a bare X server.
tizmo_wine_prefix() {
  export WINEPREFIX="${TIZMO_WINEPREFIX:-$TIZMO_ROOT/build/wineprefix}" WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/.tizmo-ready" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.tizmo-ready"
  fi
}

tizmo_stop_wine() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  [ -n "${TIZMO_XVFB_PID:-}" ] && kill "$TIZMO_XVFB_PID" 2>/dev/null || true
}
