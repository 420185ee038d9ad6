# Sourced by the scripts that compare two builds of the program: checks the
# command line (the script's usage after its name, and how many arguments
# it takes at most), then sets $old and $new to the two programs' absolute
# paths and $work to a folder of its own that is removed on exit.
#
#   . scripts/two-builds.sh "OLD_PROGRAM NEW_PROGRAM [COUNT]" 3 "$@"
usage=$1 most=$2
shift 2
if [ $# -lt 2 ] || [ $# -gt "$most" ]; then
  echo "usage: $0 $usage" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
