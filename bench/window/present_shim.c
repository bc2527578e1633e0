// Preloaded into a program under measurement (the game or the minimal window program): writes
// the monotonic time of every SDL_RenderPresent, in nanoseconds, one a line, to the file named by
// BENCH_PRESENT_LOG, and makes every fsync and fdatasync take BENCH_FSYNC_DELAY_MS longer, the way
// a slow disk would.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* presentLog;
static int fsyncDelayMs = -1;

static long long nowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void slowDisk(void) {
    if (fsyncDelayMs < 0) {
        const char* text = getenv("BENCH_FSYNC_DELAY_MS");
        fsyncDelayMs = text ? atoi(text) : 0;
    }
    if (fsyncDelayMs > 0) {
        struct timespec t = {fsyncDelayMs / 1000, (long)(fsyncDelayMs % 1000) * 1000000L};
        while (nanosleep(&t, &t) != 0) {
        }
    }
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    if (!presentLog) {
        const char* file = getenv("BENCH_PRESENT_LOG");
        if (!file) return;
        presentLog = fopen(file, "w");
        if (!presentLog) return;
    }
    fprintf(presentLog, "%lld\n", nowNs());
    fflush(presentLog);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    slowDisk();
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    slowDisk();
    return real(fd);
}
