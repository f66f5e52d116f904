# bash completion for vantrel, installed as share/bash-completion/completions/vantrel. It needs
# nothing of bash-completion's own functions, so it may also be sourced alone.

# Files and folders, or folders alone with -d.
_vantrel_files() {
    local IFS=$'\n'
    COMPREPLY+=($(compgen "${1:--f}" -- "$cur"))
}

_vantrel_panels() {
    # A panel is a bundled panel's name, a profile or a folder.
    COMPREPLY=($(compgen -W "default korean" -- "$cur"))
    _vantrel_files
}

_vantrel() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local words=("${COMP_WORDS[@]}") cword=$COMP_CWORD
    local command=${words[1]}
    COMPREPLY=()
    # The first word is a command only when nothing comes before it.
    [[ $cword -eq 1 ]] && command=

    case $command in
    check)
        case $prev in
        --jobs) return ;;
        --json | --junit) _vantrel_files; return ;;
        --fail-on) COMPREPLY=($(compgen -W "error warning info" -- "$cur")); return ;;
        --screenshots) _vantrel_files -d; return ;;
        esac
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--jobs --json --junit --fail-on --setup --screenshots --help --version" -- "$cur"))
        else
            _vantrel_panels
        fi
        return
        ;;
    init)
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--korean --help" -- "$cur"))
        else
            _vantrel_files -d
        fi
        return
        ;;
    shortcut)
        case $prev in
        --code-page) COMPREPLY=($(compgen -W "1252 949" -- "$cur")); return ;;
        --output) _vantrel_files; return ;;
        esac
        # Options come before the target; what follows it is the program's parameters.
        local i skip=
        for ((i = 2; i < cword; i++)); do
            if [[ -n $skip ]]; then
                skip=
                continue
            fi
            case ${words[i]} in
            --code-page | --output) skip=1 ;;
            --*=* | --help) ;;
            *) return ;;
            esac
        done
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--code-page --output --help" -- "$cur"))
        fi
        return
        ;;
    attrib)
        if [[ $cur == [+-]* ]]; then
            COMPREPLY=($(compgen -W "+r -r +h -h +s -s +a -a --help" -- "$cur"))
        else
            _vantrel_files
        fi
        return
        ;;
    esac

    if [[ $cword -eq 1 && $cur != -* ]]; then
        COMPREPLY=($(compgen -W "check init shortcut attrib" -- "$cur"))
        return
    fi
    case $prev in
    --panel) _vantrel_panels; return ;;
    --trace) _vantrel_files; return ;;
    --display) COMPREPLY=($(compgen -W "window headless" -- "$cur")); return ;;
    --input) _vantrel_files; return ;;
    --screenshot) _vantrel_files; return ;;
    --boots) return ;;
    --on) COMPREPLY=($(compgen -W "wine" -- "$cur")); return ;;
    --storage-copy) _vantrel_files; return ;;
    esac
    # After --, the words are the launcher's command line.
    local word
    for word in "${words[@]:1:cword-1}"; do
        [[ $word == -- ]] && return
    done
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--panel --scratch --trace --display --input --screenshot --boots
            --on --storage-copy --help --version --" -- "$cur"))
    fi
} && complete -F _vantrel vantrel
