#!/usr/bin/env bash
# Checks the built hook library as other programs see the file: its name,
# its exports with their ordinals, what it imports, and its shared section.
#   check_hook_file.sh OBJDUMP "path/to/Drovana DLL.dll"
set -euo pipefail

objdump=$1
dll=$2
failures=0

expect() {
  local what=$1 expected=$2 actual=$3
  if [ "$expected" != "$actual" ]; then
    printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$what" "$expected" "$actual"
    failures=$((failures + 1))
  else
    printf 'ok   %s: %s\n' "$what" "$actual"
  fi
}

[ -f "$dll" ] || { echo "FAIL no file $dll"; exit 1; }
private=$("$objdump" -p "$dll")
sections=$("$objdump" -h "$dll")

expect "file name" "Drovana DLL.dll" "$(basename "$dll")"
expect "name in the export directory" "Drovana DLL.dll" \
  "$(sed -n 's/^Name[[:space:]]*[0-9a-fA-F]* //p' <<<"$private")"

# "[Ordinal/Name Pointer] Table" lists each name with its index into the
# address table; the ordinal is that index plus the ordinal base.
base=$(sed -n 's/^Ordinal Base[[:space:]]*//p' <<<"$private")
exports=$(awk -v base="$base" '
  /^\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
  table && /^[[:space:]]*\[/ { gsub(/[][]/, " "); print $2 " @" $1 + base; next }
  table { table = 0 }
' <<<"$private" | sort | paste -sd' ')
expect "exports by name with ordinals" "DllMain @3 HookMe @1 UnhookMe @2" "$exports"
expect "entries in the export address table" "00000003" \
  "$(sed -n 's/^[[:space:]]*Export Address Table[[:space:]]*\([0-9a-fA-F]*\)$/\1/p' <<<"$private" | head -n1)"

expect "imported libraries" "KERNEL32.dll USER32.dll" \
  "$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$private" | sort | paste -sd' ')"

# objdump -h prints each section's size on its line and its flags on the
# next; no READONLY means writable, SHARED means one copy for all processes.
expect ".shared section: size (six 32-bit words)" "00000018" \
  "$(awk '$2 == ".shared" { print $3 }' <<<"$sections")"
expect ".shared section: flags" "CONTENTS, ALLOC, LOAD, DATA, SHARED" \
  "$(awk 'found { sub(/^[[:space:]]+/, ""); print; exit } $2 == ".shared" { found = 1 }' <<<"$sections")"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
