#!/usr/bin/env bash
# CI: builds the Debian package as packaging/build-deb.sh does (Debian's
# compiler and linker flags, in BUILD_DIR/package/), builds it again from
# two clean clones and compares (reproducible), builds the sources as a
# packager's plain `cmake` would (the default generator), installs the
# package's build into a staging folder and checks what lands there,
# validates the desktop entry and the AppStream metadata, and runs lintian
# on the package; as root, also installs the package on this machine, runs
# it from /usr/bin and removes it again.
#
#   scripts/check-install.sh            # uses build/ (or $BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build_dir=$(realpath -m "${BUILD_DIR:-build}")
app_id=org.zandrel.Zandrel

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The checkers, and what the build needs for the package, when missing.
tools=(desktop-file-utils appstream appstream-compose lintian dpkg-dev file librsvg2-bin man-db xvfb x11-utils git)
missing=()
for p in "${tools[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Configured again each time, so that a renderer installed just now is found.
echo "== packaging/build-deb.sh"
package_build=$build_dir/package
deb_dir=$build_dir/deb
deb=$(packaging/build-deb.sh "$package_build" "$deb_dir")
echo "$deb"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The package is reproducible: built again from two fresh clones of the
# commit, in folders of other names and depths and at other times, it is
# the same byte for byte. diffoscope (Debian's, optional) shows where not.
echo "== reproducible: the package built from two clean clones"
commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "(the clones build the commit $commit, without the changes not committed)"
again=$build_dir/reproducible
rm -rf "$again"
mkdir -p "$again/one" "$again/two/somewhere/else"
clones=("$again/one/zandrel" "$again/two/somewhere/else/copy-of-zandrel")
rebuilt=()
for clone in "${clones[@]}"; do
  git clone --quiet --no-local --no-checkout "$repo" "$clone"
  git -C "$clone" checkout --quiet --detach "$commit"
  rebuilt+=("$("$clone/packaging/build-deb.sh" "$clone/build-deb" "$clone/deb")") || fail "packaging/build-deb.sh in $clone"
  sleep 1
