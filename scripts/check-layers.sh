#!/usr/bin/env bash
# The layers of src/ as includes ("…" and <…> alike): a folder includes only its own floor and the floors below it; a
# platform folder includes only itself and the platform libraries it links (read from
# src/CMakeLists.txt, so the rule has one home); nothing outside ui/ and app/ includes a window's
# header, and only the folders of the windows include a header of Qt Widgets. Prints each offending
# include and exits 1; exits 0 when all hold.
set -euo pipefail
cd "$(dirname "$0")/../src"

# The floors of src/, from the ground up; folders joined by "|" share a floor.
floors='platform core model db import writer cards ui|tools app'

# The folders where the windows are: ui/ and app/, and platform/dialogs with the program's own dialogs
# (message box, input box, open-file dialog) that answer platform/system's boxes.
windows='ui app platform/dialogs'
qtHeaders=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)
[ -d "$qtHeaders/QtWidgets" ] || qtHeaders=$(find /usr/include /usr/local/include -maxdepth 2 -type d -name qt6 2>/dev/null | head -n1)
[ -d "$qtHeaders/QtWidgets" ] || { echo "check-layers: the headers of Qt Widgets are not found" >&2; exit 1; }

libraries=$(sed -nE 's/^zelt_library\((zelt_[a-z]+) FOLDERS src\/(platform\/[a-z]+) LIBS (.*)\)$/\1 \2 \3/p' CMakeLists.txt)
[ -n "$libraries" ] || { echo "check-layers: no platform library in src/CMakeLists.txt" >&2; exit 1; }

{
    echo "$libraries" | sed 's/^/LIB /'
    find "$qtHeaders/QtWidgets" -maxdepth 1 -type f -name 'Q*' ! -name '*.h' -printf 'WIDGETS %f\n'
    find . -name '*.h' -o -name '*.cpp' | sed 's|^\./|FILE |'
    # Both forms: a file of src/ named in <…> is as much an include of it as one in "…".
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' --include='*.h' --include='*.cpp' . |
        sed -E 's|^\./([^:]+):([0-9]+):[^"<]*["<]([^">]+)[">].*|INC \1 \2 \3|'
} | awk -v floors="$floors" -v windows="$windows" '
    # normal(<path>): the path with its "." and ".." steps taken.
    function normal(path,   parts, n, i, out, k) {
        n = split(path, parts, "/"); k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "." || parts[i] == "") continue
            if (parts[i] == "..") { if (k > 0) k--; continue }
            out[++k] = parts[i]
        }
        path = ""
        for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
        return path
    }
    function folder(path,   parts) { split(path, parts, "/"); return parts[1] "/" parts[2] }
    function top(path,   parts) { split(path, parts, "/"); return parts[1] }
    BEGIN {
        n = split(floors, level, " ")
        for (i = 1; i <= n; i++) {
            m = split(level[i], names, "|")
            for (j = 1; j <= m; j++) floorOf[names[j]] = i
        }
        n = split(windows, names, " ")
        for (i = 1; i <= n; i++) windowsFolder[names[i]] = 1
    }
    $1 == "WIDGETS" { widgets[$2] = 1; next }
    $1 == "LIB" { folderOf[$2] = $3; libs[$3] = $0; next }
    $1 == "FILE" { exists[$2] = 1; next }
    $1 == "INC" {
        file = $2; line = $3; text = $4
        header = text; sub(/^QtWidgets\//, "", header)
        if ((header in widgets || text ~ /^QtWidgets\//) && !(top(file) in windowsFolder) && !(folder(file) in windowsFolder)) {
            printf "src/%s:%s: only the windows\047 folders (%s) include Qt Widgets, not %s\n", file, line, windows, text
            bad = 1
        }
        here = file; sub(/\/[^\/]*$/, "", here)
        target = normal(here "/" text)
        if (!(target in exists)) target = normal(text)
        if (!(target in exists)) next
        if (!(top(file) in floorOf)) {
            printf "src/%s:%s: folder %s stands on no floor of scripts/check-layers.sh\n", file, line, top(file)
            bad = 1
        } else if (top(target) in floorOf && floorOf[top(target)] > floorOf[top(file)]) {
            printf "src/%s:%s: %s stands below %s and may not include %s\n", file, line, top(file), top(target), target
            bad = 1
        }
        if (file ~ /^platform\//) {
            from = folder(file)
            if (!(from in allowed)) {
                allowed[from] = " " from " "
                n = split(libs[from], words, " ")
                for (i = 4; i <= n; i++) if (words[i] in folderOf) allowed[from] = allowed[from] folderOf[words[i]] " "
            }
            to = target ~ /^platform\// ? folder(target) : target
            if (index(allowed[from], " " to " ") == 0) {
                printf "src/%s:%s: %s may use only Qt, its library and the platform folders it links, not %s\n", file, line, from, target
                bad = 1
            }
        }
        if (file !~ /^(ui|app)\// && target ~ /^ui\/frm[^\/]*\.h$/) {
            printf "src/%s:%s: only ui/ and app/ include a window'"'"'s header, not %s\n", file, line, target
            bad = 1
        }
    }
    END { exit bad }
'
