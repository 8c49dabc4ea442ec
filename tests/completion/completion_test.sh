#!/usr/bin/env bash
# Drives the bash completion of lingotraxer as bash does on <TAB>: the words of
# the line, the word under the cursor, then the completions it offers, in a
# directory with data files, other files and a subdirectory. `lingotraxer voices`
# is a stub on PATH that prints two voices as the command lists them.
#   completion_test.sh COMPLETION_SCRIPT
set -uo pipefail

script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/files/lessons"
cat > "$work/bin/lingotraxer" <<'STUB'
#!/bin/sh
[ "$1" = voices ] || exit 2
printf 'de      German     male\nen-gb   English    male\nel      Greek      male\n'
STUB
chmod +x "$work/bin/lingotraxer"
touch "$work/files/VOCABLE.DAT" "$work/files/verbs.dat" "$work/files/Nouns.Dat" \
      "$work/files/notes.txt" "$work/files/DATA" "$work/files/lessons/A.DAT"

# The completions of LINE (the cursor at its end), sorted, on one line.
complete_line() {
    (
        cd "$work/files" && PATH=$work/bin:$PATH bash --norc --noprofile -c '
            source "$1"
            line=$2
            read -r -a COMP_WORDS <<< "$line"
            [[ $line == *" " ]] && COMP_WORDS+=("")
            COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
            COMP_LINE=$line
            COMP_POINT=${#line}
            _lingotraxer lingotraxer "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
            printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " "
        ' completion "$script" "$1"
    )
}

failures=0
# Each case: the line as typed | the completions expected.
while IFS='|' read -r line expected; do
    actual=$(complete_line "$line")
    if [[ $actual != "$expected" ]]; then
        echo "FAIL: '$line<TAB>' offers '$actual', expected '$expected'"
        failures=$((failures + 1))
    fi
done <<'CASES'
lingotraxer ex|export
lingotraxer |Nouns.Dat VOCABLE.DAT export import lessons stats verbs.dat voices
lingotraxer export --format |anki csv tsv
lingotraxer import --format |csv tsv
lingotraxer stats --format |text tsv
lingotraxer stats --format = t|text tsv
lingotraxer export --|--format --help --status
lingotraxer import --s|--skip-duplicates --skip-invalid
lingotraxer export |Nouns.Dat VOCABLE.DAT lessons verbs.dat
lingotraxer export lessons/|lessons/A.DAT
lingotraxer stats --weeks 4 v|verbs.dat
lingotraxer import --into N|Nouns.Dat
lingotraxer import n|notes.txt
lingotraxer export -- --|
lingotraxer --speak |- de el en-gb
lingotraxer --speak de,e|de,el de,en-gb
lingotraxer --speak de,en-gb,|
lingotraxer --|--help --speak --version
CASES

if (( failures > 0 )); then
    echo "$failures completion case(s) failed"
    exit 1
fi
echo "all completion cases passed"
