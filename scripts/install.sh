#!/usr/bin/env bash
# Installs ZarVO for the current user, for good, or removes it again:
#
#   scripts/install.sh [--build-dir DIR]     install, or update an earlier install
#   scripts/install.sh --uninstall [--purge]  remove what the install added
#
# The program folder goes to $XDG_DATA_HOME/zarvo/ (~/.local/share/zarvo/), writable,
# since the program keeps its files beside itself; the menu entry and the icon go to
# the user's applications/ and icons/hicolor/ folders there, zarvo-dat gets a link in
# ~/.local/bin, and the bridge becomes the handler of ".uae" files in the user's own
# desktop settings. An update replaces the programs and the shipped demo files but
# keeps the user's game database, collection file, rescan cache, Kickstart images and
# pictures. A manifest in the program folder lists what the install added, with the
# SHA-256 of every file it wrote, so that the uninstall removes exactly those files
# that still hold what the install put there; it removes nothing else, whatever the
# manifest says: only the paths this script writes, and folders only when empty.
#
# Both refuse while ZarVO runs from the program folder (it holds .zarvo.lock there)
# and hold that lock themselves while they work; two runs on one program folder take
# turns.
#
# Without --build-dir, it installs the missing Debian packages and builds into build/
# as scripts/run.sh does (runs from one checkout take turns at that); with it, it
# takes the programs of that existing build.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
    cat >&2 <<'EOF'
usage: scripts/install.sh [--build-dir DIR]      install for the current user, or update
       scripts/install.sh --uninstall [--purge]  remove the install; --purge also removes
                                                 your collection, Kickstart images and pictures
EOF
    exit 2
}

fail() {
    echo "scripts/install.sh: $*" >&2
    exit 1
}

mode=install
build_dir=""
purge=0
while [ $# -gt 0 ]; do
    case "$1" in
    --build-dir)
        [ $# -ge 2 ] || usage
        build_dir="$2"
        shift 2
        ;;
    --uninstall) mode=uninstall && shift ;;
    --purge) purge=1 && shift ;;
    *) usage ;;
    esac
done
if { [ "$mode" = install ] && [ "$purge" = 1 ]; } || { [ "$mode" = uninstall ] && [ -n "$build_dir" ]; }; then
    usage
fi

# --- where things go -------------------------------------------------------------

