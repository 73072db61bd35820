# evenodd in Python whose every read asks input() again, even after the input has
# ended: at a terminal, each one waits for more.
import re
import sys

BLANKS = " \t\n\r\v\f"
rest = ""


def read_int(prompt):
    global rest
    if rest.strip(BLANKS):
        sys.stdout.write(prompt)
    else:
        try:
            rest = input(prompt) + "\n"
            while not rest.strip(BLANKS):
                rest = input() + "\n"
        except EOFError:
            return None
    rest = rest.lstrip(BLANKS)
    token = re.match(r"[+-]?[0-9]*", rest).group()
    rest = rest[len(token):]
    if token.lstrip("+-") == "":
        return None
    return max(min(int(token), 2147483647), -2147483648)


v = [0, 0, 0, 0]
for i in range(4):
    x = read_int("\nInsira o %d do valor a guardar: " % (i + 1))
    if x is not None:
        v[i] = x
sys.stdout.write("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)" % (0, v[0], 2, v[2]))
sys.stdout.write("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)" % (1, v[1], 3, v[3]))
