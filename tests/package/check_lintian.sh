#!/bin/sh
# Builds the Debian package of a build tree and runs lintian on it: any error fails, and so does
# any warning that the list of accepted warnings does not name.
#
#   check_lintian.sh BUILD_DIR ACCEPTED_WARNINGS
#
# ACCEPTED_WARNINGS holds one line a warning, "tag: why it is accepted"; # starts a comment.
set -eu
build=$(readlink -f "$1")
accepted=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vexa-lintian.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 1' HUP INT TERM

fail() {
  echo "check_lintian: $*" >&2
  exit 1
}

command -v lintian > /dev/null || fail "lintian is not installed (scripts/install-deps.sh --test)"

# An accepted warning without its reason is no entry.
tags="$scratch/accepted-tags"
sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$accepted" > "$scratch/entries"
if grep -Ev '^[a-z0-9.+-]+:[[:space:]]*[^[:space:]]' "$scratch/entries" > "$scratch/bad"; then
  cat "$scratch/bad" >&2
  fail "$accepted: each line must be 'tag: reason'"
fi
cut -d: -f1 "$scratch/entries" > "$tags"

deb=$("$(dirname "$0")/make_deb.sh" "$build" "$scratch/out") || fail "no package"

# No configuration file of the user's and no override in the package hides a tag; lintian's own
# failure (not its findings) is a failure of the test. lintian leaves a cache file in its TMPDIR,
# so it gets one inside the scratch directory.
mkdir "$scratch/tmp"
TMPDIR="$scratch/tmp" lintian --no-cfg --no-override --fail-on none "$deb" \
  > "$scratch/lintian.txt" 2> "$scratch/lintian.err" ||
  { cat "$scratch/lintian.txt" "$scratch/lintian.err" >&2; fail "lintian failed"; }

# "E: vexa: tag details", "W: vexa: tag details".
awk -v tags="$tags" '
  BEGIN { while ((getline tag < tags) > 0) accepted[tag] = 1 }
  /^E: / { print; bad = 1 }
  /^W: / { split($0, field, " "); if (!(field[3] in accepted)) { print; bad = 1 } }
  END { exit bad }
' "$scratch/lintian.txt" > "$scratch/findings" ||
  { cat "$scratch/findings" >&2; fail "lintian reports what is not accepted"; }
echo "check_lintian: $(basename "$deb"): no error, no warning but the accepted ones"
