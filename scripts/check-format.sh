#!/usr/bin/env bash
# Fails when a tracked C++ source or header differs from what clang-format makes of it.
#
#   scripts/check-format.sh          check every tracked *.cpp and *.h
#   scripts/check-format.sh -i       reformat them in place instead
#
# Environment: CLANG_FORMAT (default clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}

mode=(--dry-run --Werror)
done_word=clean
[[ ${1:-} == -i ]] && mode=(-i) && done_word=formatted

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
((${#files[@]} > 0)) || { echo "no sources found" >&2; exit 1; }

if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "${JOBS:-$(nproc)}" "$clang_format" "${mode[@]}"; then
  echo "clang-format: the files above differ; scripts/check-format.sh -i rewrites them" >&2
  exit 1
fi
echo "clang-format: ${#files[@]} files $done_word"
