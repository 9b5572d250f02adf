#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo as software centres and menus read them:
# each validator passes the file without a single remark, and the metainfo launches the
# desktop entry that is shipped.
#
# Usage: package-metadata.sh PACKAGING_DIR
set -euo pipefail

dir=$1
desktop=$dir/quilm.desktop
metainfo=$dir/org.example.quilm.metainfo.xml

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Hints (such as a second main category) do not change the exit status: any remark fails.
remarks=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate has remarks: $remarks"

remarks=$(appstreamcli validate --no-net --pedantic --strict "$metainfo" 2>&1) ||
  fail "appstreamcli validate: $remarks"
if grep -Eq '^[EWIP]: ' <<<"$remarks"; then fail "appstreamcli validate has remarks: $remarks"; fi

grep -qF "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $(basename "$desktop")"
echo "desktop entry and metainfo are valid"
