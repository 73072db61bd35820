# A right evenodd in Python that reads a character at a time with
# sys.stdin.read(1), keeping the one after a number for the next read.
import sys

BLANKS = " \t\n\r\v\f"
ahead = None  # read and not used yet
ended = False


def peek():
    global ahead, ended
    if ahead is None and not ended:
        ahead = sys.stdin.read(1)
        if ahead == "":
            ended, ahead = True, None
    return ahead


def take():
    global ahead
    c, ahead = ahead, None
    return c


def read_int(prompt):
    sys.stdout.write(prompt)
    sys.stdout.flush()
    while peek() is not None and peek() in BLANKS:
        take()
    token = take() if peek() is not None and peek() in "+-" else ""
    while peek() is not None and peek() in "0123456789":
        token += take()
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
