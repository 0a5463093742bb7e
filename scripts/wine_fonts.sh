# shellcheck shell=bash
# Sourced by scripts/run.sh and tests/e2e/run_e2e.sh; not a program.
#
# Debian's Wine 8 never finds the fonts of the fonts-wine package: it looks
# for them at "Z:\usr\share\wine\../fonts\", a name its file layer refuses
# (STATUS_OBJECT_NAME_INVALID; WINEDEBUG=+file shows it). Without Marlett
# the caption buttons are drawn as the letters "0 1 r" in another font, and
# dialogs use DejaVu Sans where Wine means Tahoma. Wine also loads every font
# in the prefix's C:\windows\Fonts, and looks for its system bitmap fonts
# there first, so links to the package's files put every one of them in use.
#
# Cheap and idempotent, so it runs at every start: prefixes made before the
# links existed get them too. A file already in the folder is left alone (it
# may be the user's own font of that name).

readonly wine_fonts_source=/usr/share/wine/fonts

# link_wine_fonts PREFIX
link_wine_fonts() {
  local folder=$1/drive_c/windows/Fonts file target
  if [ ! -d "$wine_fonts_source" ]; then
    echo "Wine's own fonts are missing ($wine_fonts_source; Debian's package fonts-wine):" \
      "caption buttons will show letters" >&2
    return 0
  fi
  mkdir -p "$folder"
  for file in "$wine_fonts_source"/*; do
    target=$folder/${file##*/}
    [ -e "$target" ] || [ -L "$target" ] || ln -s "$file" "$target"
  done
}
