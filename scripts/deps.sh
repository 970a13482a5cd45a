# Sourced by run.sh and test.sh: installs the Debian packages a step needs when they are missing.

VARNETTO_BUILD_PACKAGES="cmake make g++ pkgconf qt6-base-dev libgl-dev libgtest-dev libgmock-dev
  libbenchmark-dev fonts-liberation2 libxcb-shape0-dev libpulse-dev
  libspeechd-dev"
VARNETTO_TEST_PACKAGES="clang clang-format libclang-rt-14-dev xvfb xauth openbox xdotool x11-utils
  x11-xserver-utils faketime locales-all dbus dbus-x11 at-spi2-core python3 python3-gi
  gir1.2-atspi-2.0 python3-pyatspi imagemagick desktop-file-utils appstream lintian dpkg-dev
  file procps util-linux libxcb1-dev libxtst-dev weston qt6-wayland debootstrap fonts-noto-core
  fonts-noto-cjk xclip python3-xlib chrony systemd pulseaudio pulseaudio-utils
  speech-dispatcher speech-dispatcher-espeak-ng gdb"
# chrony: the time-source test runs two private chronyd (neither touches the clock); systemd:
# busctl, through which the program asks systemd-timesyncd, asks the test's stand-in for it.
# pulseaudio, pulseaudio-utils: the sound tests run a private PulseAudio and record it;
# speech-dispatcher with its espeak-ng module: the spoken results' test runs a private one that
# speaks into it.
# gdb: a desktop test whose program did not end or show its window reports every thread's stack.
# The Windows cross build (scripts/windows.sh) and its tests under Wine: GoogleTest's sources,
# the installer's tools, a display for the installed program; the end-to-end suite and the
# benchmarks under Wine also openbox, the host's Python, ImageMagick for the failure screenshots
# and procps; the reading tones' test under Wine the private PulseAudio that Wine's own PulseAudio
# driver (in libwine, through libpulse0) plays to.
VARNETTO_WINDOWS_PACKAGES="cmake make g++ g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  googletest wine wine64 nsis zip util-linux xvfb xauth openbox x11-utils xdotool imagemagick
  python3 procps pulseaudio pulseaudio-utils"

# varnetto_require_packages PKG...: apt-get installs what is missing, as root or through sudo;
# otherwise prints the exact command and stops.
varnetto_require_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      root=(sudo)
    else
      echo "These Debian packages are missing and this user cannot install them. Run as root:" >&2
      echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
  fi
  # No package's service starts while they install (chrony's would set the machine's clock): a
  # policy that refuses every start stands while apt runs, unless the machine has its own.
  local policy=/usr/sbin/policy-rc.d placed=0 status=0
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | "${root[@]}" tee "$policy" >/dev/null
    "${root[@]}" chmod 755 "$policy"
    placed=1
  fi
  "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    "${root[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y --no-install-recommends "${missing[@]}" || status=$?
  [ "$placed" -eq 0 ] || "${root[@]}" rm -f "$policy"
  return "$status"
}

# varnetto_configure BUILD-DIR CMAKE-ARGS...: configures the source tree here into BUILD-DIR,
# quietly; when that fails, shows all that CMake printed and stops.
varnetto_configure() {
  local build=$1
  shift
  mkdir -p "$build"
  if ! cmake -S . -B "$build" "$@" >"$build/configure.log" 2>&1; then
    cat "$build/configure.log" >&2
    echo "Configuring $build failed (the output above is in $build/configure.log)." >&2
    exit 1
  fi
}

varnetto_jobs() { nproc 2>/dev/null || echo 2; }
