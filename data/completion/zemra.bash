# bash completion for zemra: commands, options, and the files or folders
# each option takes.
_zemra() {
    local cur prev command i
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    command=
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            -*) ;;
            *) command=${COMP_WORDS[i]}; break ;;
        esac
    done
    case $prev in
        --output|-o|--interpreter|-i|--vocab|--games-from) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --game|-g)
            if [[ $command == build ]]; then COMPREPLY=($(compgen -d -- "$cur")); fi
            return ;;
        --profile)
            if [[ $command == build ]]; then COMPREPLY=($(compgen -W '0 1 2 3 4 5' -- "$cur")); fi
            return ;;
        --name|-n|--id|--picture|--view) return ;;
    esac
    case $command in
        '') COMPREPLY=($(compgen -W 'build detect inspect vocab render help --help --version' -- "$cur")) ;;
        build)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--output -o --interpreter -i --vocab --game -g --name -n --id --profile --games-from --preview --quiet -q --strict --help' -- "$cur"))
            fi ;;
        detect)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--json --output -o --quiet -q --strict --help' -- "$cur"))
            else
                COMPREPLY=($(compgen -d -- "$cur"))
            fi ;;
        inspect)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--json --output -o --quiet -q --help' -- "$cur"))
            else
                COMPREPLY=($(compgen -f -- "$cur"))
            fi ;;
        vocab)
            if [[ $prev == vocab ]]; then
                COMPREPLY=($(compgen -W 'compile list' -- "$cur"))
            else
                COMPREPLY=($(compgen -f -- "$cur"))
            fi ;;
        render)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--game -g --picture -p --view --all -a --priority --output -o --quiet -q --strict --help' -- "$cur"))
            else
                COMPREPLY=($(compgen -f -- "$cur"))
            fi ;;
    esac
}
complete -o filenames -F _zemra zemra
