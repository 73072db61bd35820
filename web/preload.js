// Appended to the programs' module: the first instance is made as soon as the
// module's script has run, and the compiled module is every later run's too
// (compile-once.js).
var valoresCompiled = null;
var valoresNext = valoresModule();

// The programs' WebAssembly, which the build puts before the module in hex: hex
// packs into about 22 KB gzipped where base64 takes 26, each byte staying two whole
// characters. The browser's own decoder where it has one; else '0'-'9' are
// 0x30-0x39 and 'a'-'f' 0x61-0x66: the low four bits, and 9 more for a letter,
// whose bit 6 is set.
function valoresBytes(hex) {
  if (Uint8Array.fromHex) return Uint8Array.fromHex(hex);
  const bytes = new Uint8Array(hex.length / 2);
  for (let i = 0; i < bytes.length; i++) {
    const high = hex.charCodeAt(2 * i), low = hex.charCodeAt(2 * i + 1);
    bytes[i] = (((high & 15) + (high >> 6) * 9) << 4) | ((low & 15) + (low >> 6) * 9);
  }
  return bytes;
}
