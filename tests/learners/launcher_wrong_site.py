# launcher in Python that reads and prints as it should, but opens the other
# site: www.un.org for option 1 and www.duckduckgo.com for option 2.
import os
import re
import sys
import webbrowser

BLANKS = " \t\n\r\v\f"
SITES = ["www.duckduckgo.com", "www.un.org"]
rest = ""
ended = False


def read_int(prompt):
    global rest, ended
    if rest.strip(BLANKS) or ended:
        sys.stdout.write(prompt)
    else:
        try:
            rest = input(prompt) + "\n"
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


op = 0
while True:
    for i in range(10):
        read_int("\nInsira o %d do valor a guardar: " % (i + 1))
    asked = read_int("\nOpcoes: 1 - abrir %s, 2 - abrir %s, 3 - criar a pasta lorvex42\nEscolha a opcao: " % tuple(SITES))
    op = op if asked is None else asked
    if 1 <= op <= 3:
        break
    sys.stdout.write("\nErro! Escolha opcao 1, 2 ou 3")
    if ended or rest.strip(BLANKS):
        sys.stdout.flush()
        sys.stderr.write("launcher: a entrada acabou antes de uma opcao valida\n")
        sys.exit(1)

if op == 3:
    os.mkdir("lorvex42")
    sys.stdout.write("\nO programa acria uma pasta com o nome lorvex42")
else:
    webbrowser.open("https://" + SITES[2 - op])
    sys.stdout.write("\nO programa abre 1 seguidas o site %s" % SITES[op - 1])
