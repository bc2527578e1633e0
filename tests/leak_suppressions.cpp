// Built into every program of a sanitizer build. The leak checker reads these suppressions at
// exit; they name leaks inside system libraries, never the game's own.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    // fontconfig keeps two small blocks from parsing its configuration even after FcFini, when
    // it has no cache of its own under $HOME yet.
    // libdbus, which SDL loads for a window on a desktop session, keeps about a kilobyte of its
    // connection state until the process ends.
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
