#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# only those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  qt6-l10n-tools qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev
  fonts-ipafont-gothic fonts-liberation2
  xvfb xauth x11-apps imagemagick librsvg2-bin xdotool faketime openbox x11-xkb-utils x11-utils libxkbcommon-dev libxkbcommon-x11-dev libxcb1-dev libfontconfig-dev python3
  dbus at-spi2-core python3-pyatspi xclip orca
  weston qt6-wayland
  clang libclang-rt-14-dev
  locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The GUI tests also run in a German session, to prove numbers ignore the locale;
# the message boxes are tested in English, German and Japanese sessions.
for name in de_DE en_US ja_JP; do
  if ! locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8$"; then
    as_root localedef -i "$name" -f UTF-8 "$name.UTF-8" || echo "note: could not generate $name.UTF-8"
  fi
done
