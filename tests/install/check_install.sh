#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks, from another working folder, that the
# installed program prints its version and plays a scripted session to a screenshot, and that a
# copy moved away from its files says where it looked and fails.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$work/prefix
DESTDIR="" cmake --install "$build" --prefix "$prefix" > "$work/install.log"
for file in bin/ludo share/ludo/assets/templates/MainMenu.json share/ludo/config/default.json \
            share/applications/ludo.desktop share/icons/hicolor/256x256/apps/ludo.png; do
  [[ -e $prefix/$file ]] || fail "$file was not installed"
done
grep -qx "Icon=ludo" "$prefix/share/applications/ludo.desktop" || fail "the menu entry names no icon"

unset LUDO_HOME
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere"

version=$("$prefix/bin/ludo" --version)
[[ $version == "ludo "* ]] || fail "--version printed '$version'"

# Eight bytes of a PNG's header from offset 16: its width and height, big-endian.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
[[ $(png_size "$prefix/share/icons/hicolor/256x256/apps/ludo.png") == 256x256 ]] || fail "the icon is not 256 x 256"

printf 'wait 2\nshot splash.png\n' > session.txt
"$prefix/bin/ludo" --software-renderer --manual-clock --data-dir "$work/data" --script session.txt \
  > session.log 2>&1 || { cat session.log >&2; fail "the scripted session failed"; }
[[ $(png_size splash.png) == 540x960 ]] || fail "the screenshot is not 540 x 960"
if grep -F "[error]" session.log; then fail "the installed program logged errors"; fi

# The same program with nothing of its own around it.
moved=$work/moved
mkdir -p "$moved/bin"
cp "$prefix/bin/ludo" "$moved/bin/"
[[ -d $prefix/lib ]] && cp -r "$prefix/lib" "$moved/"
if "$moved/bin/ludo" --data-dir "$work/data" --script session.txt > missing.out 2> missing.err; then
  fail "a program without its files ran"
fi
grep -q "were not found" missing.err || { cat missing.err >&2; fail "no error about the missing files"; }
grep -q "^  $moved/share/ludo$" missing.err || { cat missing.err >&2; fail "the error does not say where it looked"; }
[[ ! -s missing.out ]] || fail "the failing program printed on standard output"
echo "installed program checked in $prefix"
