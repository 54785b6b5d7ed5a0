# bash completion for valdrune: the commands, each command's options and their values, and the
# towns of the atlas. The commands and options are read from `valdrune --help` and `valdrune
# COMMAND --help`, the towns from `valdrune towns`, so they are always those of the program that
# is installed.

_valdrune_commands() {
  "$1" --help 2>/dev/null | sed -n 's/^\(Usage:\)\{0,1\} *valdrune \([a-z][a-z]*\) .*/\2/p'
}

_valdrune_options() {
  "$1" "$2" --help 2>/dev/null | sed -n 's/^  \(--[a-z0-9-]*\).*/\1/p'
}

_valdrune_values() {
  local prog=$1 command=$2 option=$3
  case $option in
    --format) "$prog" "$command" --help 2>/dev/null | sed -n 's/^  --format \([a-z|]*\).*/\1/p' | tr '|' '\n' ;;
    --method) printf '%s\n' MWL ISNA EGYPT MAKKAH KARACHI TEHRAN JAFARI GULF KUWAIT QATAR SINGAPORE TURKEY FRANCE RUSSIA MOONSIGHTING DUBAI MALAYSIA INDONESIA MOROCCO ALGERIA TUNISIA none ;;
    --high-latitude) printf '%s\n' none seventh middle angle ;;
    --midnight) printf '%s\n' standard jafari ;;
    --asr) printf '%s\n' 1 2 ;;
    --extra-times) printf '%s\n' imsak midnight last_third none ;;
    --only) printf '%s\n' fajr sunrise zawal asr1 asr2 maghrib isha fajr7 isha7 imsak midnight last_third ;;
  esac
}

_valdrune() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} prog=${COMP_WORDS[0]}
  local IFS=$'\n' i
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=($(compgen -W "$(_valdrune_commands "$prog")"$'\n'"--help"$'\n'"--version" -- "$cur"))
    return
  fi
  local command=${COMP_WORDS[1]}
  if [[ $prev == --* ]] && _valdrune_options "$prog" "$command" | grep -qx -- "$prev"; then
    local values
    values=$(_valdrune_values "$prog" "$command" "$prev")
    if [ -n "$values" ]; then
      COMPREPLY=($(compgen -W "$values" -- "$cur"))
      return
    fi
  fi
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_valdrune_options "$prog" "$command")" -- "$cur"))
    return
  fi
  # The first operand is the place (the text of `towns`): a town of the atlas.
  for ((i = 2; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -* ]] || return 0
  done
  local towns
  towns=$("$prog" towns 2>/dev/null | cut -f1)
  COMPREPLY=($(compgen -W "$towns" -- "${cur^^}"))
  for i in "${!COMPREPLY[@]}"; do COMPREPLY[i]=$(printf '%q' "${COMPREPLY[i]}"); done
}

complete -F _valdrune valdrune
