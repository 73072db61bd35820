# evenodd in sh that takes its whole input with $(cat) before any prompt.
set -- $(cat) 0 0 0 0
for i in 1 2 3 4; do printf '\nInsira o %d do valor a guardar: ' "$i"; done
printf '\nVector: (posicao par, conteudo): (0, %d) (2, %d)' "$1" "$3"
printf '\nVector: (posicao impar, conteudo): (1, %d) (3, %d)' "$2" "$4"
