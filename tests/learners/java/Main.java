// A right evenodd in Java for the valid inputs, with a Scanner: it throws at a
// letter or at the end of the input, so the cases with failing reads show it.
import java.util.Scanner;

public class Main {
    public static void main(String[] args) {
        Scanner in = new Scanner(System.in);
        int[] v = new int[4];
        for (int i = 0; i < 4; i++) {
            System.out.printf("\nInsira o %d do valor a guardar: ", i + 1);
            v[i] = in.nextInt();
        }
        System.out.printf("\nVector: (posicao par, conteudo): (%d, %d) (%d, %d)", 0, v[0], 2, v[2]);
        System.out.printf("\nVector: (posicao impar, conteudo): (%d, %d) (%d, %d)", 1, v[1], 3, v[3]);
    }
}
