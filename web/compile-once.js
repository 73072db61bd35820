// Inside the programs' module: its WebAssembly is decoded and compiled once for the
// page, and each run is a new instance of it. Left to itself, the module would
// fetch its own data: address through the browser's network at every run, which
// took longer than all the rest of the page's start. getBinary, wasmBinaryFile
// and readyPromiseReject are the module's own, as Debian's emscripten 3.1.6 names
// them; a module that lost them fails every page test at its first run.
Module['instantiateWasm'] = (imports, receive) => {
  valoresCompiled ??= WebAssembly.compile(getBinary(wasmBinaryFile));
  valoresCompiled
    .then((compiled) => WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled)))
    .catch(readyPromiseReject);
  return {};
};