[[ "${HOME:-}" == /* ]] || fail "HOME does not name a folder."

# An XDG variable counts only when it holds an absolute path, as the bridge reads it.
xdg_folder() {
    if [[ "$1" == /* ]]; then
        printf '%s' "${1%/}"
    else
        printf '%s' "$HOME/$2"
    fi
}
data_home="$(xdg_folder "${XDG_DATA_HOME:-}" .local/share)"
config_home="$(xdg_folder "${XDG_CONFIG_HOME:-}" .config)"
state_home="$(xdg_folder "${XDG_STATE_HOME:-}" .local/state)"
if [ -n "${WINEPREFIX:-}" ]; then
    wine_registry="$WINEPREFIX/user.reg"
else
    wine_registry="$HOME/.wine/user.reg"
fi

program_dir="$data_home/zarvo"
applications="$data_home/applications"
icons="$data_home/icons/hicolor"
bin_dir="$HOME/.local/bin"
manifest="$program_dir/.install-manifest"
desktop_entry="$applications/zarvo.desktop"
icon_sizes=(16 22 24 32 48 64 128 256)

# The manifest: one line per thing the install added, "kind<TAB>sha256<TAB>path":
#   file    a file it wrote, with the SHA-256 of what it wrote
#   link    the link to zarvo-dat
#   dir     a folder it created
#   made    a file or folder that a desktop tool created for it (registry file,
#           mimeapps.list, the MIME and desktop-entry databases), removed on uninstall
#           once it holds nothing else
#   handler the bridge, registered as the handler of ".uae" files
declare -A entry=()
handler=""

# Reads the manifest, taking from it only what this script can have added: files at
# the paths it writes, folders above them, the link at its place, the files and
# folders of the desktop tools that it names itself. Whatever else the manifest
# lists stays out of reach; the handler is the bridge in the program folder.
read_manifest() {
    [ -f "$manifest" ] || return 0
    local kind hash path
    while IFS=$'\t' read -r kind hash path; do
        case "$kind" in
        file) ! install_writes "$path" || entry["$path"]="file $hash" ;;
        link) [ "$path" != "$bin_dir/zarvo-dat" ] || entry["$path"]="link" ;;
        dir) ! install_makes_dir "$path" || entry["$path"]=dir ;;
        made)
            case "$path" in
            "$data_home/mime" | "$applications/mimeinfo.cache" | "$config_home/mimeapps.list" | "$wine_registry")
                entry["$path"]=made
                ;;
            esac
            ;;
        handler) handler="$program_dir/zarvo-uae-bridge" ;;
        esac
    done <"$manifest"
}

write_manifest() {
    local temporary path kind
    temporary="$manifest.$$.tmp"
    {
        printf '# What scripts/install.sh added: kind, SHA-256 of a written file, path.\n'
        {
            for path in "${!entry[@]}"; do
                kind="${entry[$path]}"
                if [[ "$kind" == file\ * ]]; then
                    printf 'file\t%s\t%s\n' "${kind#file }" "$path"
                else
                    printf '%s\t-\t%s\n' "$kind" "$path"
                fi
            done
            [ -z "$handler" ] || printf 'handler\t-\t%s\n' "$handler"
        } | LC_ALL=C sort -t $'\t' -k 3
    } >"$temporary"
    mv -fT "$temporary" "$manifest"
}

# SHA-256 of files by path, taken in one run of sha256sum for many files at once.
declare -A sha256=()
hash_files() {
    [ $# -ne 0 ] || return 0
    local line
    while IFS= read -r line; do
        sha256["${line#*  }"]="${line%%  *}"
    done < <(sha256sum -- "$@")
}

# True when `path` is a regular file that holds what the install wrote there, hashed
# now: a file saved since the run began counts as changed.
unchanged_now() {
    local kind="${entry[$1]:-}" line
    [[ "$kind" == file\ * ]] && [ -f "$1" ] && [ ! -L "$1" ] || return 1
    line="$(sha256sum -- "$1")" || return 1
    [ "${line%%  *}" = "${kind#file }" ]
}

# The path without the program folder in front, for messages.
short() {
    printf '%s' "${1#"$program_dir"/}"
}

# Sets `linked` to the first folder between the program folder and `path` that is a
# symbolic link, or to nothing. The install never writes, and the uninstall never
# removes, through one.
linked_part() {
    local rest="${1#"$program_dir"/}" part="$program_dir"
    linked=""
    [ "$rest" != "$1" ] || return 0
    while [[ "$rest" == */* ]]; do
        part="$part/${rest%%/*}"
        rest="${rest#*/}"
        if [ -L "$part" ]; then
            linked="$part"
            return
        fi
    done
}

# True when `path` is one that the install writes a file to: the programs, the demo
# data and the Kickstart placeholders in the program folder (not through a linked
# folder), the icons and the menu entry. The manifest may name others; they are
# never the install's.
install_writes() {
    local path="$1" name size linked
    case "$path" in
    "$desktop_entry" | "$icons/scalable/apps/zarvo.svg") return 0 ;;
    "$program_dir"/*)
        name="${path#"$program_dir"/}"
        linked_part "$path"
        [ -z "$linked" ] || return 1
        case "$name" in
        zarvo | zarvo-dat | zarvo-uae-bridge | zarvo.dat | zarvo.sav | kick13.rom | kick20.rom | kick30.rom) return 0 ;;
        demo-disks/*.adf | demo-disks/*.zip | pic/*.jpg) [[ "${name#*/}" != */* && "${name#*/}" != .* ]] ;;
        *) return 1 ;;
        esac
        ;;
    *)
        for size in "${icon_sizes[@]}"; do
            [ "$path" != "$icons/${size}x$size/apps/zarvo.png" ] || return 0
        done
        return 1
        ;;
    esac
}

