#!/usr/bin/env bash
# Fails when the engine reaches outside its layer: a Qt header, or a header
# of the desktop side or of the programs.
set -euo pipefail
cd "$(dirname "$0")/.."
if bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]*|Qt[A-Za-z]*/[^>"]*|desktop/[^>"]*|app/[^>"]*)[>"]' \
           $(find engine -name '*.h' -o -name '*.cpp')); then
  echo "check-layers: the engine must not include Qt, desktop/ or app/ headers:" >&2
  echo "$bad" >&2
  exit 1
fi
if grep -nE 'Qt6|Qt::' $(find engine -name CMakeLists.txt) >&2; then
  echo "check-layers: the engine target must not link Qt" >&2
  exit 1
fi
# Only the session holds the ports: the calculation, the conversions, the
# arithmetic, the keypad, the display and the tape know nothing of them.
if bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/session/' \
           $(find engine/number engine/duration engine/calc engine/keypad engine/display engine/tape engine/clipboard engine/speech \
                  -name '*.h' -o -name '*.cpp')); then
  echo "check-layers: only engine/session/ may reach the ports:" >&2
  echo "$bad" >&2
  exit 1
fi
# What is shown is drawn from records, and nothing reads a drawn text back.
# The marks of the H:M:S form (° ’ ”), the separator's rule (￣) and the
# clock's caption (NOW), as characters or as escapes, stand only in the code
# that draws them (comments aside); no symbol is mapped back to its code;
# and the readers of the records (speech, the History CSV and kept file,
# accessibility) touch no drawn caption or tape line.
drawing='engine/duration/hms_text.cpp engine/calc/codes.h engine/display/display.cpp desktop/history_window.cpp'
drawn_texts='°|’|”|￣|\\u00[bB]0|\\u2019|\\u201[dD]|\\u[fF]{2}[eE]3|0x00[bB]0\b|0x2019\b|0x201[dD]\b|0x[fF]{2}[eE]3\b|u"NOW"'
bad=$(for f in $(find engine desktop app -name '*.h' -o -name '*.cpp' | sort); do
        case " $drawing " in *" $f "*) continue ;; esac
        perl -ne 's{//.*$}{}; print "$ARGV:$.: $_" if /'"$drawn_texts"'/' "$f"
      done; grep -rnE 'operatorOfSymbol|[A-Za-z]+OfSymbol\(' engine desktop app || true)
if [ -n "$bad" ]; then
  echo "check-layers: a drawn text is read back (marks, the separator or NOW outside the code that draws them):" >&2
  echo "$bad" >&2
  exit 1
fi
readers=$(find engine/speech desktop/accessibility.cpp engine/tape/tape_csv.cpp engine/tape/tape_file.cpp \
               -name '*.h' -o -name '*.cpp' 2>/dev/null)
if bad=$(grep -nP 'tapeLineText\(|DisplayModel|\.(modeName|operatorSymbol|windowCaption)\b(?!\s*\()|display\(\)\.(value|sign)\b' \
           $readers); then
  echo "check-layers: speech, the CSV, the kept history and accessibility read the records, not the drawn captions:" >&2
  echo "$bad" >&2
  exit 1
fi
# The desktop and the programs give commands through the session's one door,
# perform() (and start() once): every other member they may call reads.
# The members that change the session are those of its public part without
# "const"; all but perform and start are refused in desktop/ and app/.
changing=$(awk '/^class Session/ {in_class = 1} in_class && /^public:/ {pub = 1; next}
                in_class && /^(private|protected):/ {pub = 0} in_class && /^};/ {in_class = 0}
                pub && /^    [A-Za-z].*\(/ && !/\) const/ && !/^    (Session|~Session)\(/ {
                  line = $0; sub(/\(.*/, "", line); n = split(line, w, /[ *&]+/); print w[n] }' engine/session/session.h |
          { grep -vxE 'perform|start|operator=' || true; } | sort -u)
for name in $changing; do
  if bad=$(grep -nE "(\.|->)$name\(" $(find desktop app -name '*.h' -o -name '*.cpp')); then
    echo "check-layers: desktop/ and app/ give commands through Session::perform only, not $name():" >&2
    echo "$bad" >&2
    exit 1
  fi
done
echo "check-layers: engine/ is free of Qt and of higher layers; only the session reaches the ports;" \
     "desktop/ and app/ give commands through perform()"
