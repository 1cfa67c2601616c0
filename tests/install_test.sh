#!/usr/bin/env bash
# The installed game, checked as a distribution would, away from the build tree.
# usage: tests/install_test.sh install|package BUILD_DIR VERSION [MAX_MB]
#   install: `cmake --install` into a scratch DESTDIR, the tree moved elsewhere, then played from there;
#            the menu entry and the store metadata validated, the icons' sizes checked.
#   package: the Debian package made with CPack into a scratch folder, unpacked with dpkg-deb -x and
#            played from there; lintian must report no error (its warnings are printed). The package
#            must be at most MAX_MB (default 60; 0 for no bound, as in a sanitizer build).
# Exit 0 when all holds, 1 on a fault, 77 (skipped) when a tool the check needs is missing.
set -euo pipefail
mode=${1:?mode}
build=$(cd "${2:?build dir}" && pwd)
version=${3:?version}
max_mb=${4:-60}
app_id=org.marigoldparade.MarigoldParade

scratch=$(mktemp -d "${TMPDIR:-/tmp}/marigold-install-test-XXXXXX")
cleanup() { rm -rf "$scratch"; }
trap cleanup EXIT
fail() { echo "install_test: FAILED: $*" >&2; trap - EXIT; echo "install_test: left in $scratch" >&2; exit 1; }
skip() { echo "install_test: skipped ($*)"; exit 77; }
need() { command -v "$1" >/dev/null 2>&1 || skip "$1 is missing; scripts/setup installs it"; }

# A PNG's width and height, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

# Plays the installed game whose prefix is ROOT and whose programs are in BIN, from a working folder
# outside both trees: the demo script from the installed copy, a frame with the 2x pictures, the
# desktop game's no-display fallback. Nothing may be written into the installed tree; without its
# data the game must fail (so no other copy of the data hides a broken lookup) unless --resources
# names the data.
play_installed() {
  local root=$1 bin=$2 share=$1/share/marigold-parade
  local work="$scratch/play-$(basename "$bin")"
  mkdir -p "$work/home"
  cd "$work"
  export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_PICTURES_DIR="$work/home/pictures"
  find "$root" -printf '%P %s %T@\n' | sort >"$work/tree-before"

  local shown
  shown=$("$bin/marigold-parade" --version) || fail "marigold-parade --version"
  [ "$shown" = "Marigold Parade $version" ] || fail "marigold-parade --version said '$shown', not $version"
  "$bin/marigold-parade-headless" --version | grep -qx "Marigold Parade $version (headless)" ||
    fail "marigold-parade-headless --version"

  "$bin/marigold-parade-headless" --java simulated --script "$share/demo.script" --out shots \
    --trace demo.jsonl 2>demo.log || fail "the demo script did not play from $bin (see $work/demo.log)"
  local wanted made
  wanted=$(grep -c '^shot ' "$share/demo.script")
  made=$(find shots -name "*.png" | wc -l)
  [ "$made" -eq "$wanted" ] || fail "the demo wrote $made screenshots, not $wanted"

  # A large window takes the installed 2x pictures.
  printf 'wait 8\nshot large\n' | "$bin/marigold-parade-headless" --size 1920x1080 --out shots \
    >large.jsonl 2>large.log || fail "no large frame"
  [ "$(png_size shots/large.png)" = 1920x1080 ] || fail "the large frame is $(png_size shots/large.png)"
  if grep -q 'no 2x picture' large.jsonl; then fail "the 2x pictures were not found: $(grep -m1 'no 2x' large.jsonl)"; fi

  # With no display the desktop game plays the demo on the headless game beside it.
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$bin/marigold-parade" >desktop.log 2>&1 ||
    fail "the desktop game with no display did not play the demo (see $work/desktop.log)"
  grep -q '^No display' desktop.log || fail "the desktop game did not say it had no display"
  local demo_out
  demo_out=$(sed -n 's/.*screenshots go to \(.*\)$/\1/p' desktop.log | head -1)
  [ -n "$demo_out" ] && [ "$(find "$demo_out" -name "*.png" | wc -l)" -eq "$wanted" ] ||
    fail "the desktop game's demo wrote no screenshots"
  rm -rf "$demo_out"

  find "$root" -printf '%P %s %T@\n' | sort >"$work/tree-after"
  diff "$work/tree-before" "$work/tree-after" >/dev/null ||
    fail "the game wrote into its installed tree: $(diff "$work/tree-before" "$work/tree-after" | head -3)"

  # Without its installed data the game stops; --resources still names data anywhere.
  mv "$share/data" "$share/data.away"
  local status=0 named=0
  "$bin/marigold-parade-headless" </dev/null >/dev/null 2>missing.log || status=$?
  echo "expect scene Policy" | "$bin/marigold-parade-headless" --resources "$share/data.away" >/dev/null 2>&1 ||
    named=$?
  mv "$share/data.away" "$share/data"
  [ "$status" -eq 2 ] && grep -q "resource folder not found" missing.log ||
    fail "without its installed data the game did not stop (exit $status): $(head -1 missing.log)"
  [ "$named" -eq 0 ] || fail "the game did not start on the data --resources named (exit $named)"
  cd "$scratch"
}

case "$mode" in
install)
  need desktop-file-validate
  need appstreamcli
  DESTDIR="$scratch/dest" cmake --install "$build" --prefix /opt/marigold-parade >/dev/null
  # Moved after installing: the install must not depend on where it was put.
  mv "$scratch/dest/opt/marigold-parade" "$scratch/moved"
  root="$scratch/moved"
  for f in bin/marigold-parade bin/marigold-parade-headless share/marigold-parade/demo.script \
           share/marigold-parade/data/scenes share/marigold-parade/data-2x/misc \
           share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
           share/man/man6/marigold-parade.6.gz share/doc/marigold-parade/copyright; do
    [ -e "$root/$f" ] || fail "$f is not installed"
  done
  for size in 48 64 128 256 512; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
  done
  desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop-file-validate"
  appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" >"$scratch/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$scratch/appstream.log")"
  grep -q "<release version=\"$version\"" "$root/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metadata does not name release $version"
  play_installed "$root" "$root/bin"
  ;;
package)
  need dpkg-deb
  need lintian
  need cpack
  (cd "$build" && cpack -G DEB --config CPackConfig.cmake -B "$scratch/package" >"$scratch/cpack.log" 2>&1) ||
    fail "cpack: $(tail -5 "$scratch/cpack.log")"
  deb="$scratch/package/marigold-parade_${version}_$(dpkg --print-architecture).deb"
  [ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$scratch/package")"
  bytes=$(stat -c %s "$deb")
  echo "install_test: $(basename "$deb"), $((bytes / 1048576)) MB"
  [ "$max_mb" -eq 0 ] || [ "$bytes" -le $((max_mb * 1048576)) ] || fail "the package is larger than $max_mb MB"
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libcurl4 libpng16-16 libjansson4; do
    [[ "$depends" == *"$lib "* || "$depends" == *"$lib,"* || "$depends" == *"$lib" ]] ||
      fail "the package does not depend on $lib: $depends"
  done
  dpkg-deb -x "$deb" "$scratch/unpacked"
  play_installed "$scratch/unpacked/usr" "$scratch/unpacked/usr/games"
  lintian --fail-on error --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || {
    cat "$scratch/lintian.log"
    fail "lintian reports errors"
  }
  grep -E '^[EW]: ' "$scratch/lintian.log" || true
  ;;
*)
  echo "usage: tests/install_test.sh install|package BUILD_DIR VERSION [MAX_MB]" >&2
  exit 2
  ;;
esac
echo "install_test: $mode ok"