# True when `path` is a folder the install may have created: one that holds, or lies
# above, a path the install writes.
install_makes_dir() {
    local path="$1" base size
    for base in "$program_dir/demo-disks" "$program_dir/pic" "$applications" "$data_home/mime/packages" \
        "$config_home" "${wine_registry%/*}" "$bin_dir" "$icons/scalable/apps"; do
        [[ "$base/" != "$path"/* ]] || return 0
    done
    for size in "${icon_sizes[@]}"; do
        [[ "$icons/${size}x$size/apps/" != "$path"/* ]] || return 0
    done
    return 1
}

# Lists the user's files that stay: a folder with the number of files in it, the
# pictures in pic/ by their number.
describe_kept() {
    local text="" name count pictures=0
    for name in "$@"; do
        if [[ "$name" == pic/* ]]; then
            pictures=$((pictures + 1))
            continue
        fi
        if [ -d "$program_dir/$name" ]; then
            count="$(find "$program_dir/$name" -type f | wc -l)"
            if [ "$count" = 1 ]; then
                name="$name/ (1 file)"
            else
                name="$name/ ($count files)"
            fi
        fi
        text="${text:+$text, }$name"
    done
    case "$pictures" in
    0) ;;
    1) text="${text:+$text, }1 picture in pic/" ;;
    *) text="${text:+$text, }$pictures pictures in pic/" ;;
    esac
    printf '%s' "$text"
}

# --- locks -------------------------------------------------------------------------

# Runs of this script on one program folder take turns: a second one waits here for
# the first, whose files it would otherwise change under it. The lock is on the
# folder that holds the program folder, which exists before the program folder does.
take_turn() {
    make_dir "${program_dir%/*}"
    exec {turn_lock}<"${program_dir%/*}"
    if ! flock -n "$turn_lock"; then
        echo "Waiting for another run of scripts/install.sh on $program_dir/ to finish ..." >&2
        flock "$turn_lock"
    fi
}

folder_locked=0

# Takes the lock that the launcher holds on the program folder while it runs (its
# single-instance lock, made as the launcher makes it where none exists), and keeps
# it until the end: the update never replaces files under a running launcher, and no
# launcher starts from the folder while it works. Another install from another
# checkout holds it too. Without the program folder there is nothing to lock yet.
lock_program_folder() {
    local lock="$program_dir/.zarvo.lock" what="$1"
    [ "$folder_locked" = 0 ] && [ -d "$program_dir" ] || return 0
    if [ -L "$lock" ] || { [ -e "$lock" ] && [ ! -f "$lock" ]; }; then
        fail "$what: $lock is not a regular file, so it cannot tell whether ZarVO is running from $program_dir/. Remove it first."
    fi
    if [ ! -e "$lock" ]; then
        : >>"$lock"
        chmod 644 "$lock"
    fi
    exec {folder_lock}<"$lock"
    if ! flock -n "$folder_lock"; then
        fail "$what: ZarVO is running from $program_dir/ (it holds $lock), or another scripts/install.sh works on it. Close ZarVO and run this again."
    fi
    folder_locked=1
}

# Staging folders are "zarvo-install.*" in $TMPDIR, each with a lock file that its
# install holds: one whose lock is free belongs to an install that was killed.
temp_root="${TMPDIR:-/tmp}"

remove_stale_stages() {
    local dir
    for dir in "$temp_root"/zarvo-install.*; do
        if [ -d "$dir" ] && [ ! -L "$dir" ] && [ -O "$dir" ] && [ -f "$dir/.lock" ] && [ ! -L "$dir/.lock" ] &&
            flock -n "$dir/.lock" true; then
            rm -rf -- "$dir"
        fi
    done
}

make_stage() {
    remove_stale_stages
    stage="$(mktemp -d -p "$temp_root" zarvo-install.XXXXXXXXXX)"
    trap 'rm -rf "$stage"' EXIT
    # The lock file gets its name once it is locked: under that name, a free lock
    # would tell another install's remove_stale_stages that this folder is stale.
    exec {stage_lock}>"$stage/.lock.new"
    flock -n "$stage_lock"
    mv -T -- "$stage/.lock.new" "$stage/.lock"
}

# --- install ---------------------------------------------------------------------

# Creates a folder and those above it that are missing, and records each one that
# it created (another run may create one at the same moment).
make_dir() {
    local dir="$1" missing=() i
    while [ ! -d "$dir" ]; do
        missing+=("$dir")
        dir="${dir%/*}"
    done
    for ((i = ${#missing[@]} - 1; i >= 0; i--)); do
        if mkdir "${missing[i]}" 2>/dev/null; then
            entry["${missing[i]}"]=dir
        elif [ ! -d "${missing[i]}" ]; then
            mkdir "${missing[i]}"
        fi
    done
}

declare -A written=()

# Copies `source` to a temporary file beside `target`, under a name of this run's
# own, and sets `temporary` to its path. (install removes whatever is at that name
# and creates the file anew, so it never writes through a link either.)
copy_beside() {
    local source="$1" target="$2" mode="$3" linked
    linked_part "$target"
    [ -z "$linked" ] || fail "$linked is a symbolic link; the install does not write through it."
    make_dir "${target%/*}"
    temporary="${target%/*}/.${target##*/}.$$.install-tmp"
    install -m "$mode" -T -- "$source" "$temporary"
}

# Records `target` as written, with the hash of `source` (which hash_files took).
record_file() {
    entry["$2"]="file ${sha256[$1]}"
    written["$2"]=1
}

# Replaces `target` by a copy of `source` (through a temporary file and a rename, so
# that a running program never sees half a file, and a link at `target` is replaced,
# not written through).
put_file() {
    local source="$1" target="$2" temporary
    copy_beside "$source" "$target" "$3"
    mv -fT -- "$temporary" "$target"
    record_file "$source" "$target"
}

kept=()

# Lays out a file that becomes the user's: where one exists that is not exactly what
# an earlier install wrote, it is the user's own and stays. The check is made at the
# moment of replacing, so that a file saved since the update began stays too, and a
# file that appears meanwhile where none was is not replaced either.
offer_file() {
    local source="$1" target="$2" temporary
    copy_beside "$source" "$target" 644
    if [ -e "$target" ] || [ -L "$target" ]; then
        if unchanged_now "$target"; then
            mv -fT -- "$temporary" "$target"
        fi
    else
        mv -nT -- "$temporary" "$target"
    fi
    if [ -e "$temporary" ]; then
        rm -f -- "$temporary"
        unset 'entry[$target]'
        kept+=("$(short "$target")")
        return
    fi
    record_file "$source" "$target"
}

# Records a file that a desktop tool is about to create where none exists yet.
note_made() {
    if [ ! -e "$1" ] && [ -z "${entry[$1]:-}" ]; then
        made_now+=("$1")
    fi
}

refuse_unusable_paths() {
    local path
    # The desktop's generic handler splits a desktop entry's command at blanks, and
    # the bridge refuses a path that a desktop entry would have to quote.
    for path in "$program_dir" "$(realpath -m "$program_dir")"; do
        if printf '%s' "$path" | LC_ALL=C grep -q "[[:space:][:cntrl:]\"'\\\\<>~|&;\$*?#()\`%]"; then
            fail "cannot install into $path: the path holds a blank or a character that a desktop entry would have to quote. Set XDG_DATA_HOME to a folder without them."
        fi
    done
    for path in "$HOME" "$config_home" "$state_home" "$wine_registry"; do
        if printf '%s' "$path" | LC_ALL=C grep -q '[[:cntrl:]]'; then
            fail "cannot install: $path holds a control character."
        fi
    done
}

refuse_missing_tools() {
    local missing=() packages=() tool package
    for tool in fs-uae:fs-uae xdg-open:xdg-utils xdg-mime:xdg-utils update-mime-database:shared-mime-info \
        rsvg-convert:librsvg2-bin sha256sum:coreutils; do
        if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
            missing+=("${tool%%:*}")
            package="${tool#*:}"
            [[ " ${packages[*]} " == *" $package "* ]] || packages+=("$package")
        fi
    done
    if [ ${#missing[@]} -ne 0 ]; then
        fail "nothing was installed: these programs are missing: ${missing[*]}.
Install them first, for instance with: sudo apt-get install ${packages[*]}"
    fi
}

refuse_foreign_link() {
    local link="$bin_dir/zarvo-dat"
    if { [ -e "$link" ] || [ -L "$link" ]; } && [ "$(readlink "$link" || true)" != "$program_dir/zarvo-dat" ]; then
        fail "nothing was installed: $link already exists and is not the install's link to $program_dir/zarvo-dat. Move it away first."
    fi
}

# Runs from one checkout take turns at building into its build/, each until it ends,
# so that no build replaces the programs that another run copies. The lock is on the
# checkout's folder: runs for different program folders share build/ too.
build() {
    exec {build_lock}<"$repo"
    if ! flock -n "$build_lock"; then
        echo "Waiting for another run of scripts/install.sh building in $repo/build/ to finish ..." >&2
        flock "$build_lock"
    fi
    "$repo/scripts/install-deps.sh"
    cmake -S "$repo" -B "$repo/build"
    cmake --build "$repo/build" -j2 --target zarvo zarvo-dat zarvo-uae-bridge zarvo_make_demo_data
    build_dir="$repo/build"
}

install_for_user() {
    if [ -z "$build_dir" ]; then
        build
    fi
    build_dir="$(cd "$build_dir" && pwd)" || fail "no build folder $build_dir"
    local built="$build_dir/ZarVO" demo_tool="$build_dir/tools/demo_data/zarvo_make_demo_data" program
    for program in "$built/zarvo" "$built/zarvo-dat" "$built/zarvo-uae-bridge" "$demo_tool"; do
        [ -x "$program" ] || fail "nothing was installed: $program is missing; build first (cmake --build $build_dir)."
    done
    refuse_missing_tools
    refuse_unusable_paths
    refuse_foreign_link
    take_turn
    lock_program_folder "nothing was installed"
    read_manifest
    local updating=0
    [ ! -f "$manifest" ] || updating=1

    # Everything to install is prepared in a staging folder first, so that a failure
    # there leaves the user's folders as they were.
    make_stage
    "$demo_tool" "$stage/ZarVO" --recorded-in "$program_dir" >/dev/null
    local kickstart size
    for kickstart in kick13 kick20 kick30; do
        printf 'PLACEHOLDER, not a Kickstart ROM: replace this file with your own %s.rom image.\n' \
            "$kickstart" >"$stage/ZarVO/$kickstart.rom"
    done
    for size in "${icon_sizes[@]}"; do
        rsvg-convert -w "$size" -h "$size" -o "$stage/zarvo-$size.png" "$repo/desktop/zarvo.svg"
    done
    cat >"$stage/zarvo.desktop" <<EOF
[Desktop Entry]
Type=Application
Version=1.4
Name=ZarVO
GenericName=Amiga Game Launcher
Comment=Find your Amiga floppy games and play them in FS-UAE
Keywords=Amiga;floppy;ADF;emulator;
Categories=Game;Emulator;
Icon=zarvo
Exec=$program_dir/zarvo
TryExec=$program_dir/zarvo
Terminal=false
StartupWMClass=zarvo
EOF
    local staged=() file
    while IFS= read -r -d '' file; do
        staged+=("$file")
    done < <(find "$stage/ZarVO" -type f -print0 | LC_ALL=C sort -z)
    hash_files "$built/zarvo" "$built/zarvo-dat" "$built/zarvo-uae-bridge" "$repo/desktop/zarvo.svg" \
        "$stage"/zarvo-*.png "$stage/zarvo.desktop" "${staged[@]}"
    local target linked
    for file in "${staged[@]}"; do
        target="$program_dir/${file#"$stage/ZarVO/"}"
        linked_part "$target"
        [ -z "$linked" ] || fail "nothing was installed: $linked is a symbolic link, and the install writes into that folder, never through a link. Replace the link by the folder itself, or remove it."
        # The uninstall removes only the paths that it knows the install writes.
        install_writes "$target" || fail "nothing was installed: the demo data holds $(short "$target"), which this script does not know to remove again."
    done

    # From here on the manifest records what is laid out, also when a step fails.
    make_dir "$program_dir"
    lock_program_folder "nothing was installed"
    trap 'write_manifest; rm -rf "$stage"' EXIT

    for program in zarvo zarvo-dat zarvo-uae-bridge; do
        put_file "$built/$program" "$program_dir/$program" 755
    done
    # The demo disks are shipped files; the rest of the demo data (database,
    # collection, pictures) and the Kickstart placeholders become the user's.
    for file in "${staged[@]}"; do
        case "${file#"$stage/ZarVO/"}" in
        demo-disks/*) put_file "$file" "$program_dir/${file#"$stage/ZarVO/"}" 644 ;;
        *) offer_file "$file" "$program_dir/${file#"$stage/ZarVO/"}" ;;
        esac
    done
    [ ! -e "$program_dir/zarvo.cache" ] || kept+=(zarvo.cache)

    put_file "$repo/desktop/zarvo.svg" "$icons/scalable/apps/zarvo.svg" 644
    for size in "${icon_sizes[@]}"; do
        put_file "$stage/zarvo-$size.png" "$icons/${size}x$size/apps/zarvo.png" 644
    done
    put_file "$stage/zarvo.desktop" "$desktop_entry" 644

    # Files of an earlier install that this one no longer ships go, unless changed.
    local path stale=()
    for path in "${!entry[@]}"; do
        if [[ "${entry[$path]}" == file\ * ]] && [ -z "${written[$path]:-}" ]; then
            if unchanged_now "$path"; then
                stale+=("$path")
            fi
            unset 'entry[$path]'
        fi
    done
    [ ${#stale[@]} -eq 0 ] || rm -f -- "${stale[@]}"

    # The bridge registers itself; what the desktop tools create on the way is noted,
    # so that the uninstall can take it away again.
    made_now=()
    make_dir "$applications"
    make_dir "$data_home/mime/packages"
    make_dir "$config_home"
    make_dir "${wine_registry%/*}"
    note_made "$applications/mimeinfo.cache"
    note_made "$config_home/mimeapps.list"
    note_made "$wine_registry"
    local output
    if ! output="$("$program_dir/zarvo-uae-bridge" --install 2>&1)"; then
        fail "the bridge could not register itself as the handler of .uae files:
$output"
    fi
    handler="$program_dir/zarvo-uae-bridge"
    if command -v update-desktop-database >/dev/null 2>&1; then
        update-desktop-database "$applications"
    fi
    # Only an icon cache that exists is refreshed: a new one would hide the icons
    # that other programs add later without refreshing it.
    if [ -f "$icons/icon-theme.cache" ] && command -v gtk-update-icon-cache >/dev/null 2>&1; then
        gtk-update-icon-cache -q -t -f "$icons"
    fi
    touch "$icons"
    for path in "${made_now[@]}"; do
        [ ! -e "$path" ] || entry["$path"]=made
    done
    # The MIME database folder holds nothing but what update-mime-database generates
    # from mime/packages, so a folder the install created counts as made.
    [ "${entry[$data_home/mime]:-}" != dir ] || entry["$data_home/mime"]=made

    make_dir "$bin_dir"
    ln -sfn "$program_dir/zarvo-dat" "$bin_dir/zarvo-dat"
    entry["$bin_dir/zarvo-dat"]="link"

    if [ "$updating" = 1 ]; then
        echo "Updated ZarVO in $program_dir/"
    else
        echo "Installed ZarVO in $program_dir/"
    fi
    echo "  menu entry:  $desktop_entry (Games), icon in $icons/"
    echo "  .uae files:  open in FS-UAE through $program_dir/zarvo-uae-bridge"
    echo "  zarvo-dat:   $bin_dir/zarvo-dat"
    if [ ${#kept[@]} -ne 0 ]; then
        echo "Kept your files in $program_dir/: $(describe_kept "${kept[@]}")"
    fi
    case ":${PATH:-}:" in
    *":$bin_dir:"* | *":$bin_dir/:"*) ;;
    *)
        echo "$bin_dir is not on your PATH, so the command zarvo-dat is not found there yet."
        echo "  Debian's ~/.profile adds it at your next login; until then run $bin_dir/zarvo-dat."
        ;;
    esac
    echo "Start ZarVO from your application menu (Games), or run $program_dir/zarvo"
}

# --- uninstall -------------------------------------------------------------------

# True when the MIME database folder holds no package and nothing but what
# update-mime-database generates from the packages.
mime_generated_only() {
    local dir="$1" path
    [ -z "$(find "$dir/packages" -mindepth 1 ! -type d 2>/dev/null | head -n 1)" ] || return 1
    while IFS= read -r -d '' path; do
        case "${path#"$dir"/}" in
        aliases | generic-icons | globs | globs2 | icons | magic | mime.cache | subclasses | treemagic | types | \
            version | XMLnamespaces) ;;
        packages/*) ;;
        */*/*) return 1 ;;
        */*.xml) ;;
        *) return 1 ;;
        esac
    done < <(find "$dir" -mindepth 1 ! -type d -print0)
}

# True when a file or folder that a desktop tool made for the install holds nothing
# that anyone else put there.
holds_only_ours() {
    local path="$1"
    [ ! -L "$path" ] || return 1
    case "$path" in
    "$data_home/mime") [ -d "$path" ] && mime_generated_only "$path" ;;
    "$applications/mimeinfo.cache")
        [ -f "$path" ] && [ -z "$(find "$applications" -maxdepth 1 -name '*.desktop' | head -n 1)" ]
        ;;
    "$config_home/mimeapps.list") [ -f "$path" ] && ! grep -qv -e '^\[.*\]$' -e '^[[:space:]]*$' "$path" ;;
    # A registry file without any value: the bridge's key is all that was in it.
    "$wine_registry") [ -f "$path" ] && ! grep -q -e '^"' -e '^@' "$path" ;;
    *) return 1 ;;
    esac
}

