#!/usr/bin/env bash
# The README's pictures of the torvane dialogs, rendered from real runs on a
# pty through libvterm (RenderPicture.cpp).
#
#   tests/pictures/pictures.sh RENDERER TORVANE DIR          render into DIR
#   tests/pictures/pictures.sh RENDERER TORVANE DIR --check  fail when DIR's pictures differ
#
# The build runs the first as `cmake --build build/default --target pictures`
# (into docs/pictures) and the second as the ctest ReadmePictures.
set -euo pipefail
renderer=$(realpath "$1")
torvane=$(realpath "$2")
target=$(realpath "$3")
check=${4:-}
cd "$(dirname "$0")"   # the pictures' files (fruit.items, notes.txt) are named from here

# Keys for --key, as an xterm sends them. A key is typed once the dialog waits
# for one; a text given as one --key is typed at once, as a paste would be.
# shellcheck disable=SC2034  # not every key is in today's list
{
    Up=$'\e[A' Down=$'\e[B' Right=$'\e[C' Left=$'\e[D'
    Home=$'\e[1~' End=$'\e[4~' PageUp=$'\e[5~' PageDown=$'\e[6~'
    Enter=$'\r' Tab=$'\t' Space=' ' Escape=$'\e'
}

output=$target
if [ "$check" = --check ]; then
    output=$(mktemp -d)
fi
pictureTree=$(mktemp -d)  # the file picker's tree, made below
trap 'rm -rf "$pictureTree"; if [ "$check" = --check ]; then rm -rf "$output"; fi' EXIT
rendered=()

# picture NAME COLUMNSxROWS [--pipe] [--key BYTES]... [--shows TEXT]... [--too-late TEXT] -- ARGUMENT...
# (--pipe: the keys go into a pipe on standard input, as a script feeds the gauge;
# --shows: taken at the first frame showing each TEXT, for a dialog that changes
# by itself; run again from the start when the screen shows --too-late's TEXT first)
picture() {
    local name=$1 size=$2
    shift 2
    "$renderer" "$torvane" "$size" "$output/$name.svg" "$@"
    rendered+=("$name.svg")
}

# script_picture NAME COLUMNSxROWS SCRIPT: a shell script that calls torvane as "$1",
# taken once the script waits for a key.
script_picture() {
    local name=$1 size=$2 script=$3
    "$renderer" /bin/sh "$size" "$output/$name.svg" -- -c "$script" sh "$torvane"
    rendered+=("$name.svg")
}

# ---- The pictures: one line each -----------------------------------------------------
picture menu      64x16 --key "$Down" -- menu --caption 'Choose a fruit' --items fruit.items
picture viewer    72x18 --key "$PageDown" -- view --caption 'Release notes' notes.txt
picture checklist 64x12 --key "$Down" --key "$Down" --key "$Space" -- checklist --caption 'Toppings' --on c c Cheese o Olives p Peppers '' '' b 'Basil\nfresh, added at the end'
picture yesno     56x6  --key "$Right" -- yesno 'Delete the old backups?'
picture input     56x6  --key 'Ada Lovelace' --key "$Home" --key 'Countess ' -- input 'Your name: '
picture gauge     56x6  --pipe --key $'Copying the photos of 2024\n' --key $'42\n' -- gauge 'Copying'
picture pause     56x6  -- pause 'The backup is done: 1,204 files, 3.1 GB.'
picture demo      80x24 -- demo
picture message   56x8  -- message --button Continue 'The backup is done: 1,204 files and 3.1 GB copied to the disk named Archive.'
picture write     56x10 --key $'Dear team,\r\rthe backup of the photos is done: 1,204 files, 3.1 GB, all on the disk named Archive.' -- write --caption 'Note for the team'
picture table     60x10 --key "$Down" --key "$Down" -- table --header --file fruit.csv
picture filter    60x12 --key 'src ma' -- filter --caption 'Open a file' --items files.txt
# The file picker on a tree of fixed names, sizes and dates (UTC), made for the picture.
mkdir -p "$pictureTree/photos" "$pictureTree/music"
printf '%2048s' '' > "$pictureTree/notes.txt"
printf '%1300000s' '' > "$pictureTree/backup.tar"
printf 'x' > "$pictureTree/todo"
ln -s /nowhere "$pictureTree/old-link"
touch -h -d '2026-12-24 10:30 UTC' "$pictureTree"/* "$pictureTree"/old-link
TZ=UTC picture file 64x11 --key "$Down" --key "$Down" -- file --caption 'Open a file' "$pictureTree"
# The spinner and its clock change by themselves: the picture is the frame with
# every line of output and the spinner's first glyph in the first second. The
# command waits on its standard input, the renderer's pipe, which ends with the run.
picture spin      64x12 --pipe --shows '| 0:00  Ctrl-C: interrupt' --shows 'photos/2024/12/IMG_4406.jpg' \
    --too-late '0:01' -- spin --show-output --caption 'Backing up the photos' -- sh -c \
    'printf "sending incremental file list\n"; for n in 4401 4402 4403 4404 4405 4406; do printf "photos/2024/12/IMG_%s.jpg\n" $n; done; read -r _'
# info leaves its text on the normal screen while the script goes on (here: waits).
script_picture info 56x6 '"$1" info "Copying 1,204 files to the disk named Archive..."; read -r _'
picture theme     64x12 --key "$Down" -- --theme 'selection=black,yellow:caption=cyan:match=magenta' menu --caption 'Choose a fruit' --items fruit.items
picture nocolor   60x12 --key 'src ma' -- --no-color filter --caption 'Open a file' --items files.txt
picture form      60x10 --key "$Tab" --key $'\x04' --key 'Ada Lovelace' --key "$Tab" -- form --caption 'Your account' --field 'Full name' --field Host=example.org --field Port=22 --required 'Full name'

# ---------------------------------------------------------------------------------------

if [ "$check" != --check ]; then
    echo "pictures rendered into $target: ${rendered[*]}"
    exit 0
fi
status=0
for name in "${rendered[@]}"; do
    if ! cmp -s "$output/$name" "$target/$name"; then
        echo "$name differs from $target/$name:"
        diff -u "$target/$name" "$output/$name" | head -n 40 || true
        status=1
    fi
done
for committed in "$target"/*.svg; do
    [ -e "$committed" ] || continue
    name=$(basename "$committed")
    [[ " ${rendered[*]} " == *" $name "* ]] || { echo "$committed is no longer rendered: remove it"; status=1; }
done
if [ "$status" -ne 0 ]; then
    echo "The pictures are stale: render them with 'cmake --build build/default --target pictures' and review the change."
    exit 1
fi
echo "pictures up to date: ${rendered[*]}"
