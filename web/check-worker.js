// The check view's worker: one Python for the whole check, the checker's module
// (valores-compara's judge and the five programs), and a terminal in memory for
// each run. The page ends the worker when a run passes its time, and starts a new
// one that takes that case's run as not ended: `timedOut` holds those runs. A run
// that brings the worker's Python down (its abort(), a stack overflowed in
// WebAssembly) ends the worker too, and is taken as ended by a signal in the next:
// `crashed`. `caseLimit` is the page's limit of a run, in ms of its clock.
'use strict';

importScripts('check-terminal.js', 'checker.js', 'pyodide/pyodide.js');

const abortSignal = 6;  // SIGABRT: what abort() ends a native process with

onmessage = ({ data }) => check(data).catch((error) => postMessage({ failed: String(error?.message ?? error) }));

async function check({ program, seed, name, source, timedOut, crashed, caseLimit }) {
  const begun = performance.now();
  const path = `/aluno/${name}`;
  // Python's own output goes through the learner's terminal; what the runtime says
  // as it aborts is the learner's doing, which the report says.
  const python = await loadPyodide({ indexURL: new URL('pyodide/', location).href, stdout: () => {}, stderr: () => {} });
  python.FS.mkdirTree('/aluno');
  python.FS.mkdirTree('/verificador');
  python.FS.writeFile(path, source);
  python.FS.writeFile('/verificador/learner_run.py', await (await fetch('learner_run.py')).text());
  python.runPython("import sys; sys.path.insert(0, '/verificador'); sys.dont_write_bytecode = True");
  const harness = python.pyimport('learner_run');
  let terminal = null;
  let runs = 0;
  harness.prepare({ started: (line) => terminal.started(line), called: (line) => terminal.called(line) });

  const checker = {
    startTerminal(how) {
      terminal = new MemoryTerminal(how);
      checker.console = terminal;
    },
    referenceOutcome: () => terminal.encode('exited', 0),
    runLearner() {
      const n = runs++;
      terminal.started(`python3 ${path}`);
      if (timedOut.includes(n)) return terminal.encode('timed_out', -1, caseLimit);
      if (crashed.includes(n)) return terminal.encode('signalled', abortSignal);
      postMessage({ running: n });
      // What Python says of a fatal error of its own there is the learner's doing,
      // and the report says it: not the page's error.
      const said = console.error;
      console.error = () => {};
      let result;
      try {
        result = harness.run(path, terminal, `/casos/${n}`, terminal.folderThere);
      } catch (error) {
        postMessage({ crashed: n });
        throw error;
      } finally {
        console.error = said;
      }
      const [ending, status, made, mode] = result.toJs();
      result.destroy();
      postMessage({ ran: n });
      terminal.folder(made, mode);
      return terminal.encode(ending, ending === 'exited' ? status : -1);
    },
    report: (text) => postMessage({ report: text }),
  };
  await valoresChecker(checker);
  const loaded = performance.now();
  checker.FS.mkdir('/aluno');
  checker.FS.writeFile(path, source);
  const status = await checker.ccall('valores_check', 'number', ['string', 'string', 'string'],
    [program, String(seed), path], { async: true });
  // And how long Python and the module took to load, and the cases to run and judge.
  postMessage({ status, loading: loaded - begun, judging: performance.now() - loaded });
}
