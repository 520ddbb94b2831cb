#!/usr/bin/env bash
# The installer under wine, in a wine prefix of its own, as a user or an administrator meets it:
# a silent install puts the files, the Start menu shortcut and the registrations in place; the
# thumbnail provider works through the class the installer registered; a .ter opened through its
# association shows Orvanel at the terrain's folder; a newer installer replaces an older one in
# place; a silent uninstall leaves no file and no key of the installer's.
#
# tst_installer.sh INSTALLER WXS STAGING ICON THUMBNAIL_CLASS PROVIDER_TEST, with ICON relative to
# the folder that holds STAGING, as wixl takes it.
set -uo pipefail
installer=$1 wxs=$2 staging=$3 icon=$4 class=$5 provider_test=$6
version=$(basename "$installer" | sed 's/^orvanel-\(.*\)-win64\.msi$/\1/')

WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX" "$work"' EXIT
wineboot --init >/dev/null 2>&1

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "PASS: $*"; }

# The data of one registry value, or of the key's default value without a name.
value() {
    local key=$1 name=${2:-}
    local option=(/ve)
    [ -n "$name" ] && option=(/v "$name")
    wine reg query "$key" "${option[@]}" 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *\([^ ].*\)\?    REG_[A-Z_]*    \(.*\)$/\2/p' | head -n 1
}
expect_value() {
    local key=$1 name=$2 expected=$3 got
    got=$(value "$key" "$name")
    if [ "$got" == "$expected" ]; then pass "$key ${name:-(default)}"; else
        fail "$key ${name:-(default)} is '$got', not '$expected'"; fi
}
key_exists() { wine reg query "$1" >/dev/null 2>&1; }
# The products installed with Orvanel's name, one line each: "<version>".
installed_versions() {
    local uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
    wine reg query "$uninstall" 2>/dev/null | tr -d '\r' | grep -i '^HKEY' | while read -r key; do
        [ "$(value "$key" DisplayName)" == "Orvanel" ] && value "$key" DisplayVersion
    done
}

