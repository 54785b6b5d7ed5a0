# fish completion for valdrune: the commands, each command's options and their values, and the
# towns of the atlas, read from `valdrune --help`, `valdrune COMMAND --help` and `valdrune towns`.

function __valdrune_commands
    valdrune --help 2>/dev/null | string replace -rf '^(?:Usage:)? *valdrune ([a-z]+) .*' '$1'
end

function __valdrune_command
    set -l words (commandline -opc)
    test (count $words) -ge 2; and echo $words[2]
end

function __valdrune_options
    valdrune (__valdrune_command) --help 2>/dev/null | string replace -rf '^  (--[a-z0-9-]+)(?: (?:[A-Z]+|[a-z]+(?:\|[a-z]+)+))? +(.*)$' '$1\t$2'
end

function __valdrune_values
    set -l previous (commandline -opc)[-1]
    switch $previous
        case --format
            valdrune (__valdrune_command) --help 2>/dev/null | string replace -rf '^  --format ([a-z|]+).*' '$1' | string split '|'
        case --method
            printf '%s\n' MWL ISNA EGYPT MAKKAH KARACHI TEHRAN JAFARI GULF KUWAIT QATAR SINGAPORE TURKEY FRANCE RUSSIA MOONSIGHTING DUBAI MALAYSIA INDONESIA MOROCCO ALGERIA TUNISIA none
        case --high-latitude
            printf '%s\n' none seventh middle angle
        case --midnight
            printf '%s\n' standard jafari
        case --asr
            printf '%s\n' 1 2
        case --extra-times
            printf '%s\n' imsak midnight last_third none
        case --only
            printf '%s\n' fajr sunrise zawal asr1 asr2 maghrib isha fajr7 isha7 imsak midnight last_third
    end
end

# What the word being typed is: a value of the option before it, an option, or the place.
function __valdrune_complete
    set -l words (commandline -opc)
    set -l current (commandline -ct)
    if test (count $words) -lt 2
        __valdrune_commands
        printf '%s\n' --help --version
        return
    end
    set -l values (__valdrune_values)
    if test (count $values) -gt 0
        printf '%s\n' $values
        return
    end
    if string match -q -- '-*' $current
        __valdrune_options
        return
    end
    # The first operand is the place (the text of `towns`): a town of the atlas.
    for w in $words[3..-1]
        string match -q -- '-*' $w; or return
    end
    valdrune towns 2>/dev/null | string replace -r '\t.*' ''
end

complete -c valdrune -f -a '(__valdrune_complete)'
