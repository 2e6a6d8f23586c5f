#!/usr/bin/env bash
# The style checks run by the test command (registered with CTest):
#   tools/check_style.sh format            clang-format finds nothing to change
#   tools/check_style.sh tidy BUILD_DIR    clang-tidy (.clang-tidy's checks) finds nothing
# Exits 77 (CTest's "skipped") with the reason when the tool is not installed.
set -uo pipefail
cd "$(dirname "$0")/.."

sources() { find src tests bench tools -name '*.cpp' -o -name '*.hpp' | sort; }

case "${1:-}" in
  format)
    command -v clang-format >/dev/null || { echo "skipped: clang-format is not installed"; exit 77; }
    out=$(sources | xargs clang-format --dry-run --Werror 2>&1)
    if [ -n "$out" ]; then
      echo "$out"
      echo "clang-format would change the files above: run clang-format -i on them"
      exit 1
    fi
    echo "clang-format: $(sources | wc -l) files formatted"
    ;;
  tidy)
    build=${2:?usage: check_style.sh tidy BUILD_DIR}
    # clang-tidy 16: Debian's default (14) cannot read libstdc++ 12's std::source_location.
    tidy=${CLANG_TIDY:-clang-tidy-16}
    command -v "$tidy" >/dev/null || { echo "skipped: $tidy is not installed"; exit 77; }
    [ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json"; exit 1; }
    # -w: compiler warnings are GCC's business (-Werror in every build), not clang's.
    # src/web is compiled by emscripten alone (its own -Werror build), not in $build.
    # Each run's output is written in one piece, so that parallel runs cannot
    # interleave their "N warnings generated." lines with each other.
    out=$(sources | grep '\.cpp$' | grep -v '^src/web/' | xargs -P "${VIMBO_JOBS:-$(nproc 2>/dev/null || echo 2)}" -n 4 \
          sh -c 'said=$("$0" "$@" 2>&1); [ -z "$said" ] || printf "%s\n" "$said"' \
          "$tidy" -p "$build" --quiet --extra-arg=-w 2>&1 |
          grep -v -e '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$' \
                  -e '^Suppressed [0-9]* warnings' -e '^Use -header-filter' \
                  -e '^Error while processing' -e '^$')
    if [ -n "$out" ]; then
      echo "$out"
      echo "clang-tidy found the problems above"
      exit 1
    fi
    echo "clang-tidy: $(sources | grep -c '\.cpp$') files checked"
    ;;
  *)
    echo "usage: tools/check_style.sh format | tidy BUILD_DIR" >&2
    exit 2
    ;;
esac
