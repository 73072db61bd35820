// The check view: the learner's .py against one of the five programs, judged in a
// worker by valores-compara's own judge, cases and report. Loaded only when the
// view opens, as is the worker's Python. A run that passes its time, or brings the
// worker's Python down, is ended with its worker; the check goes on in a new one,
// which takes that run as not ended, or as ended by a signal.
'use strict';

(() => {
  const byId = (id) => document.getElementById(id);
  byId('verificar').innerHTML = `
<h2 id="verificar-titulo">Verificar o meu programa</h2>
<p>A sua versão de um dos cinco programas, em Python, corre aqui nos mesmos casos que o programa do
valores, como no valores-compara: cada linha é escrita quando o programa a pede. Nada sai deste
computador. Escolha o programa e o seu ficheiro .py, ou cole o programa, e prima Verificar: o relatório
diz cada tipo de erro com os seus casos, e o primeiro caso errado. No navegador cada caso tem 5 s de
relógio, e a memória, o disco e os processos não são medidos.</p>
<p>Programas em C, C++ e Java verificam-se com o valores-compara, que vem nos pacotes do valores para
Linux e Windows: <code>valores-compara evenodd o_meu_evenodd.c</code>.</p>
<form id="verificacao">
<p><label for="v-programa">Programa</label>
<select id="v-programa"><option>evenodd</option><option>overten</option><option>stockval</option>
<option>launcher</option><option>repeats</option></select></p>
<p><label for="v-ficheiro">O ficheiro .py</label> <input id="v-ficheiro" type="file" accept=".py,text/x-python"></p>
<p><label for="v-fonte">ou cole aqui o programa</label><br>
<textarea id="v-fonte" rows="10" spellcheck="false" autocapitalize="off" autocomplete="off"></textarea></p>
<p><label for="v-semente">Semente dos casos ao acaso (vazio: uma nova)</label>
<input id="v-semente" type="text" inputmode="numeric" autocomplete="off" size="12"></p>
<p><button id="v-verificar" type="submit" disabled>Verificar</button></p>
</form>
<p id="v-estado" role="status"></p>
<pre id="relatorio" tabindex="0" aria-label="Relatório da verificação" hidden></pre>`;
  const form = byId('verificacao');
  const state = byId('v-estado');
  const report = byId('relatorio');
  const button = byId('v-verificar');
  const checkView = byId('verificar');
  const caseLimit = 5000;  // ms of the page's clock, for each run: the report says 5 s

  // The report and the native tool's status (0, 1 or 2); rejected when the
  // worker could not run at all.
  function check(job) {
    return new Promise((resolve, reject) => {
      const timedOut = [];
      const crashed = [];
      let text = '';
      const start = () => {
        const worker = new Worker('check-worker.js');
        let timer = null;
        let heard = false;
        worker.onmessage = ({ data }) => {
          heard = true;
          if ('running' in data) {
            timer = setTimeout(() => {
              worker.terminate();
              timedOut.push(data.running);
              start();
            }, caseLimit);
          } else if ('ran' in data) {
            clearTimeout(timer);
          } else if ('crashed' in data) {
            clearTimeout(timer);
            worker.terminate();
            crashed.push(data.crashed);
            start();
          } else if ('failed' in data) {
            worker.terminate();
            reject(new Error(data.failed));
          } else if ('report' in data) {
            text = data.report;
          } else if ('status' in data) {
            worker.terminate();
            resolve({ ...data, text });
          }
        };
        worker.onerror = (event) => {
          event.preventDefault();
          clearTimeout(timer);
          worker.terminate();
          reject(new Error(heard ? event.message : 'start'));
        };
        worker.postMessage({ ...job, timedOut, crashed, caseLimit });
      };
      start();
    });
  }

  // A new seed, as the native tool draws one: shown in the report, to repeat a check.
  const newSeed = () => String(crypto.getRandomValues(new Uint32Array(1))[0]);

  async function source() {
    const file = byId('v-ficheiro').files[0];
    if (file) return { name: file.name.replace(/[^A-Za-z0-9_.-]/g, '_'), source: new Uint8Array(await file.arrayBuffer()) };
    return { name: 'programa.py', source: new TextEncoder().encode(byId('v-fonte').value) };
  }

  const fileMessage = 'Aberta de um ficheiro, a página não pode correr o Python: o navegador não o deixa. ' +
    'Abra-a por http, por exemplo com "python3 -m http.server" na pasta do site e o endereço http://localhost:8000.';

  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    if (button.disabled) return;
    button.disabled = true;
    checkView.setAttribute('aria-busy', 'true');
    try {
      const program = byId('v-programa').value;
      const seed = byId('v-semente').value.trim();
      if (!/^\d{0,19}$/.test(seed)) {
        state.textContent = 'A semente é um número inteiro, como 7, ou fica vazia.';
        return;
      }
      const job = { program, ...(await source()), seed: seed || newSeed() };
      if (job.source.length === 0) {
        state.textContent = 'Escolha um ficheiro .py ou cole o programa.';
        return;
      }
      report.hidden = true;
      state.textContent = `A verificar o seu ${program}...`;
      const started = performance.now();
      const { text, status, loading, judging } = await check(job);
      report.textContent = text;
      report.hidden = false;
      const last = text.trimEnd().split('\n').at(-1);
      state.textContent = status === 2 ? 'Não foi possível verificar o programa.'
        : `${status === 0 ? 'Certo' : 'Errado'}: ${last}.`;
      // Read-only, for tests and tools: how long the check took, and its last
      // worker's loading and judging.
      window.valoresCheck = Object.freeze({ status, ms: performance.now() - started, loading, judging });
    } catch (error) {
      state.textContent = location.protocol === 'file:' ? fileMessage
        : `A verificação não correu: ${error.message === 'start' ? 'o navegador não iniciou o Python' : error.message}.`;
    } finally {
      button.disabled = false;
      checkView.removeAttribute('aria-busy');
    }
  });
  button.disabled = false;  // the page's form is this script's to submit
})();
