#!/usr/bin/env bash
# Installs the Debian packages Velmarind needs to build, run and test.
# Only missing packages are installed; runs apt-get directly as root, through sudo otherwise.
set -euo pipefail

PACKAGES=(
  # build (ccache: repeated builds compile only what changed, also in a fresh clone)
  g++ cmake ninja-build pkg-config ccache
  # windows, printing, pictures; Qt's own dialogs in the user's language
  qt6-base-dev libgl-dev qt6-translations-l10n
  # built-in synthesiser and its General MIDI soundfont
  libfluidsynth-dev timgm6mb-soundfont
  # MIDI ports over the ALSA sequencer
  librtmidi-dev libasound2-dev
  # microphone capture and detection
  portaudio19-dev libaubio-dev
  # data archives, e-mail hand-over
  unzip zip xdg-utils
  # fonts: Liberation for Arial/Times, Noto for the music symbols
  fonts-liberation2 fonts-noto-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
