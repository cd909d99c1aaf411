# Shared by tools/run, tools/test and tools/bench: packages, builds, the virtual display and Wine.
# Source it; it expects `set -euo pipefail` from the caller.

TIZMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages the builds and tests use.
TIZMO_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev googletest libstb-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine xvfb imagemagick python3-pefile
  wixl zip unzip
)

# Installs the packages named (none named: TIZMO_PACKAGES) that are missing.
tizmo_install_missing() {
  local missing=() p wanted=("$@")
  [ $# -gt 0 ] || wanted=("${TIZMO_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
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

# The project's one version number, project() in CMakeLists.txt, as the configured mingw build has it.
tizmo_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$TIZMO_ROOT/build/mingw/CMakeCache.txt"
}

# Builds the Windows Installer package of a version: tizmo_build_msi VERSION OUTPUT. It takes the
# program and the installer's actions from the mingw build. The ProductCode is derived from the
# UpgradeCode and the version, so two builds of one version are one product, never two entries.
tizmo_build_msi() {
  local version=$1 out wxs=packaging/TizmoVorneo.wxs upgrade_code product_code
  out=$(realpath -m "$2")
  upgrade_code=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/\1/p' "$TIZMO_ROOT/$wxs")
  product_code=$(python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
    "$upgrade_code" "$version")
  # wixl finds the files by paths relative to where it runs (absolute ones it refuses).
  (cd "$TIZMO_ROOT" && wixl -a x64 -o "$out" -D Version="$version" -D ProductCode="$product_code" \
    -D ProgramFile=build/mingw/app/TizmoVorneo.exe \
    -D SetupActions=build/mingw/packaging/TizmoSetup.dll -D IconFile=app/tizmo.ico "$wxs")
}

# A private virtual display. Xvfb picks a free display number itself and writes it to us once it
# is ready, so runs side by side never share a display.
tizmo_start_xvfb() {
  local fifo n=
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  TIZMO_XVFB_PID=$!
  read -r n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "could not start Xvfb" >&2
    return 1
  fi
  export DISPLAY=":$n"
}

# One Wine prefix per checkout (TIZMO_WINEPREFIX names another), created once and reused; Wine's own virtual desktop gives windows
# frames and keeps hide/destroy fast on a bare X server.
tizmo_wine_prefix() {
  export WINEPREFIX="${TIZMO_WINEPREFIX:-$TIZMO_ROOT/build/wineprefix}" WINEDEBUG=-all
  # No Mono or Gecko downloads (TIZMO_WINEDLLOVERRIDES replaces the list).
  export WINEDLLOVERRIDES="${TIZMO_WINEDLLOVERRIDES:-mscoree,mshtml=}"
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
