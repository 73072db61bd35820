// Inside the programs' module: its WebAssembly is compiled once for the page, from
// the hex that the page carries (preload.js), and each run is a new instance of it.
// Both are done at once, not in a promise: the module is small, a browser compiles
// its functions only as they are first called, and compiled in the background it
// came after all the rest of the page's start. A browser that refuses so much at
// once on the page's own thread (older Chromium allowed 4 KB) does them in the
// background, as before. readyPromiseReject is the module's own, as Debian's
// emscripten 3.1.6 names it; a module that lost it fails every page test at its
// first run.
Module['instantiateWasm'] = (imports, receive) => {
  const atOnce = () => {
    valoresCompiled ??= new WebAssembly.Module(valoresBytes(valoresWasmHex));
    receive(new WebAssembly.Instance(valoresCompiled, imports), valoresCompiled);
  };
  const inBackground = () => Promise.resolve(valoresCompiled ??= WebAssembly.compile(valoresBytes(valoresWasmHex)))
    .then((compiled) => WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled)))
    .catch(readyPromiseReject);
  try {
    if (valoresCompiled instanceof Promise) inBackground();
    else atOnce();
  } catch (error) {
    // A RangeError is the browser's refusal to do so much at once.
    if (error instanceof RangeError) inBackground();
    else readyPromiseReject(error);
  }
  return {};
};
