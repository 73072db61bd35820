# What the autograder judges: the program, the learner's file as the learner
# submits it, the mark of a learner with every case right, and the seed of the
# random cases and how many, the same for every submission.
PROGRAMA=evenodd
FICHEIRO=evenodd.c
PONTOS=100
SEMENTE=1
CASOS=20
