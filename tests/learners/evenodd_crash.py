# evenodd in Python that takes each whole line for one number: int() fails on a
# line of four, and the program ends with its traceback.
v = [int(input("\nInsira o %d do valor a guardar: " % (i + 1))) for i in range(4)]
print("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)" % (0, v[0], 2, v[2]), end="")
print("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)" % (1, v[1], 3, v[3]), end="")