done
if [ ${#rebuilt[@]} -eq 2 ] && [ -f "${rebuilt[0]}" ] && [ -f "${rebuilt[1]}" ]; then
  echo "${rebuilt[0]}: $(sha256sum <"${rebuilt[0]}" | cut -d' ' -f1)"
  echo "${rebuilt[1]}: $(sha256sum <"${rebuilt[1]}" | cut -d' ' -f1)"
  if cmp -s "${rebuilt[0]}" "${rebuilt[1]}"; then
    echo "the two packages are identical"
  else
    if command -v diffoscope >/dev/null; then
      diffoscope --no-progress --text - "${rebuilt[@]}" | head -200 || true
    else
      cmp "${rebuilt[@]}" || true
    fi
    fail "the package is not reproducible: the two builds differ"
  fi
fi
rm -rf "$again"

# A packager's plain build: CMake's default generator (Unix Makefiles),
# no options, tests included.
echo "== plain CMake build (default generator)"
make_build=$build_dir/make
rm -rf "$make_build"
if ! (env -u CMAKE_GENERATOR cmake -S . -B "$make_build" >"$build_dir/make.log" 2>&1 &&
  CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) cmake --build "$make_build" >>"$build_dir/make.log" 2>&1); then
  tail -30 "$build_dir/make.log"
  fail "cmake -S . -B build-make && cmake --build build-make"
fi
grep -q 'Unix Makefiles' "$make_build/CMakeCache.txt" || fail "the plain build did not use Unix Makefiles"
echo "1 + 2 =" | "$make_build/zandrel32" --batch >/dev/null || fail "the plain build's zandrel32 --batch"
rm -rf "$make_build"

echo "== staged install"
stage=$build_dir/stage
rm -rf "$stage"
DESTDIR=$stage cmake --install "$package_build" --prefix /usr >/dev/null
usr=$stage/usr
expected=(
  bin/zandrel32 bin/zandrel16
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/man/man1/zandrel32.1.gz share/man/man1/zandrel16.1.gz
  share/doc/zandrel/copyright share/doc/zandrel/changelog.Debian.gz
  share/locale/ja/LC_MESSAGES/zandrel.qm
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for f in "${expected[@]}"; do
  [ -e "$usr/$f" ] || fail "not installed: /usr/$f"
done
for f in bin/zandrel32 bin/zandrel16; do
  [ -x "$usr/$f" ] || fail "not executable: /usr/$f"
done
for size in "${sizes[@]}"; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -e "$png" ] || continue
  file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a ${size}x${size} PNG: $(file -b "$png")"
done
for page in zandrel32 zandrel16; do
  gz=$usr/share/man/man1/$page.1.gz
  [ -e "$gz" ] || continue
  gzip -t "$gz" || fail "$gz is not gzip data"
  # man's own warnings, as lintian reads them.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$gz" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "man reports for $page: $warnings"
done

echo "== desktop-file-validate"
# Silent when the entry is clean: any line it prints is a finding.
validate_out=$(desktop-file-validate "$usr/share/applications/$app_id.desktop" 2>&1) || fail "desktop-file-validate"
if [ -n "$validate_out" ]; then
  echo "$validate_out"
  fail "desktop-file-validate reports the entry"
else
  echo "(no findings)"
fi

# What AppStream's validator may say, each for a reason:
# - cid-contains-uppercase-letter: the id org.zandrel.Zandrel names the
#   installed files and is the desktop file name the program gives Qt, by
#   which the shell matches its windows to the entry; a new id would leave
#   users' menus, favourites and window matching behind.
# - unknown-tag developer: Debian 12's AppStream (0.16) predates the
#   <developer> tag of AppStream 1.0; developer_name beside it is what 0.16
#   reads.
explained='cid-contains-uppercase-letter|unknown-tag developer'
# Runs an appstreamcli check, prints what it says and fails on an error or
# warning, or on an info or pedantic note not explained above.
appstream_check() {
  local out status=0 findings
  out=$(appstreamcli "$@" 2>&1 | sed 's/\x1b\[[0-9;]*m//g') || status=$?
  echo "$out"
  [ "$status" -eq 0 ] || fail "appstreamcli $1 (status $status)"
  # validate: "I: id:line: tag detail"; compose: "  I: asv-tag" and the
  # detail on the next line.
  findings=$(sed -E 's/^ *//' <<<"$out" | awk '/^[EWIP]: / {if (f) print f; f=$0; next} f {print f " " $0; f=""} END {if (f) print f}' |
    sed -E 's/^([EWIP]): ([^ ]*: )?(asv-)?/\1: /; s/ +/ /g; s/`:[0-9]+` - //' |
    grep -vE "^[IP]: ($explained)( |$)" || true)
  [ -z "$findings" ] || fail "appstreamcli $1 finds: $findings"
}
echo "== appstreamcli validate --pedantic --no-net"
appstream_check validate --pedantic --no-net "$usr/share/metainfo/$app_id.metainfo.xml"
# The metadata together with the desktop entry and icons it points to.
echo "== appstreamcli validate-tree --pedantic --no-net"
appstream_check validate-tree --pedantic --no-net "$stage"
# The catalogue a distribution makes of the package, as software centres
# read it: the component whole, with its icons.
echo "== appstreamcli compose"
compose=$build_dir/compose
rm -rf "$compose"
appstream_check compose --no-net --print-report=full --result-root="$compose" --origin=zandrel "$stage"
catalogue=$compose/usr/share/swcatalog/xml/zandrel.xml.gz
if [ -f "$catalogue" ]; then
  zcat "$catalogue" | grep -q "<id>$app_id</id>" || fail "the composed catalogue lacks $app_id"
  zcat "$catalogue" | grep -q '<icon type="cached"' || fail "the composed catalogue has no icon for $app_id"
else
  fail "appstreamcli compose wrote no catalogue"
fi
rm -rf "$compose"

echo "== desktop entry and metadata agree"
entry=$usr/share/applications/$app_id.desktop
grep -qx 'StartupNotify=true' "$entry" || fail "the desktop entry does not say StartupNotify=true"
for lang in "" ja; do
  if [ -z "$lang" ]; then key=Keywords tag='<keyword>'; else key="Keywords\\[$lang\\]" tag="<keyword xml:lang=\"$lang\">"; fi
  entry_keywords=$(sed -n "s/^$key=//p" "$entry" | tr ';' '\n' | sed '/^$/d')
  metainfo_keywords=$(sed -n "s|.*$tag\\(.*\\)</keyword>.*|\\1|p" "$usr/share/metainfo/$app_id.metainfo.xml")
  [ -n "$entry_keywords" ] && [ "$entry_keywords" = "$metainfo_keywords" ] ||
    fail "keywords${lang:+ [$lang]} differ: desktop entry $(echo $entry_keywords), metainfo $(echo $metainfo_keywords)"
done

echo "== the package"
dpkg-deb --field "$deb" Package Version Architecture Section Depends
[ "$(dpkg-deb --field "$deb" Section)" = math ] || fail "Section is not math: $(dpkg-deb --field "$deb" Section)"
# Every binary in the package is stripped.
dpkg-deb -x "$deb" "$deb_dir/contents"
for f in "$deb_dir"/contents/usr/bin/*; do
  file -b "$f" | grep -q ', stripped' || fail "not stripped: $f"
done

echo "== lintian"
# Errors fail; warnings and notes are shown.
lintian_status=0
lintian_out=$(lintian --fail-on error --display-info "$deb" 2>&1) || lintian_status=$?
grep -v '^running with root privileges' <<<"$lintian_out" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors (status $lintian_status)"
# Its hardening tags are only informational: every program must have
# Debian's flags (stack protector, fortified functions, RELRO, -z now).
if grep -q 'hardening-no-' <<<"$lintian_out"; then
  fail "programs built without Debian's hardening flags: $(grep -o 'hardening-no-[a-z-]* \[[^]]*\]' <<<"$lintian_out" | tr '\n' ' ')"
fi
# devscripts' checker, where it is installed. Debian 12's dpkg-buildflags
# gives no control-flow protection.
if command -v hardening-check >/dev/null; then
  echo "== hardening-check"
  hardening-check --quiet --nocfprotection "$deb_dir"/contents/usr/bin/* || fail "hardening-check"
fi

# Root running the installed program: its settings go to root's own config
# folder, never beside the program in /usr/bin (where every user would then
# read them and could not write them).
check_root_settings() {
  echo "== settings of root"
  local home ini status=0
  home=$(mktemp -d)
  as_root_user() {
    exec env -i HOME="$home" XDG_RUNTIME_DIR="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$@"
  }
  ini=$(cd / && as_root_user /usr/bin/zandrel32 --settings-path)
  [ "$ini" = "$home/.config/zandrel/zandrel32.INI" ] || fail "installed --settings-path as root: $ini"
  run_drawn as_root_user || status=$?
  [ "$status" -eq 0 ] || fail "installed zandrel32 run by root ended with status $status on SIGTERM"
  [ -f "$ini" ] || fail "root's run stored no settings at $ini"
  [ ! -e /usr/bin/zandrel32.INI ] || fail "root's run left /usr/bin/zandrel32.INI"
  rm -rf "$home"
}

# Runs /usr/bin/zandrel32 through $1 (a function that execs its arguments
# with the environment of a user, so that the pid is the program's) on an
# Xvfb of its own until its main window is on the screen, then ends it as a
# logout would; the program's exit status.
run_drawn() {
  local work display xvfb pid window waited=0 status=0
  work=$(mktemp -d)
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 3200x2400x24 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  while ! grep -q . "$work/display" 2>/dev/null && [ $waited -lt 300 ]; do sleep 0.1; waited=$((waited + 1)); done
  display=:$(tr -d '\n' <"$work/display")
  (cd / && "$1" QT_QPA_PLATFORM=xcb DISPLAY="$display" /usr/bin/zandrel32) &
  pid=$!
  window=
  waited=0
  while [ -z "$window" ] && kill -0 "$pid" 2>/dev/null && [ $waited -lt 600 ]; do
    window=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null | awk '/"Zandrel 32bit/ {print $1}' |
      while read -r w; do
        DISPLAY=$display xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$w"; break; }
      done)
    [ -n "$window" ] || sleep 0.1
    waited=$((waited + 1))
  done
  [ -n "$window" ] || { kill "$xvfb" 2>/dev/null; fail "installed zandrel32 ($1) showed no window"; }
  kill -TERM "$pid" 2>/dev/null || true
  waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 300 ]; do sleep 0.1; waited=$((waited + 1)); done
  kill -KILL "$pid" 2>/dev/null && { kill "$xvfb" 2>/dev/null; fail "installed zandrel32 ($1) did not end on SIGTERM"; }
  wait "$pid" || status=$?
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
  return "$status"
}

# An unprivileged user of the installed program: the settings file lives in
# the user's config folder, keeps position, mode and History state across
# runs, and nothing is written under /usr.
check_user_settings() {
  echo "== settings of an unprivileged user"
  local home marker ini status
  home=$(mktemp -d)
  marker=$(mktemp)
  mkdir -m 0700 "$home/runtime"
  chown -R 65534:65534 "$home"
  # The command itself takes the subshell's place, so its pid is the program's.
  as_nobody() {
    exec setpriv --reuid=65534 --regid=65534 --clear-groups \
      env -i HOME="$home" XDG_RUNTIME_DIR="$home/runtime" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$@"
  }
  ini=$(cd / && as_nobody /usr/bin/zandrel32 --settings-path)
  [ "$ini" = "$home/.config/zandrel/zandrel32.INI" ] || fail "installed --settings-path: $ini"
  status=0
  run_drawn as_nobody || status=$?
  [ "$status" -eq 0 ] || fail "installed zandrel32 ended with status $status on SIGTERM"
  [ -f "$ini" ] || fail "no settings file at $ini after the first run"
  # The user's choices, as a run would have stored them; a second run keeps them.
  printf '[INIT_XY]\nX=1500\nY=1200\n[INIT_MODE]\nHMS=1\nHIS=1\n' >"$ini"
  chown 65534:65534 "$ini"
  run_drawn as_nobody || fail "installed zandrel32 ended with status $? on SIGTERM"
  grep -qx 'HMS=1' "$ini" || fail "mode not kept: $(tr '\n' ' ' <"$ini")"
  grep -qx 'HIS=1' "$ini" || fail "History state not kept: $(tr '\n' ' ' <"$ini")"
  grep -qx 'X=1500' "$ini" && grep -qx 'Y=1200' "$ini" || fail "position not kept: $(tr '\n' ' ' <"$ini")"
  if find /usr -newer "$marker" -iname '*zandrel*' ! -type d 2>/dev/null | grep -q .; then
    fail "the program wrote under /usr: $(find /usr -newer "$marker" -iname '*zandrel*' ! -type d)"
  fi
  rm -rf "$home" "$marker"
}

# The installed program on a real X display: its main window's WM_CLASS
# class is the desktop entry's StartupWMClass, so that the shell files the
# window under the entry; started with a startup id, it tells the shell that
# it has started, as StartupNotify=true promises.
check_window_class() {
  echo "== window class and startup notification (Xvfb, xprop)"
  local work display xvfb xev pid window class wanted waited
  work=$(mktemp -d)
  chmod 0755 "$work"
  mkdir -m 0700 "$work/home" && chown 65534:65534 "$work/home"
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  waited=0
  while ! grep -q . "$work/display" 2>/dev/null && [ $waited -lt 300 ]; do sleep 0.1; waited=$((waited + 1)); done
  display=:$(tr -d '\n' <"$work/display")
  # The root window's client messages, once xev is seen to receive them.
  DISPLAY=$display xev -root -event property >"$work/xev.log" 2>&1 &
  xev=$!
  waited=0
  until grep -q _ZANDREL_CHECK "$work/xev.log" || [ $waited -ge 300 ]; do
    DISPLAY=$display xprop -root -f _ZANDREL_CHECK 8s -set _ZANDREL_CHECK ready 2>/dev/null || true
    sleep 0.1
    waited=$((waited + 1))
  done
  (cd / && exec setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" \
    DESKTOP_STARTUP_ID=zandrel-check_TIME0 /usr/bin/zandrel32) &
  pid=$!
  window=
  waited=0
  while [ -z "$window" ] && [ $waited -lt 300 ] && kill -0 "$pid" 2>/dev/null; do
    window=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null | awk '/"Zandrel 32bit/ {print $1; exit}')
    [ -n "$window" ] || sleep 0.1
    waited=$((waited + 1))
  done
  wanted=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/$app_id.desktop)
  if [ -z "$window" ]; then
    fail "installed zandrel32 showed no window on Xvfb"
  else
    # WM_CLASS(STRING) = "instance", "class"
    class=$(DISPLAY=$display xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)".*/\1/p')
    echo "WM_CLASS class: $class, StartupWMClass: $wanted"
    [ -n "$class" ] && [ "$class" = "$wanted" ] || fail "WM_CLASS class '$class' is not StartupWMClass '$wanted'"
    waited=0
    until grep -q '_NET_STARTUP_INFO' "$work/xev.log" || [ $waited -ge 300 ]; do sleep 0.1; waited=$((waited + 1)); done
    grep -q '_NET_STARTUP_INFO' "$work/xev.log" || fail "no startup notification from installed zandrel32"
  fi
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$xev" "$xvfb" 2>/dev/null || true
  wait "$xev" "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}

if [ "$(id -u)" -eq 0 ]; then
  echo "== apt-get install ./$(basename "$deb")"
  env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null || fail "apt-get install $deb"
  if [ -x /usr/bin/zandrel32 ]; then
    (cd / && /usr/bin/zandrel32 --version) || fail "installed zandrel32 --version"
    (cd / && /usr/bin/zandrel16 --version) >/dev/null || fail "installed zandrel16 --version"
    sum=$(cd / && echo "1 3 0 0 + 4 5 =" | /usr/bin/zandrel32 --batch | tail -1)
    grep -q '13’45.00”' <<<"$sum" || fail "installed zandrel32 --batch: $sum"
    # The window draws with the installed Qt plugins and fonts.
    shot=$(mktemp --suffix=.png)
    (cd / && QT_QPA_PLATFORM=offscreen /usr/bin/zandrel32 --screenshot "$shot" --keys "1 3 0 0") 2>/dev/null ||
      fail "installed zandrel32 --screenshot"
    file -b "$shot" | grep -q '^PNG image data' || fail "installed zandrel32 drew no PNG"
    rm -f "$shot"
    man -w zandrel16 >/dev/null || fail "man zandrel16 not found"
    check_root_settings
    # The settings files a run by root of an earlier version left beside the
    # programs: users do not take them, and purging the package removes them.
    printf '[INIT_XY]\nX=3000\nY=3000\n[INIT_MODE]\nHMS=2\nHIS=0\n' >/usr/bin/zandrel32.INI
    cp /usr/bin/zandrel32.INI /usr/bin/zandrel16.INI
    check_user_settings
    check_window_class
  else
    fail "/usr/bin/zandrel32 not installed by the package"
  fi
  env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq zandrel >/dev/null || fail "apt-get purge zandrel"
  [ ! -e /usr/bin/zandrel32 ] || fail "/usr/bin/zandrel32 left after removal"
  for leftover in /usr/bin/zandrel32.INI /usr/bin/zandrel16.INI; do
    [ ! -e "$leftover" ] || fail "$leftover left after purge"
    rm -f "$leftover"
  done
else
  echo "== not root: the package is not installed on this machine"
fi

if [ "$failures" -gt 0 ]; then
  echo "check-install: $failures failure(s)"
  exit 1
fi
echo "check-install: all passed"
