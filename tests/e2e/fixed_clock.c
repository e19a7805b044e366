/* A calendar clock that the test moves, preloaded into a game under test.
 *
 * The game's dice are seeded from the calendar clock in whole seconds, so a
 * test that plays the real program decides its throws by deciding what that
 * clock says. With this library in LD_PRELOAD and TQ_FIXED_CLOCK naming a
 * file, every reading of the calendar clock (time, gettimeofday, and
 * clock_gettime of CLOCK_REALTIME and its coarse form, with their 64-bit-time
 * forms on 32-bit systems, which Wine's 32-bit side calls) gives the second
 * written in that file, read afresh at each call, with no fraction. Every
 * other clock is the real one, so the pacing of the text, which runs on the
 * monotonic clock, is still measured truly.
 *
 * Without TQ_FIXED_CLOCK, or while the file holds no number, the real clock
 * is given.
 *
 * Built by the tests for the machine's own word size and, with -m32, for
 * Wine's 32-bit programs.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#ifndef CLOCK_REALTIME_COARSE
#define CLOCK_REALTIME_COARSE 5
#endif

extern char* program_invocation_short_name;

/* The second in the file, or -1. Uses only system calls: no stdio, no
 * allocation, nothing that could read a clock. A Wine server that a game
 * under Wine starts inherits the library; it keeps the real clock. */
static int64_t fixed_second(void) {
    const char* name = program_invocation_short_name;
    if (name != NULL && strncmp(name, "wineserver", 10) == 0) return -1;
    const char* path = getenv("TQ_FIXED_CLOCK");
    if (path == NULL || *path == '\0') return -1;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char buf[32];
    ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0) return -1;
    int64_t value = 0;
    int digits = 0;
    for (ssize_t i = 0; i < n; ++i) {
        if (buf[i] >= '0' && buf[i] <= '9') {
            value = value * 10 + (buf[i] - '0');
            ++digits;
        } else if (buf[i] == '\n' || buf[i] == ' ') {
            break;
        } else {
            return -1;
        }
    }
    return digits > 0 ? value : -1;
}

static int is_calendar(clockid_t id) { return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE; }

typedef int (*clock_gettime_fn)(clockid_t, struct timespec*);
typedef int (*gettimeofday_fn)(struct timeval*, void*);
typedef time_t (*time_fn)(time_t*);

int clock_gettime(clockid_t id, struct timespec* ts) {
    if (is_calendar(id)) {
        int64_t s = fixed_second();
        if (s >= 0) {
            ts->tv_sec = (time_t)s;
            ts->tv_nsec = 0;
            return 0;
        }
    }
    static clock_gettime_fn real;
    if (real == NULL) real = (clock_gettime_fn)dlsym(RTLD_NEXT, "clock_gettime");
    return real(id, ts);
}

int gettimeofday(struct timeval* tv, void* tz) {
    int64_t s = fixed_second();
    if (s >= 0) {
        tv->tv_sec = (time_t)s;
        tv->tv_usec = 0;
        return 0;
    }
    static gettimeofday_fn real;
    if (real == NULL) real = (gettimeofday_fn)dlsym(RTLD_NEXT, "gettimeofday");
    return real(tv, tz);
}

time_t time(time_t* out) {
    int64_t s = fixed_second();
    if (s >= 0) {
        if (out != NULL) *out = (time_t)s;
        return (time_t)s;
    }
    static time_fn real;
    if (real == NULL) real = (time_fn)dlsym(RTLD_NEXT, "time");
    return real(out);
}

#if defined(__i386__)
/* glibc's 64-bit-time entry points on 32-bit systems. */
struct timespec64 {
    int64_t tv_sec;
    int32_t tv_nsec;
    int32_t padding;
};
struct timeval64 {
    int64_t tv_sec;
    int64_t tv_usec;
};
typedef int (*clock_gettime64_fn)(clockid_t, struct timespec64*);
typedef int (*gettimeofday64_fn)(struct timeval64*, void*);
typedef int64_t (*time64_fn)(int64_t*);

int __clock_gettime64(clockid_t id, struct timespec64* ts) {
    if (is_calendar(id)) {
        int64_t s = fixed_second();
        if (s >= 0) {
            ts->tv_sec = s;
            ts->tv_nsec = 0;
            ts->padding = 0;
            return 0;
        }
    }
    static clock_gettime64_fn real;
    if (real == NULL) real = (clock_gettime64_fn)dlsym(RTLD_NEXT, "__clock_gettime64");
    return real(id, ts);
}

int __gettimeofday64(struct timeval64* tv, void* tz) {
    int64_t s = fixed_second();
    if (s >= 0 && tv != NULL) {
        tv->tv_sec = s;
        tv->tv_usec = 0;
        return 0;
    }
    static gettimeofday64_fn real;
    if (real == NULL) real = (gettimeofday64_fn)dlsym(RTLD_NEXT, "__gettimeofday64");
    return real(tv, tz);
}

int64_t __time64(int64_t* out) {
    int64_t s = fixed_second();
    if (s >= 0) {
        if (out != NULL) *out = s;
        return s;
    }
    static time64_fn real;
    if (real == NULL) real = (time64_fn)dlsym(RTLD_NEXT, "__time64");
    return real(out);
}
#endif
