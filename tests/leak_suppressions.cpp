// Built into every program of a sanitizer build. The leak checker reads these suppressions at
// exit; they name leaks inside system libraries, never the game's own.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    // fontconfig keeps two small blocks from parsing its configuration even after FcFini, when
    // it has no cache of its own under $HOME yet.
    return "leak:libfontconfig.so\n";
}
