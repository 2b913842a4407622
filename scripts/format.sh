#!/usr/bin/env bash
# Lays out every C++ file of the tree by .clang-format, with the pinned clang-format (Debian's 14):
#   scripts/format.sh           formats the files in place
#   scripts/format.sh --check   changes nothing; names each file that differs and fails if any does
# The files are the *.cpp and *.h files git tracks or would track (.gitignore keeps the build trees
# out).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tool="${JL_CLANG_FORMAT:-clang-format-14}"
mode=format
case "${1:-}" in
  --check) mode=check ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
command -v "$tool" >/dev/null 2>&1 || {
  echo "format: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
case "$("$tool" --version)" in
  *"version 14."*) ;;
  *) echo "format: $tool is not clang-format 14: $("$tool" --version)" >&2; exit 1 ;;
esac

cd "$root"
files=()
while IFS= read -r -d '' f; do [ -f "$f" ] && files+=("$f"); done \
  < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then echo "format: no C++ files found" >&2; exit 1; fi

if [ "$mode" = format ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "${JL_JOBS:-4}" "$tool" -i --style=file
  echo "format: ${#files[@]} files laid out by .clang-format"
  exit 0
fi

# --dry-run -Werror prints each difference as an error and exits non-zero for that file.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "${JL_JOBS:-4}" \
  "$tool" --dry-run -Werror --style=file >"$log" 2>&1 || status=1
if [ "$status" -ne 0 ]; then
  bad=$(grep -oE '^[^: ]+\.(cpp|h):[0-9]+:[0-9]+: error' "$log" | cut -d: -f1 | sort -u)
  count=$(grep -c . <<<"$bad" || true)
  head -n 40 "$log"
  echo "format: $count of ${#files[@]} files differ from .clang-format (scripts/format.sh lays them out):"
  sed 's/^/  /' <<<"$bad"
  exit 1
fi
echo "format: all ${#files[@]} files follow .clang-format"
