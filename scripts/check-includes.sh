#!/usr/bin/env bash
# Fails when a file includes a header of a program folder it must not reach, naming the line.
# The program's folders form layers, each including only those below it:
#
#   app/                   the composition root: the main window, which knows every view
#   pad/                   the handwriting pad view
#   save/  results/  browse/  textview/   the views and saving
#   searchbar/             the window's search controller (button, worker) and history
#   handwriting/           the recogniser behind the pad, which knows no window
#   ui/                    the numbers and dialog helpers the views and the main window share
#   tools/                 quelvar-dict's commands
#   engine/  builder/      the look-ups over a catalogue; the dictionary builder
#   keys/                  the key index and the pinyin-line reader
#   dict/  config/         the data and the settings
#   frequency/             the word frequency file (the layer's kernel only)
#
# In particular nothing of the program outside app/ includes an app/ header. The tests and
# benchmarks, which drive the whole program and read the main window's state, and the icon
# exporter of desktop/, which reads the program's own resource table, are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

# The program folders each folder may include, besides itself.
declare -A allowed=(
  [config]=""
  [frequency]=""
  [dict]="config"
  [keys]="frequency dict config"
  [engine]="frequency keys dict config"
  [builder]="frequency keys dict config"
  [searchbar]="engine keys dict config"
  [ui]=""
  [textview]="ui dict config"
  [browse]="ui dict"
  [results]="ui engine keys dict config"
  [save]="ui textview config"
  [handwriting]=""
  [pad]="ui handwriting"
  [tools]="builder engine keys dict config frequency"
)
folders="app config dict frequency keys engine builder searchbar ui textview browse results save handwriting pad tools"
kernel_only="config dict frequency keys engine builder handwriting tools"

status=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r -d '' file; do
    while IFS=: read -r line target; do
      [ -n "$target" ] || continue
      case " $folders " in *" $target "*) ;; *) continue ;; esac
      [ "$target" = "$folder" ] && continue
      case " ${allowed[$folder]} " in *" $target "*) continue ;; esac
      echo "check-includes: $file:$line includes a header of $target/" >&2
      status=1
    done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_-]+/' "$file" |
      sed -E 's/^([0-9]+):.*"([a-z_-]+)\/$/\1:\2/')
  done < <(git ls-files -z -- "$folder/*.cpp" "$folder/*.h")
done
# Below the window program (the data, the settings, the keys, the engine, the builder and the
# tool), the device layer is reached through its kernel header alone: files, mappings,
# threads and strings, never windows, menus, drawing or controls.
for folder in $kernel_only; do
  [ -d "$folder" ] || continue
  while IFS= read -r -d '' file; do
    while IFS=: read -r line target; do
      [ "$target" = "platform/kernel.h" ] && continue
      echo "check-includes: $file:$line includes <$target>; only <platform/kernel.h> of the layer is allowed here" >&2
      status=1
    done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<platform[^>]*>' "$file" |
      sed -E 's/^([0-9]+):.*<([^>]*)>$/\1:\2/')
  done < <(git ls-files -z -- "$folder/*.cpp" "$folder/*.h")
done
exit $status
