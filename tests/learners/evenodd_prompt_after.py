# evenodd in Python whose prompt comes after its read: at a terminal it waits
# for a line that nothing on the screen asks for.
import re
import sys

BLANKS = " \t\n\r\v\f"
rest = ""
ended = False  # the end of the input is final: no read waits after it


def read_int(prompt):
    global rest, ended
    if rest.strip(BLANKS) or ended:
        sys.stdout.write(prompt)
    else:
        try:
            rest = input() + "\n"
            sys.stdout.write(prompt)
            while not rest.strip(BLANKS):
                rest = input() + "\n"
        except EOFError:
            ended = True
            return None
    rest = rest.lstrip(BLANKS)
    token = re.match(r"[+-]?[0-9]*", rest).group()
    if token.lstrip("+-") == "":
        rest = rest[len(token):]
        return None
    rest = rest[len(token):]
    return max(min(int(token), 2147483647), -2147483648)


v = [0, 0, 0, 0]
for i in range(4):
    x = read_int("\nInsira o %d do valor a guardar: " % (i + 1))
    if x is not None:
        v[i] = x
sys.stdout.write("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)" % (0, v[0], 2, v[2]))
sys.stdout.write("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)" % (1, v[1], 3, v[3]))
