// The documents directory of the page: an in-memory folder kept in the browser's persistent
// storage (IndexedDB). It is read back before the game starts, so the menu and the first attempt
// see the statistics and the sound setting of earlier visits, and stored again after every file
// the game replaces. Each storing is one IndexedDB transaction, so a page closed in the middle of
// one keeps every file's old or new content.
var driftblockDataDir = "/driftblock-data";

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir(driftblockDataDir);
  FS.mount(IDBFS, {}, driftblockDataDir);
  addRunDependency("driftblock-storage");
  FS.syncfs(true, function (error) {
    if (error) console.warn("driftblock: stored statistics could not be read: " + error);
    removeRunDependency("driftblock-storage");
  });
});

// The game calls this after each file it replaced. Writes that come while one storing is under
// way are stored together by the next, which reads the folder as it is then.
var driftblockPersisting = false;
var driftblockPersistAgain = false;
Module["driftblockPersist"] = function () {
  // True once everything written so far is stored (the browser test waits for it).
  Module["driftblockStored"] = false;
  if (driftblockPersisting) {
    driftblockPersistAgain = true;
    return;
  }
  driftblockPersisting = true;
  FS.syncfs(false, function (error) {
    driftblockPersisting = false;
    if (error) console.warn("driftblock: statistics could not be stored: " + error);
    Module["driftblockStored"] = !error && !driftblockPersistAgain;
    if (driftblockPersistAgain) {
      driftblockPersistAgain = false;
      Module["driftblockPersist"]();
    }
  });
};
