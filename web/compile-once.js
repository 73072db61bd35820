// Inside the programs' module: its WebAssembly is compiled once for the page, from
// the hex that the page carries (preload.js), and each run is a new instance of it.
// Both are done at once, not in a promise: the module is small, a browser compiles
// its functions only as they are first called, and compiled in the background it
// came after all the rest of the page's start. readyPromiseReject is the module's
// own, as Debian's emscripten 3.1.6 names it; a module that lost it fails every
// page test at its first run.
Module['instantiateWasm'] = (imports, receive) => {
  try {
    valoresCompiled ??= new WebAssembly.Module(valoresBytes(valoresWasmHex));
    receive(new WebAssembly.Instance(valoresCompiled, imports), valoresCompiled);
  } catch (error) {
    readyPromiseReject(error);
  }
  return {};
};
