// Inside the programs' module: its WebAssembly, which the page carries in hex
// (valoresWasmHex, put before the module by the build), is decoded and compiled
// once for the page, and each run is a new instance of it. Hex packs into about 27
// KB gzipped where emscripten's base64 took 33, as each byte stays two whole
// characters; and the module no longer fetches a data: address of its own at
// every run. readyPromiseReject is the module's own, as Debian's emscripten 3.1.6
// names it; a module that lost it fails every page test at its first run.
Module['instantiateWasm'] = (imports, receive) => {
  valoresCompiled ??= WebAssembly.compile(valoresBytes(valoresWasmHex));
  valoresCompiled
    .then((compiled) => WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled)))
    .catch(readyPromiseReject);
  return {};
};

// '0'-'9' are 0x30-0x39 and 'a'-'f' 0x61-0x66: the low four bits, and 9 more
// for a letter, whose bit 6 is set.
function valoresBytes(hex) {
  const bytes = new Uint8Array(hex.length / 2);
  for (let i = 0; i < bytes.length; i++) {
    const high = hex.charCodeAt(2 * i), low = hex.charCodeAt(2 * i + 1);
    bytes[i] = (((high & 15) + (high >> 6) * 9) << 4) | ((low & 15) + (low >> 6) * 9);
  }
  return bytes;
}
