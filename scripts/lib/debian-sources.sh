# Sourced by the scripts that fetch Debian source packages (apt-get source).
# enable_debian_sources: adds deb-src entries derived from the machine's own apt entries (never a
# new address) when none are there yet, and runs apt-get update then. Needs $sudo set.
enable_debian_sources() {
  ls /etc/apt/sources.list.d/voraroz-deb-src.* >/dev/null 2>&1 && return 0
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    if grep -q '^Types: deb$' "$file"; then
      sed 's/^Types: deb$/Types: deb-src/' "$file" | $sudo tee /etc/apt/sources.list.d/voraroz-deb-src.sources >/dev/null
      break
    fi
  done
  if ! ls /etc/apt/sources.list.d/voraroz-deb-src.* >/dev/null 2>&1 && [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee /etc/apt/sources.list.d/voraroz-deb-src.list >/dev/null
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=300 update -qq
}

# source_version PACKAGE: the version of PACKAGE's source that apt would fetch.
source_version() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2; exit}'; }
