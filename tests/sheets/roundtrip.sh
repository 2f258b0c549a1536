#!/usr/bin/env bash
# LibreOffice opens the workbooks ziplo-check writes: each fixture is checked as a workbook and,
# saved as CSV by LibreOffice, as CSV; LibreOffice saves the checked workbook as CSV too, and
# every cell must equal the CSV route's. Skipped (77) without LibreOffice (soffice).
#   roundtrip.sh ZIPLO_CHECK FIXTURES_DIR
set -euo pipefail
check="$1"
fixtures="$2"
if ! command -v soffice >/dev/null 2>&1; then
  echo "roundtrip: no soffice (LibreOffice): skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A profile of its own, so that a LibreOffice the user has open is never touched.
office=(soffice -env:UserInstallation=file://"$work/profile" --headless)
csv='csv:Text - txt - csv (StarCalc):59,34,76,1'
# Each LibreOffice start costs seconds: every file is converted in one run each way.
mkdir -p "$work/in" "$work/out"
names=()
for fixture in clienti.xlsx clienti.ods tiny.xlsx; do
  name="${fixture%.*}-${fixture##*.}"
  names+=("$name")
  cp "$fixtures/$fixture" "$work/in/$name.${fixture##*.}"
done
(cd "$work/in" && "${office[@]}" --convert-to "$csv" --outdir "$work/as-csv" ./* >/dev/null 2>&1)
for name in "${names[@]}"; do
  "$check" "$work/as-csv/$name.csv" "$work/out/$name-route.csv" 2>/dev/null
  "$check" "$work/in/$name".* "$work/out/$name.xlsx" 2>/dev/null
done
(cd "$work/out" && "${office[@]}" --convert-to "$csv" --outdir "$work/back" ./*.xlsx >/dev/null 2>&1)
for name in "${names[@]}"; do
  fixture="$name"
  python3 - "$work/out/$name-route.csv" "$work/back/$name.csv" "$fixture" <<'PY'
import csv, sys
route_path, back_path, fixture = sys.argv[1:4]
def rows(path):
    with open(path, newline="", encoding="utf-8-sig") as f:
        return list(csv.reader(f, delimiter=";"))
route, back = rows(route_path), rows(back_path)
# A row LibreOffice wrote for an empty row of the sheet holds only separators: the CSV route
# checks it as a row of its own, the workbook has no row there to check.
def full(row):
    return any(cell != "" for cell in row[:-3])
route = [r for r in route if full(r)]
back = [r for r in back if full(r)]
bad = [(i, a, b) for i, (a, b) in enumerate(zip(route, back)) if a != b]
if len(route) != len(back) or bad:
    print(f"roundtrip: {fixture}: {len(route)} rows by CSV, {len(back)} from the workbook")
    for i, a, b in bad[:5]:
        print(f"  row {i + 1}: CSV {a}\n          workbook {b}")
    sys.exit(1)
print(f"roundtrip: {fixture}: {len(route)} rows, every cell the same")
PY
done
