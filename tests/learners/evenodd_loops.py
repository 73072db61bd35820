# evenodd in Python that shows its first prompt, then loops for ever.
print("\nInsira o 1 do valor a guardar: ", end="", flush=True)
while True:
    pass
