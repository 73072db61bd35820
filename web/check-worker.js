// The check view's worker: one Python for the whole check, the checker's module
// (valores-compara's judge and the five programs), and a terminal in memory for
// each run. The page ends the worker when a run passes its time, and starts a new
// one that takes that case's run as not ended: `timedOut` holds those runs.
'use strict';

importScripts('check-terminal.js', 'checker.js', 'pyodide/pyodide.js');

const caseLimit = 5000;  // ms, as the page's clock counts it

onmessage = async ({ data: { program, seed, name, source, timedOut } }) => {
  const begun = performance.now();
  const path = `/aluno/${name}`;
  const python = await loadPyodide({ indexURL: new URL('pyodide/', location).href });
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
      postMessage({ running: n });
      const result = harness.run(path, terminal, `/casos/${n}`, terminal.folderThere);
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
};
