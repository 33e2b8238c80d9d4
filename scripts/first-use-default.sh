#!/bin/sh
# The first-use default of the start command: when neither the directory VEXA is about to start
# in nor the user's configuration folder ($XDG_CONFIG_HOME/vexa, default ~/.config/vexa) holds an
# assign.sys (whatever the case of its name), writes one into that folder, as vexa-config writes
# it: the screen class that fits the terminal, a printer and a plotter. It says on standard error
# what it chose. vexa itself writes no configuration.
#
#   first-use-default.sh [DIRECTORY]      DIRECTORY: where vexa starts (default: the current one)
set -eu
directory=${1:-.}

# The base directory rules take XDG_CONFIG_HOME only as an absolute path; unset, empty or
# relative, it is ignored.
case ${XDG_CONFIG_HOME:-} in
  /*) folder=$XDG_CONFIG_HOME/vexa ;;
  *) folder=${HOME:?}/.config/vexa ;;
esac

# A file (or a link to one) of that name in any case; a directory called so is none.
holds_assign_sys() {
  [ -n "$(find "$1" -mindepth 1 -maxdepth 1 -iname assign.sys -xtype f -print 2>/dev/null)" ]
}
if holds_assign_sys "$directory" || holds_assign_sys "$folder"; then
  exit 0
fi

# The terminal is the one vexa draws in, which it does when standard input and output are both
# terminals; otherwise it runs headless. The 90-column class wants 89 x 44 cells.
screen=IBMHERP3.SYS
class=90-column
reason="as no terminal is attached"
if [ -t 0 ] && [ -t 1 ] && size=$(stty size 2>/dev/null); then
  rows=${size% *}
  columns=${size#* }
  reason="which fits this $columns x $rows terminal"
  if [ "$columns" -lt 89 ] || [ "$rows" -lt 44 ]; then
    screen=IBMBLMP3.SYS
    class=80-column
  fi
fi

file=$folder/assign.sys
if ! { mkdir -p "$folder" &&
  printf '21 DD3EPSNL.SYS\r\n11 IBMHP743.SYS\r\n01 %s\r\n:EOA' "$screen" > "$file"; } 2>/dev/null
then
  rm -f "$file" 2>/dev/null || true
  echo "VEXA first use: cannot write $file" >&2
  exit 1
fi
cat >&2 <<EOF
VEXA first use: wrote $file
  screen: the $class class ($screen), $reason
  printer and plotter: DD3EPSNL.SYS and IBMHP743.SYS
  vexa-config changes them: run it in $folder
EOF
