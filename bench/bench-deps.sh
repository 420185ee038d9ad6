# Sourced by the benchmark scripts: installs the Debian packages the shared
# referee and the floors need (X server, session bus, Xlib and Qt headers,
# cmake, valgrind for the instruction counts), only those missing, the way
# scripts/install-deps.sh does.
bench_packages=(xvfb dbus libx11-dev qt6-base-dev cmake build-essential python3 valgrind)
bench_missing=()
for p in "${bench_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || bench_missing+=("$p")
done
if [ ${#bench_missing[@]} -gt 0 ]; then
  echo "Installing: ${bench_missing[*]}" >&2
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${bench_missing[@]}"
fi
