#!/usr/bin/env bash
# The API reference's settings reject an undocumented public declaration: the reference's
# own Doxyfile, run over a header whose declarations are all documented, passes; the same
# header with one declaration left undocumented fails, naming it.
#   undocumented_fails.sh DOXYGEN DOXYFILE WORK_DIR
set -euo pipefail
doxygen=$1 doxyfile=$2 work=$3

fail() { echo "undocumented_fails: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
header() {  # header FILE [UNDOCUMENTED-DECLARATION]
  cat >"$1" <<HEADER
#pragma once
/// The probe namespace.
namespace probe {
/// A documented function.
int Documented(int value);
${2:-}
}  // namespace probe
HEADER
}
run() {  # run HEADER OUT: doxygen with the reference's settings on HEADER alone
  { cat "$doxyfile"; echo "INPUT = $1"; echo "OUTPUT_DIRECTORY = $2"; } |
    "$doxygen" - >"$2.log" 2>&1
}

header "$work/documented.h"
run "$work/documented.h" "$work/documented" || { cat "$work/documented.log"; fail "a documented header failed"; }

header "$work/undocumented.h" "int Forgotten(int value);"
if run "$work/undocumented.h" "$work/undocumented"; then
  fail "an undocumented declaration passed"
fi
grep -q "Forgotten" "$work/undocumented.log" || { cat "$work/undocumented.log"; fail "the failure does not name the declaration"; }
echo "undocumented_fails: one undocumented declaration fails the reference"
rm -rf "$work"
