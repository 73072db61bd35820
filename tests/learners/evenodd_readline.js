// A right evenodd in node, its lines from readline, which waits for them in
// epoll; the numbers read as the reading rules say.
'use strict';
const readline = require('node:readline');

const lines = readline.createInterface({ input: process.stdin, terminal: false })[Symbol.asyncIterator]();
const blank = /^[ \t\n\r\v\f]*$/;
let rest = '';

async function readInt(prompt) {
  process.stdout.write(prompt);
  while (blank.test(rest)) {
    const next = await lines.next();
    if (next.done) return null;
    rest = `${next.value}\n`;
  }
  rest = rest.replace(/^[ \t\n\r\v\f]+/, '');
  const token = /^[+-]?[0-9]*/.exec(rest)[0];
  rest = rest.slice(token.length);
  if (token.replace(/^[+-]/, '') === '') return null;
  return Math.max(Math.min(Number(token), 2147483647), -2147483648);
}

(async () => {
  const v = [0, 0, 0, 0];
  for (let i = 0; i < 4; ++i) {
    const x = await readInt(`\nInsira o ${i + 1} do valor a guardar: `);
    if (x !== null) v[i] = x;
  }
  process.stdout.write(`\nVector: (posicao par, conteudo): (0, ${v[0]}) (2, ${v[2]})`);
  process.stdout.write(`\nVector: (posicao impar, conteudo): (1, ${v[1]}) (3, ${v[3]})`);
  process.exit(0);
})();
