#!/usr/bin/env python3
"""Sums up one preset's CTest run from its JUnit file, for `./run test`.

    tools/test_summary.py PRESET RESULTS.xml

Prints the full output of every failing test, one line per skipped test with
its reason, then "PRESET: N passed, N failed, N skipped"; the last line is
"counts P F" for the caller to add up.
"""
import sys
import xml.etree.ElementTree as ET

FAILED = {"fail", "failed", "error", "timeout"}
SKIPPED = {"notrun", "disabled", "skipped"}


def skip_reason(output: str) -> str:
    """The reason a test gave for skipping: GoogleTest's message after
    "Skipped", or a script's "skipped: ..." line."""
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if line.rstrip().endswith(": Skipped"):
            reason = []
            for text in lines[i + 1:]:
                if text.startswith("[  SKIPPED ]"):
                    break
                if text.strip():
                    reason.append(text.strip())
            if reason:
                return " ".join(reason)
        if line.lower().startswith("skipped:"):
            return line[len("skipped:"):].strip()
    return "(it gave no reason)"


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    preset, path = sys.argv[1], sys.argv[2]
    try:
        cases = ET.parse(path).getroot().iter("testcase")
    except (OSError, ET.ParseError) as e:
        print(f"{preset}: no test results ({e})")
        print("counts 0 1")
        return 0
    passed, failed, skipped = 0, [], []
    for case in cases:
        status = case.get("status", "")
        out = case.findtext("system-out") or ""
        name = case.get("name", "?")
        if status in FAILED or case.find("failure") is not None:
            failed.append((name, out))
        elif status in SKIPPED or case.find("skipped") is not None:
            skipped.append((name, skip_reason(out)))
        else:
            passed += 1
    for name, out in failed:
        print(f"---- {preset}: {name} FAILED ----")
        print(out.rstrip())
        print()
    for name, reason in skipped:
        print(f"{preset}: skipped {name}: {reason}")
    print(f"{preset}: {passed} passed, {len(failed)} failed, {len(skipped)} skipped"
          + ("  (failures: " + ", ".join(n for n, _ in failed) + ")" if failed else ""))
    print(f"counts {passed} {len(failed)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