program_files="$WINEPREFIX/drive_c/Program Files/Orvanel"
# The shortcut of a per-machine install belongs in the Start menu of all users; wine puts it in
# the installing user's.
shortcuts() { find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Orvanel.lnk'; }
classes='HKLM\Software\Classes'
install_dir='C:\Program Files\Orvanel\'

# The installer's version as Windows Installer reads it from the Property table: major.minor.build
# within its limits (255, 255, 65535), made from the release as InstallerVersion.cmake makes it.
installer_version() { cmake -DVERSION="$1" -P "$(dirname "$wxs")/InstallerVersion.cmake"; }
product_version=$(msiinfo export "$installer" Property | tr -d '\r' |
    sed -n 's/^ProductVersion\t//p')
if [[ "$product_version" =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] && ((BASH_REMATCH[1] <= 255)) &&
    ((BASH_REMATCH[2] <= 255)) && ((BASH_REMATCH[3] <= 65535)); then
    pass "ProductVersion $product_version within the installer's limits"
else fail "ProductVersion '$product_version' is beyond the installer's limits"; fi
if [ "$product_version" == "$(installer_version "$version")" ]; then
    pass "ProductVersion of $version"
else fail "ProductVersion $product_version is not $version's, $(installer_version "$version")"; fi

# The release before, 0.811, first, so that the real installer has one to replace: an upgrade
# across the third decimal, which the version as it stands would put beyond the limits.
older=$(installer_version 0.811)
(cd "$(dirname "$staging")" && wixl --arch x64 -D Version=0.811 -D ProductVersion="$older" \
    -D Staging="$(basename "$staging")" -D Icon="$icon" -D ThumbnailClass="$class" \
    -o "$work/old.msi" "$wxs" 2>/dev/null) ||
    fail "the older installer could not be made"
wine msiexec /i "$(winepath -w "$work/old.msi")" /qn || fail "the older version did not install"
[ "$(installed_versions)" == "$older" ] ||
    fail "the older version is not listed: $(installed_versions)"

# The installer itself, silently.
if wine msiexec /i "$(winepath -w "$installer")" /qn; then pass "msiexec /i /qn"; else
    fail "msiexec /i /qn failed with $?"; fi
versions=$(installed_versions)
if [ "$versions" == "$product_version" ]; then pass "upgraded in place to $version"; else
    fail "installed versions: $(echo $versions)"; fi

for file in orvanel.exe orvanel-convert.exe orvanel-thumbnails.dll proj/proj.db README.txt COPYING.txt \
    licenses/README.txt licenses/LGPL-3.txt licenses/Qt.txt licenses/MinGW-w64-runtime.txt \
    licenses/GCC-runtime.txt licenses/GDAL.txt licenses/PROJ.txt licenses/SQLite.txt; do
    if [ -s "$staging/$file" ] && cmp -s "$program_files/$file" "$staging/$file"; then
        pass "installed $file"
    else
        fail "$file is not installed as built"
    fi
done
if [ -n "$(shortcuts)" ]; then pass "Start menu shortcut"; else fail "no Start menu shortcut"; fi

expect_value "$classes\\.ter" "" "Orvanel.Terrain"
expect_value "$classes\\.ter\\OpenWithProgids" "Orvanel.Terrain" "Orvanel"
expect_value "$classes\\Orvanel.Terrain" "" "Terragen terrain"
expect_value "$classes\\Orvanel.Terrain\\DefaultIcon" "" "\"${install_dir}orvanel.exe\",0"
expect_value "$classes\\Orvanel.Terrain\\shell\\open\\command" "" \
    "\"${install_dir}orvanel.exe\" \"%1\""
expect_value "$classes\\.ter\\ShellEx\\{e357fccd-a995-4576-b01f-234630154e96}" "" "$class"
expect_value "$classes\\CLSID\\$class\\InprocServer32" "" "${install_dir}orvanel-thumbnails.dll"
expect_value "$classes\\CLSID\\$class\\InprocServer32" ThreadingModel "Apartment"
if key_exists "$classes\\CLSID\\$class\\InprocServer32" &&
    [ -z "$(value "$classes\\CLSID\\$class" DisableProcessIsolation)" ]; then
    pass "thumbnails in Explorer's isolated process"
else fail "the thumbnail class asks to leave Explorer's isolated process"; fi
expect_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\orvanel.exe' "" \
    "${install_dir}orvanel.exe"

# Explorer's thumbnails through the installed DLL, created from the installed registration.
(cd "$(dirname "$provider_test")" &&
    ORVANEL_THUMBNAILS_INSTALLED=1 wine "$provider_test" -o "$work/provider.txt,txt" \
        sizes orientation pixelsAreTheBrowsersDrawing refusesDamagedFiles)
if grep -q '^Totals: [1-9][0-9]* passed, 0 failed' "$work/provider.txt"; then
    pass "thumbnails through the installed class"
else
    fail "thumbnails through the installed class:"
    grep -E '^(FAIL|Totals)' "$work/provider.txt"
fi

# A .ter in a folder with a space in its name, opened as a double-click opens it: Orvanel shows,
# at the terrain's folder, which it keeps as LastDir when it closes.
terrains="$WINEPREFIX/drive_c/My Terrains"
mkdir -p "$terrains"
# A terrain of 2 × 2 points.
printf 'TERRAGENTERRAIN SIZE\1\0\0\0XPTS\2\0\0\0YPTS\2\0\0\0ALTW\0\1\0\0\0\1\0\2\0\3\0\4EOF ' \
    >"$terrains/hill.ter"
wine start "$(winepath -w "$terrains/hill.ter")"
title="Orvanel $version"
for _ in $(seq 60); do
    xdotool search --name "^$title\$" >/dev/null 2>&1 && break
    sleep 0.5
done
if xdotool search --name "^$title\$" >/dev/null 2>&1; then pass "opening a .ter shows Orvanel"; else
    fail "opening a .ter showed no window titled '$title'"; fi
wine taskkill /im orvanel.exe >/dev/null 2>&1
for _ in $(seq 40); do
    xdotool search --name "^$title\$" >/dev/null 2>&1 || break
    sleep 0.5
done
expect_value 'HKCU\Software\Orvanel' LastDir "$(winepath -w "$terrains")"

# Uninstalled silently, nothing of the installer's is left.
if wine msiexec /x "$(winepath -w "$installer")" /qn; then pass "msiexec /x /qn"; else
    fail "msiexec /x /qn failed with $?"; fi
if [ -e "$program_files" ]; then fail "left behind: $(find "$program_files")"; else
    pass "no file left"; fi
if [ -n "$(shortcuts)" ]; then fail "left behind: $(shortcuts)"; else pass "no shortcut left"; fi
for key in "$classes\\.ter" "$classes\\Orvanel.Terrain" "$classes\\CLSID\\$class" \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\orvanel.exe' 'HKLM\Software\Orvanel'; do
    if key_exists "$key"; then fail "left behind: $key"; else pass "no key $key"; fi
done
[ -z "$(installed_versions)" ] || fail "still listed as installed: $(installed_versions)"

echo "Totals: $failures failed"
[ "$failures" -eq 0 ]
