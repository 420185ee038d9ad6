#!/usr/bin/env bash
# Refreshes the message catalogues (desktop/translations/zandrel_LANG.ts)
# from the sources with Qt's lupdate: a text added to the code comes in
# unfinished, a text no longer used goes, translations made stay. With
# language codes, also starts their catalogues.
#
#   scripts/update-translations.sh               # every catalogue there is
#   scripts/update-translations.sh de fr         # and new ones for de, fr
#   scripts/update-translations.sh --into DIR    # refreshed copies in DIR, the
#                                                # sources' catalogues untouched
#   cmake --build build --target zandrel_lupdate # the same as the first
#
# LUPDATE names the lupdate to use (qt6-l10n-tools; Qt 6's own by default).
set -euo pipefail
cd "$(dirname "$0")/.."
into=
if [ "${1:-}" = --into ]; then
  into=$(realpath "$2")
  shift 2
fi
lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
  for candidate in /usr/lib/qt6/bin/lupdate lupdate-qt6 lupdate; do
    if command -v "$candidate" >/dev/null; then lupdate=$candidate; break; fi
  done
fi
[ -n "$lupdate" ] || { echo "update-translations: lupdate not found: install qt6-l10n-tools" >&2; exit 1; }

# Where the translatable texts are: the Qt side, desktop/ and app/, the
# menu texts of the command table and the words of speech (both marked
# translatable("Zandrel", ...)).
sources=(desktop/*.cpp desktop/*.h app/*.cpp app/*.h engine/command/command_table.cpp engine/speech/spoken_words.cpp)
catalogues=(desktop/translations/zandrel_*.ts)
for language in "$@"; do
  [[ $language =~ ^[a-z]{2,3}(_[A-Z]{2})?$ ]] || { echo "update-translations: not a language code: $language" >&2; exit 2; }
  new=desktop/translations/zandrel_$language.ts
  [ -e "$new" ] || catalogues+=("$new")
done
if [ -n "$into" ]; then
  copies=()
  for catalogue in "${catalogues[@]}"; do
    [ -e "$catalogue" ] && cp "$catalogue" "$into/"
    copies+=("$into/$(basename "$catalogue")")
  done
  catalogues=("${copies[@]}")
fi
"$lupdate" -silent -locations none -no-obsolete -source-language en -tr-function-alias QT_TRANSLATE_NOOP+=translatable \
  "${sources[@]}" -ts "${catalogues[@]}"
