#!/bin/sh
# script_transcripts must fail a scene held to its frame cap, even when a golden holds exactly
# that play, and must not write a golden for it. Runs the real script on a copy of the tree
# holding one stalling scene.
# usage: transcript_cap_check.sh SOURCE_DIR BUILD_DIR
set -u
src=$1 build=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/scripts" "$root/assets/src/messages" "$root/tests/tools/transcripts"
cp "$src/scripts/script_transcripts" "$root/scripts/"
cp "$src/tests/tools/fixtures/waits_for_ever.mes" "$root/assets/src/messages/"
fail() { echo "transcript_cap_check: $*" >&2; exit 1; }

# A golden equal to the capped play: the comparison alone would pass it.
"$build/tools/tests/kx_scripttest" --script "$root/assets/src/messages/waits_for_ever.mes" \
  > "$root/tests/tools/transcripts/waits_for_ever.txt"
[ $? -eq 1 ] || fail "the fixture no longer ends at the frame cap"
python3 "$root/scripts/script_transcripts" --build "$build" waits_for_ever 2> "$root/err"
[ $? -eq 1 ] || fail "a capped play against its own golden did not fail"
grep -q "frame cap" "$root/err" || fail "the failure does not say the play ended at its frame cap"

# --rewrite writes no golden for a capped play.
rm "$root/tests/tools/transcripts/waits_for_ever.txt"
python3 "$root/scripts/script_transcripts" --rewrite --build "$build" waits_for_ever 2> /dev/null
[ $? -eq 1 ] || fail "--rewrite of a capped play did not fail"
[ ! -e "$root/tests/tools/transcripts/waits_for_ever.txt" ] || fail "--rewrite wrote a golden for a capped play"
echo "transcript_cap_check: a capped play fails and gets no golden"
