#!/usr/bin/env bash
# The Debian packages from a configured and built tree of this repository:
#   packaging/build_packages.sh TREE OUT
# debian/rules reuses TREE (and the browser build in build/web) instead of
# compiling again; the .deb files, the .changes and lintian's report
# (lintian.txt) go to OUT, emptied first. Fails on a lintian error.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
# No debug-symbol packages: a release tree has no debug information.
if ! VIMBO_TREE="$tree" VIMBO_PACKAGES="$out" DEB_BUILD_OPTIONS="noautodbgsym ${DEB_BUILD_OPTIONS:-}" \
     dpkg-buildpackage -b --no-sign --post-clean \
       --changes-file="$out/vimbo.changes" --buildinfo-file="$out/vimbo.buildinfo" \
       --changes-option=-u"$out" --buildinfo-option=-u"$out" >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "build_packages.sh: dpkg-buildpackage failed (all of it in $out/build.log)" >&2
  exit 1
fi
# Every tag down to the pedantic ones, the overridden ones too (O:, each
# override says why in debian/*.lintian-overrides).
status=0
lintian --display-info --pedantic --show-overrides --fail-on error "$out/vimbo.changes" >"$out/lintian.txt" 2>&1 ||
  status=$?
grep -v -e '^running with root privileges' -e '^N:' "$out/lintian.txt" || true
if [ "$status" -ne 0 ]; then
  echo "build_packages.sh: lintian found errors (above)" >&2
  exit 1
fi
ls "$out"/*.deb