uninstall_for_user() {
    [ -f "$manifest" ] || fail "ZarVO is not installed in $program_dir/ (no install manifest there); nothing was removed."
    take_turn
    lock_program_folder "nothing was removed"
    read_manifest
    local path removed=()

    # The bridge unregisters itself: the one in the program folder, and only while it
    # is the file that the install put there.
    if [ -n "$handler" ]; then
        if unchanged_now "$handler"; then
            "$handler" --uninstall >/dev/null
        elif [ -e "$handler" ] || [ -L "$handler" ]; then
            echo "The bridge $handler is not the one the install put there, so it was not run and the .uae handler stays registered." >&2
        else
            echo "The bridge $handler is gone, so the .uae handler stays registered." >&2
        fi
    fi

    local changed=()
    for path in "${!entry[@]}"; do
        case "${entry[$path]}" in
        file\ *)
            if unchanged_now "$path"; then
                removed+=("$path")
            elif [ -e "$path" ] && [[ "$path" != "$program_dir"/* ]]; then
                changed+=("$path")
            fi
            ;;
        link)
            if [ "$(readlink "$path" || true)" = "$program_dir/zarvo-dat" ]; then
                rm -f "$path"
            fi
            ;;
        esac
    done
    [ ${#removed[@]} -eq 0 ] || rm -f -- "${removed[@]}"
    for path in "${!entry[@]}"; do
        if [ "${entry[$path]}" = made ] && [ -e "$path" ] && holds_only_ours "$path"; then
            rm -rf "$path"
        fi
    done
    if command -v update-desktop-database >/dev/null 2>&1 && [ -f "$applications/mimeinfo.cache" ]; then
        update-desktop-database "$applications"
    fi
    if [ -f "$icons/icon-theme.cache" ] && command -v gtk-update-icon-cache >/dev/null 2>&1; then
        gtk-update-icon-cache -q -t -f "$icons"
    fi

    # The program's scratch: disks extracted from archives, the short-lived configuration.
    rm -rf "$program_dir/ziptmp" "$program_dir/tmp.uae"
    rm -f "$manifest" "$program_dir/.zarvo.lock"
    if [ "$purge" = 1 ]; then
        rm -rf "$program_dir" "$state_home/zarvo"
    fi
    while IFS= read -r path; do
        rmdir "$path" 2>/dev/null || true
    done < <(for path in "${!entry[@]}"; do
        [ "${entry[$path]}" != dir ] || printf '%s\n' "$path"
    done | LC_ALL=C sort -r)

    echo "Removed ZarVO: ${#removed[@]} files, the menu entry, the icon, the .uae handler and $bin_dir/zarvo-dat."
    if [ ${#changed[@]} -ne 0 ]; then
        echo "Kept these files of the install, since they were changed after it: ${changed[*]}"
    fi
    if [ "$purge" = 1 ]; then
        echo "Removed your files too: $program_dir/ and $state_home/zarvo/."
    elif [ -d "$program_dir" ]; then
        local names=()
        while IFS= read -r -d '' path; do
            names+=("${path#"$program_dir"/}")
        done < <(find "$program_dir" -mindepth 1 -maxdepth 1 -print0 | LC_ALL=C sort -z)
        echo "Kept your files in $program_dir/: $(describe_kept "${names[@]}")"
        echo "  scripts/install.sh --uninstall --purge removes them too."
    fi
}

"${mode}_for_user"
