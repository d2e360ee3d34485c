#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, one after another.
#   fuzz/run_fuzzers.sh BUILD_DIR SECONDS [TARGET...]
# Each target starts from its committed seeds (fuzz/corpus/<corpus>/) and its
# regression inputs (fuzz/regressions/<target>/) and keeps what it learns in
# BUILD_DIR/corpus/<target>/, so later runs go on from there; the committed
# corpus is only read. A crash, a hang (an input running longer than 10 s), a
# leak or any sanitizer report stops that target and fails the run; the input
# is left in BUILD_DIR/artifacts/<target>/. At the end a table gives, per
# target, the executions run, the committed inputs it started from (seeds and
# regressions) and the inputs of its corpus in BUILD_DIR.
set -uo pipefail
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:?seconds per target}
shift 2
here=$(cd "$(dirname "$0")" && pwd)

# fuzz_targets.txt of the build: "name corpus" a line.
declare -A corpus_of
targets=()
while read -r name corpus; do
  [ -n "$name" ] || continue
  corpus_of[$name]=$corpus
  targets+=("$name")
done < "$build/fuzz_targets.txt"
[ $# -gt 0 ] && targets=("$@")

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
summary=()
for t in "${targets[@]}"; do
  [ -n "$t" ] || continue
  bin="$build/fuzz_$t"
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  mkdir -p "$work" "$artifacts"
  seeds="$here/corpus/${corpus_of[$t]:-$t}"
  dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  [ -d "$here/regressions/$t" ] && dirs+=("$here/regressions/$t")
  dict=()
  [ -f "$here/${t%%_*}.dict" ] && dict=(-dict="$here/${t%%_*}.dict")
  log="$build/fuzz_$t.log"
  echo "== fuzz_$t for ${seconds}s (log: $log)"
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "${dict[@]}" "${dirs[@]}" >"$log" 2>&1
  status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  committed=$(find "${dirs[@]:1}" -type f 2>/dev/null | wc -l)
  learned=$(find "$work" -type f | wc -l)
  if [ $status -ne 0 ]; then
    failed+=("$t")
    grep -m1 -E "ERROR|SUMMARY|runtime error|record_fuzz|deadly signal|Timeout" "$log"
    echo "   inputs that fail: $(ls "$artifacts" | tr '\n' ' ')"
  fi
  summary+=("$(printf '%-16s %11s executions %6s committed inputs %6s in its corpus  %s' \
    "$t" "${execs:-?}" "$committed" "$learned" \
    "$([ $status -eq 0 ] && echo ok || echo FAILED)")")
done

echo
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
