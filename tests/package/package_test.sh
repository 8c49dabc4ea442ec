#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree, checks it with lintian,
# unpacks it into a temporary root and runs the binary it installed: its version
# and the export of a small data file. Skipped where dpkg-buildpackage is missing.
#   package_test.sh SOURCE_DIR      (JOBS in the environment: build jobs, default 2)
set -euo pipefail

source_dir=$1
if ! command -v dpkg-buildpackage >/dev/null; then
    echo "SKIPPED: dpkg-buildpackage is not installed (Debian's dpkg-dev; make test installs it)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$source_dir/tools/build-deb" "$source_dir" "$work/out" "${JOBS:-2}" > "$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; fail "dpkg-buildpackage failed"; }
deb=$work/out/lingotraxer_1.0-1_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $(basename "$deb") in: $(ls "$work/out")"

lintian --fail-on error "$deb" || fail "lintian reports errors"

# The run-time dependencies are the libraries the binary links, none of the test tools.
depends=" $(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/[,|]/ /g; s/  */ /g') "
for library in libc6 libtinfo6 libasound2; do
    [[ $depends == *" $library "* ]] || fail "Depends lacks $library:$depends"
done
[[ $depends != *gtest* && $depends != *gmock* && $depends != *vterm* && $depends != *benchmark* ]] ||
    fail "Depends names a test tool:$depends"

root=$work/root
dpkg -x "$deb" "$root"
for file in usr/bin/lingotraxer usr/share/man/man1/lingotraxer.1.gz \
            usr/share/bash-completion/completions/lingotraxer \
            usr/share/doc/lingotraxer/copyright usr/share/doc/lingotraxer/changelog.Debian.gz; do
    [[ -f $root/$file ]] || fail "the package lacks /$file"
done
compgen -G "$root/usr/share/doc/lingotraxer/README.md*" >/dev/null || fail "the package lacks the README"

version=$("$root/usr/bin/lingotraxer" --version)
[[ $version == "lingotraxer 1.0" ]] || fail "--version prints '$version'"

# Two records of 122 bytes: the status (16 bits, little-endian), then vocable 1,
# affix 1, vocable 2 and affix 2, 30 bytes each in code page 437 (byte 132 is ä).
record() {
    printf "\\$(printf '%03o' "$1")\\000"
    local field
    for field in "$2" "$3" "$4" "$5"; do LC_ALL=C printf '%-30s' "$field"; done
}
{ record 3 $'K\204se' der cheese the; record 9 laufen "" run to; } > "$work/FIXTURE.DAT"
(cd "$work" && "$root/usr/bin/lingotraxer" export --status FIXTURE.DAT) > "$work/export.tsv" ||
    fail "export of the fixture failed"
expected=$'Käse\tder\tcheese\tthe\t3\nlaufen\t\trun\tto\t9'
actual=$(grep -v '^#' "$work/export.tsv")
[[ $actual == "$expected" ]] || fail "export prints '$actual', expected '$expected'"

echo "lingotraxer_1.0-1 built, checked by lintian, installed and run"
