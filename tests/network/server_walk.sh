#!/usr/bin/env bash
# The README's "Several workstations" steps, run against the test server: one workstation set up
# with `setup --server`, the databases created and filled through the server (so the server owns
# the files), then a batch read through the same settings. VELTRON_TEST_SERVER names the server
# ("localhost/3057"), ISC_PASSWORD its SYSDBA password; CLI is veltron-cli.
set -euo pipefail
cli="$1"
if [ -z "${VELTRON_TEST_SERVER:-}" ]; then
  # CI starts a server; without one the walk cannot be checked, which CI must not take as a pass.
  [ -n "${CI:-}" ] && { echo "VELTRON_TEST_SERVER is not set: CI must start a Firebird server" >&2; exit 1; }
  echo "no Firebird server configured (VELTRON_TEST_SERVER): skipped"; exit 77
fi
: "${ISC_PASSWORD:?the server account is not set}"

work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
# The server process writes the database files: its folder must be open to it.
mkdir -m 777 "$work/srv"
export VELTRON_HOME="$work/workstation"
# The desktop menu entry of this workstation goes into the test's own folder too.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
printf '%s\n' "$ISC_PASSWORD" > "$work/password"
chmod 600 "$work/password"

step() { echo "== $*"; }

step "a workstation of the server"
"$cli" setup --server "$VELTRON_TEST_SERVER:$work/srv/dalver.fdb" --password-file "$work/password" | tee "$work/setup.out"
grep -q "does not answer yet" "$work/setup.out"
settings="$VELTRON_HOME/registry.ini"
[ -f "$settings" ] || settings="$(find "$VELTRON_HOME" -name registry.ini | head -1)"
grep -q "^BaseLocal=false" "$settings"
[ "$(stat -c %a "$settings")" = 600 ]
# No local database was made.
if find "$VELTRON_HOME" -name '*.fdb' | grep -q .; then echo "setup --server created a local database" >&2; exit 1; fi

step "the databases, created through the server"
"$cli" create-db
[ -f "$work/srv/dalver.fdb" ] && [ -f "$work/srv/kladr.fdb" ]

step "the demo enterprise, written through the server"
"$cli" demo --employees 12 | tee "$work/demo.out"

step "setup again: the main database answers"
"$cli" setup --server "$VELTRON_TEST_SERVER:$work/srv/dalver.fdb" --password-file "$work/password" | grep -q "answers"

step "a workstation's later setup (scripts/run runs it at every start) makes no local database"
"$cli" setup | grep -q "works through the server"
if find "$VELTRON_HOME" -name '*.fdb' | grep -q .; then echo "setup made a local database" >&2; exit 1; fi

step "a batch read through the same settings"
# The demo's own months are clean: the audit reads them all back and finds nothing.
"$cli" audit --year 2012 --employer 1 | tee "$work/audit.out"
grep -Eq "^[1-9][0-9]* employee-months checked, 0 findings" "$work/audit.out"
echo "server walk: ok"
