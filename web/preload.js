// Appended to the programs' module: the first instance starts to compile as soon as
// the module's script has run, while the rest of the page loads. The compiled
// module, once there, is every later run's too (compile-once.js).
var valoresCompiled = null;
var valoresNext = valoresModule();
