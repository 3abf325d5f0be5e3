# Bash completion for heatbal: its options, the values of those that take a word, and file names
# by the extensions each option reads or writes.
_heatbal() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  local options="--help --version --report --optimize --json --strict --set --steam --diagram
    --units --page --ts-chart --hs-chart --search-chart --sweep --cases --format --jobs --save
    --sweep-chart --export-plant --columns --output --diagram-case"

  _heatbal_files() {
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -X "!*.@($1)" -- "$cur") $(compgen -d -S / -- "$cur"))
    compopt -o filenames -o nospace 2>/dev/null
  }

  case $prev in
    --report) _heatbal_files 'scr|SCR|toml'; return ;;
    --save) _heatbal_files 'scr|SCR'; return ;;
    --diagram|--ts-chart|--hs-chart|--search-chart|--sweep-chart)
      _heatbal_files 'svg|pdf|png'; return ;;
    --cases) _heatbal_files 'csv|CSV'; return ;;
    --export-plant) _heatbal_files 'toml'; return ;;
    --steam) COMPREPLY=($(compgen -W "fits if97 compare" -- "$cur")); return ;;
    --units) COMPREPLY=($(compgen -W "us si" -- "$cur")); return ;;
    --page) COMPREPLY=($(compgen -W "letter a4 a3 tabloid" -- "$cur")); return ;;
    --format) COMPREPLY=($(compgen -W "csv jsonl text xlsx" -- "$cur")); return ;;
    --output) _heatbal_files 'xlsx'; return ;;
    --diagram-case) COMPREPLY=($(compgen -W "best" -- "$cur")); return ;;
    --set|--sweep|--jobs|--columns) return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    _heatbal_files 'scr|SCR'
  fi
}
complete -F _heatbal heatbal
