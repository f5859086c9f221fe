#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over every source of a build's compile_commands.json,
# in parallel, and fails on any finding. Diagnostics come from the sources and from the headers
# in the tracked folders; Qt's moc output and the autogen folders are left out.
#
#   scripts/tidy.sh [BUILD_DIR [PATTERN]]
#
# BUILD_DIR defaults to build (configure and build it first, e.g. with the default preset, so that
# the generated moc files exist); PATTERN (a folder prefix below the tree such as 'fuzz/', read
# as a regex) narrows the sources and the headers reported to those below it.
#
# Environment: JOBS (default: number of cores), RUN_CLANG_TIDY (default run-clang-tidy-14 or
# run-clang-tidy), TIDY_LOG (keep the full output there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
jobs=${JOBS:-$(nproc)}
[[ -f $build/compile_commands.json ]] || { echo "no compile_commands.json in $build" >&2; exit 2; }

runner=${RUN_CLANG_TIDY:-}
if [[ -z $runner ]]; then
  for candidate in run-clang-tidy-14 run-clang-tidy; do
    command -v "$candidate" >/dev/null && runner=$candidate && break
  done
fi
[[ -n $runner ]] || { echo "run-clang-tidy not found" >&2; exit 2; }

# The tracked top-level folders: headers elsewhere (the build trees, system headers) stay quiet.
folders=$(git -C "$root" ls-files | awk -F/ 'NF > 1 { print $1 }' | sort -u | grep -v '^\.' | paste -sd'|')
headers="^$root/($folders)/"
sources="^$root/(?!.*_autogen/)"
if [[ -n ${2:-} ]]; then
  headers="^$root/$2"
  sources+="(?=$2)"
fi
if [[ -n ${TIDY_LOG:-} ]]; then
  log=$TIDY_LOG
else
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
fi

set +e
"$runner" -p "$build" -quiet -j "$jobs" -header-filter="$headers" \
  "$sources" >"$log" 2>&1
status=$?
set -e

checked=$(grep -c '^clang-tidy' "$log" || true)

# run-clang-tidy echoes each command line and colours the diagnostics; a header's finding
# shows once per source that includes it.
sed -r 's/\x1b\[[0-9;]*m//g' "$log" | grep -vE '^(clang-tidy|[0-9]+ warnings? (and [0-9]+ errors? )?generated)' \
  >"$log.plain" || true
mv "$log.plain" "$log"
findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log" | sort -u || true)
if [[ -n $findings ]]; then
  awk '/^[^ ]+:[0-9]+:[0-9]+: (warning|error):/ { show = !seen[$0]++ } show' "$log"
  echo
  echo "clang-tidy findings: $(wc -l <<<"$findings"), by check:"
  sed -E 's/.*\[([^]]+)\]$/\1/' <<<"$findings" | sort | uniq -c | sort -rn
  exit 1
fi
if ((status != 0)); then
  cat "$log"
  echo "clang-tidy failed (status $status)" >&2
  exit 1
fi
if ((checked == 0)); then
  echo "clang-tidy: no source in $build matches" >&2
  exit 1
fi
echo "clang-tidy: no findings in $checked sources"
