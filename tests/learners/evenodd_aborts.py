# evenodd in Python, right but that it aborts at a line that starts with a minus:
# natively SIGABRT, in the page's Python a fatal error that ends its worker.
import os
import re
import sys

BLANKS = " \t\n\r\v\f"
rest = ""
ended = False  # the end of the input is final: no read waits after it


def read_int(prompt):
    global rest, ended
    sys.stdout.write(prompt)
    sys.stdout.flush()
    while not rest.strip(BLANKS) and not ended:
        line = sys.stdin.readline()
        if line.startswith("-"):
            os.abort()
        ended = line == "" or not line.endswith("\n")
        rest = line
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
