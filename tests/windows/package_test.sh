#!/usr/bin/env bash
# The Windows zip as a user unpacks it: one folder named after the zip, holding the
# programs (the intro also as the screensaver marivane.scr, the same bytes) and the
# texts for Windows (Windows line ends, the version filled in), and in each program
# the version information that Explorer shows, the fish icon on the intro alone, at
# the four sizes of Explorer's views, each in 32 bits.
# Usage: package_test.sh ARCH VERSION SOURCE_DIR VENDOR
set -u
here=$(dirname "$(realpath "$0")")
source "$here/../e2e/xvfb.sh"
arch=$1 version=$2 source_dir=$(realpath "$3") vendor=$4
name=marivane-$version-windows-$arch
zip=$source_dir/$name.zip
[ -f "$zip" ] || { echo "FAIL: no $zip"; exit 1; }

programs=(marivane.exe)
[ "$arch" = x86_64 ] && programs+=(marivane-capture.exe)
texts=(LICENSE.txt README.txt RUNNING.txt THIRD-PARTY-NOTICES.txt)
expected=$(printf '%s\n' "${programs[@]/#/$name/}" "$name/marivane.scr" "${texts[@]/#/$name/}" | LC_ALL=C sort)
listed=$(/usr/bin/python3 -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
[ "$listed" = "$expected" ] && pass "$name.zip holds in $name/: ${programs[*]} marivane.scr ${texts[*]}" \
    || fail "$name.zip holds: $(echo $listed), not: $(echo $expected)"
/usr/bin/python3 -m zipfile -e "$zip" "$work" || { echo "FAIL: $zip does not unpack"; exit 1; }
cd "$work/$name" || { echo "FAIL: no folder $name in the zip"; exit 1; }

cmp -s marivane.scr marivane.exe && pass "marivane.scr is marivane.exe" || fail "marivane.scr differs from marivane.exe"

for text in "${texts[@]}"; do
    [ -s "$text" ] || { fail "$text is missing or empty"; continue; }
    grep -qv $'\r$' "$text" && fail "$text has lines without Windows line ends" || pass "$text has Windows line ends"
    grep -qE '@[A-Za-z_]+@' "$text" && fail "$text keeps a placeholder: $(grep -oE '@[A-Za-z_]+@' "$text" | head -n1)"
done
for text in README.txt RUNNING.txt; do
    head -n 1 "$text" | grep -qF " $version " && pass "$text names version $version" \
        || fail "$text's title has no version $version: $(head -n 1 "$text")"
done

# The version information: the project's version (four numbers in the fixed part),
# the licence's copyright line, the makers' name, and the program's own file name.
numbers=$version
while [ "$(tr -cd . <<< "$numbers" | wc -c)" -lt 3 ]; do numbers+=.0; done
copyright=$(grep -m 1 '^Copyright ' "$source_dir/LICENSE")
for program in "${programs[@]}"; do
    info=$(/usr/bin/python3 "$here/version_info.py" "$program" | tr -d '\r') || { fail "$program: unreadable"; continue; }
    icons=0 images=()
    [ "$program" = marivane.exe ] && icons=1 \
        images=("icon=16x16 32-bit dib" "icon=32x32 32-bit dib" "icon=48x48 32-bit dib" "icon=256x256 32-bit png")
    missing=()
    for line in "FILEVERSION=$numbers" "ProductName=Marivane" "ProductVersion=$version" "FileVersion=$version" \
                "LegalCopyright=$copyright" "CompanyName=$vendor" "OriginalFilename=$program" "icon groups=$icons" \
                "${images[@]}"; do
        grep -qxF "$line" <<< "$info" || missing+=("$line")
    done
    grep -qE '^FileDescription=.+' <<< "$info" || missing+=("a FileDescription")
    [ ${#missing[@]} = 0 ] && pass "$program: $(grep '^FileDescription=' <<< "$info"), version $version, $icons icon group(s)" \
        || fail "$program lacks ${missing[*]}; it holds: $(echo $info)"
done
finish
