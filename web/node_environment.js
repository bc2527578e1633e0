// Under Node the game reads its environment (DRIFTBLOCK_ROOT, HOME, ...) from the real process,
// as the desktop program does; by default Emscripten hands it a made-up one.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  Object.assign(ENV, process.env);
});
