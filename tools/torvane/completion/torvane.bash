# bash completion for torvane                                -*- shell-script -*-
#
# The commands and options come from the installed command's own help, so the
# completion offers what that torvane accepts and nothing else:
#   torvane --help          its "Commands:" section lists one command a line;
#   torvane [COMMAND] --help  the usage line and the indented option lines name
#                           the options, each with its argument (N, TEXT, KEY,
#                           FILE, or choices such as yes|no).
# A FILE argument, of an option or on the usage line, completes file names.
# The zsh completion (_torvane) reads the help the same way.

# The commands that `$1 --help` lists.
_torvane_commands()
{
    "$1" --help 2>/dev/null | sed -n '/^Commands:/,/^$/s/^ \{1,\}\([a-z][a-z0-9-]*\) .*/\1/p'
}

# One line "OPTION [ARGUMENT]" for each option that `"$@" --help` names.
_torvane_options()
{
    "$@" --help 2>/dev/null | awk '
        function named(text) {
            while (match(text, /--[a-z][a-z0-9-]*( [A-Z][A-Z0-9_]*| [a-z]+(\|[a-z]+)+)?/)) {
                print substr(text, RSTART, RLENGTH)
                text = substr(text, RSTART + RLENGTH)
            }
        }
        /^Usage:/ { named($0); next }
        /^ +--[a-z]/ { match($0, /--[a-z][a-z0-9-]*( [A-Z][A-Z0-9_]*| [a-z]+(\|[a-z]+)+)?/); print substr($0, RSTART, RLENGTH) }
    ' | sort -u
}

# Succeeds when the usage line of `"$@" --help` takes a FILE besides the options' arguments.
# awk reads the help to its end: a help cut off by SIGPIPE would make bash
# restore its own terminal modes under the line editor.
_torvane_takes_files()
{
    "$@" --help 2>/dev/null | awk '
        seen { next }
        /^Usage:/ { seen = 1; gsub(/\[--[^]]*\]/, ""); if ($0 ~ /(^|[^A-Za-z])FILE([^A-Za-z]|$)/) found = 1 }
        END { exit !found }
    '
}

# Completes an option's argument: file names for FILE, the choices of a|b, nothing otherwise.
_torvane_argument()
{
    case $1 in
        FILE) _filedir ;;
        *'|'*) COMPREPLY=($(compgen -W "${1//|/ }" -- "$cur")) ;;
    esac
}

_torvane()
{
    local cur prev words cword split
    _init_completion -s || return

    local program=${words[0]} command= word i
    local -A programOptions=() commandOptions=()
    local option argument
    while read -r option argument; do
        programOptions[$option]=${argument:--}
    done < <(_torvane_options "$program")

    # The command is the first word that is neither an option nor an option's argument.
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if [[ $word == -* ]]; then
            [[ $word != *=* && ${programOptions[$word]-} && ${programOptions[$word]} != - ]] && ((i++))
            continue
        fi
        command=$word
        break
    done

    if [[ -z $command ]]; then
        if [[ ${programOptions[$prev]-} && ${programOptions[$prev]} != - ]]; then
            _torvane_argument "${programOptions[$prev]}"
        elif [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "${!programOptions[*]}" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$(_torvane_commands "$program")" -- "$cur"))
        fi
        return
    fi

    # The program's options are accepted among the command's too, but --version;
    # whiptail and dialog take those programs' own command lines only.
    if [[ $command != whiptail && $command != dialog ]]; then
        for option in "${!programOptions[@]}"; do
            [[ $option != --version ]] && commandOptions[$option]=${programOptions[$option]}
        done
    fi
    while read -r option argument; do
        commandOptions[$option]=${argument:--}
    done < <(_torvane_options "$program" "$command")
    # Options end at "--" and at the first argument that is not an option's.
    local optionsEnded=
    for ((i = i + 1; i < cword && !optionsEnded; i++)); do
        word=${words[i]}
        if [[ $word == -- || $word != -* || $word == - ]]; then
            optionsEnded=1
        elif [[ $word != *=* && ${commandOptions[$word]-} && ${commandOptions[$word]} != - ]]; then
            ((i++))
        fi
    done

    if [[ -z $optionsEnded && ${commandOptions[$prev]-} && ${commandOptions[$prev]} != - ]]; then
        _torvane_argument "${commandOptions[$prev]}"
    elif [[ -z $optionsEnded && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "${!commandOptions[*]}" -- "$cur"))
    elif _torvane_takes_files "$program" "$command"; then
        _filedir
    fi
} &&
    complete -F _torvane torvane

# ex: filetype=sh
