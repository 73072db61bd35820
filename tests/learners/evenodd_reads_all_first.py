# evenodd that reads all of its input before it shows a prompt: at a terminal
# it shows nothing and waits.
import sys

v = [int(x) for x in sys.stdin.read().split()[:4]] + [0, 0, 0, 0]
for i in range(4):
    sys.stdout.write("\nInsira o %d do valor a guardar: " % (i + 1))
sys.stdout.write("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)" % (0, v[0], 2, v[2]))
sys.stdout.write("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)" % (1, v[1], 3, v[3]))
