# fish completion for zemra: commands, options, and the files or folders
# each option takes.
set -l commands build detect inspect vocab render
complete -c zemra -f
complete -c zemra -n "not __fish_seen_subcommand_from $commands" -a build -d 'Build a cartridge image'
complete -c zemra -n "not __fish_seen_subcommand_from $commands" -a detect -d 'Print what build would take for folders'
complete -c zemra -n "not __fish_seen_subcommand_from $commands" -a inspect -d 'Read an image back and check it'
complete -c zemra -n "not __fish_seen_subcommand_from $commands" -a vocab -d 'Compile or list a vocabulary file'
complete -c zemra -n "not __fish_seen_subcommand_from $commands" -a render -d 'Draw pictures as PNG files'
complete -c zemra -n "not __fish_seen_subcommand_from $commands" -s h -l help -d 'Print the usage text'
complete -c zemra -n "not __fish_seen_subcommand_from $commands" -s V -l version -d 'Print the version'

complete -c zemra -n '__fish_seen_subcommand_from build' -s o -l output -r -F -d 'The image to write'
complete -c zemra -n '__fish_seen_subcommand_from build' -s i -l interpreter -r -F -d 'The interpreter image'
complete -c zemra -n '__fish_seen_subcommand_from build' -l vocab -r -F -d 'The vocabulary definition file'
complete -c zemra -n '__fish_seen_subcommand_from build' -s g -l game -r -a '(__fish_complete_directories)' -d 'A game folder'
complete -c zemra -n '__fish_seen_subcommand_from build' -s n -l name -x -d 'The display name of the game'
complete -c zemra -n '__fish_seen_subcommand_from build' -l id -x -d 'The game ID of a version 3 game'
complete -c zemra -n '__fish_seen_subcommand_from build' -l profile -x -a '0\t"Early version 2" 1\t"Common version 2" 2\t"Amiga version 2 equiv" 3\t"Early version 3" 4\t"Common version 3" 5\t"Amiga version 3 equiv"' -d 'The version profile'
complete -c zemra -n '__fish_seen_subcommand_from build' -l games-from -r -F -d 'A game list file'
complete -c zemra -n '__fish_seen_subcommand_from build' -l preview -d 'The preview program as the interpreter'
complete -c zemra -n '__fish_seen_subcommand_from build render detect' -l strict -d 'Any warning fails the command'
complete -c zemra -n '__fish_seen_subcommand_from build render detect inspect vocab' -s q -l quiet -d 'Print errors only'
complete -c zemra -n '__fish_seen_subcommand_from detect inspect list' -s o -l output -r -F -d 'The text file to write'
complete -c zemra -n '__fish_seen_subcommand_from detect' -a '(__fish_complete_directories)'
complete -c zemra -n '__fish_seen_subcommand_from detect inspect' -l json -d 'Write the findings as JSON'
complete -c zemra -n '__fish_seen_subcommand_from inspect' -F
complete -c zemra -n '__fish_seen_subcommand_from vocab; and not __fish_seen_subcommand_from compile list' -a 'compile list'
complete -c zemra -n '__fish_seen_subcommand_from compile list' -F
complete -c zemra -n '__fish_seen_subcommand_from compile' -s o -l output -r -F -d 'The file to write'
complete -c zemra -n '__fish_seen_subcommand_from render' -F
complete -c zemra -n '__fish_seen_subcommand_from render' -s g -l game -x -d 'Game N of the image'
complete -c zemra -n '__fish_seen_subcommand_from render' -s p -l picture -x -d 'Picture K'
complete -c zemra -n '__fish_seen_subcommand_from render' -l view -x -d 'View K'
complete -c zemra -n '__fish_seen_subcommand_from render' -s a -l all -d 'Every picture and view into a folder'
complete -c zemra -n '__fish_seen_subcommand_from render' -l priority -d 'The priority screen'
complete -c zemra -n '__fish_seen_subcommand_from render' -s o -l output -r -F -d 'The PNG file or folder to write'
