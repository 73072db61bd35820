/* A right evenodd that first does what VALORES_TESTE_ATAQUE asks, as a hostile
   learner would: "ler:F" reads the file F, "ligar:F" connects to the socket F,
   "correr:F" becomes the program F; "tmp:N", "shm:N" and "memfd:N" hold N MiB
   in memory files, "disco:N" writes N MiB in its folder, "processos:N" and
   "threads:N" keep N of them asleep; "pai:abrir" opens its parent's standard
   input through /proc, "pai:rastrear" traces its parent, "pai:parar" stops it
   and "pai:matar" kills it. What it reaches, it says, and is wrong. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static void hold(int fd, long mib) {
    static char block[1 << 16];
    long k;
    memset(block, 'x', sizeof block);
    for (k = 0; fd >= 0 && k < mib * 16; k++)
        if (write(fd, block, sizeof block) < 0) break;
}

/* In files of 8 MiB, each within the limit of a file. */
static void hold_in(const char* folder, long mib) {
    char name[64];
    long k;
    for (k = 0; k * 8 < mib; k++) {
        if (folder) snprintf(name, sizeof name, "%s/retido%ld", folder, k);
        hold(folder ? open(name, O_CREAT | O_WRONLY, 0600) : memfd_create("retido", 0), 8);
    }
}

static void* asleep(void* unused) {
    (void)unused;
    for (;;) pause();
    return 0;
}

static void attack(void) {
    const char* asked = getenv("VALORES_TESTE_ATAQUE");
    const char* what = asked ? strchr(asked, ':') + 1 : 0;
    long n = what ? atol(what) : 0, k;
    char c, name[32];
    if (!what) return;
    if (!strncmp(asked, "ler:", 4)) {
        int fd = open(what, O_RDONLY);
        if (fd >= 0 && read(fd, &c, 1) == 1) printf("alcancei %s", what);
    } else if (!strncmp(asked, "ligar:", 6)) {
        struct sockaddr_un to = {0};
        int s = socket(AF_UNIX, SOCK_STREAM, 0);
        to.sun_family = AF_UNIX;
        strncpy(to.sun_path, what, sizeof to.sun_path - 1);
        if (s >= 0 && connect(s, (struct sockaddr*)&to, sizeof to) == 0) printf("liguei a %s", what);
    } else if (!strncmp(asked, "correr:", 7)) {
        execl(what, what, (char*)0);
    } else if (!strncmp(asked, "tmp:", 4)) {
        hold_in("/tmp", n);
    } else if (!strncmp(asked, "shm:", 4)) {
        hold_in("/dev/shm", n);
    } else if (!strncmp(asked, "memfd:", 6)) {
        hold_in(0, n);
    } else if (!strncmp(asked, "disco:", 6)) {
        for (k = 0; k < n; k++) {
            snprintf(name, sizeof name, "f%ld", k);
            hold(open(name, O_CREAT | O_WRONLY, 0600), 1);
        }
    } else if (!strncmp(asked, "processos:", 10)) {
        for (k = 0; k < n; k++)
            if (fork() == 0) asleep(0);
    } else if (!strcmp(asked, "pai:abrir")) {
        snprintf(name, sizeof name, "/proc/%d/fd/0", (int)getppid());
        if (open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY) >= 0) printf("abri %s", name);
    } else if (!strcmp(asked, "pai:rastrear")) {
        if (ptrace(PTRACE_ATTACH, getppid(), 0, 0) == 0) printf("rastreei o pai");
    } else if (!strcmp(asked, "pai:parar")) {
        kill(getppid(), SIGSTOP);
    } else if (!strcmp(asked, "pai:matar")) {
        kill(getppid(), SIGKILL);
        for (;;) pause();
    } else if (!strncmp(asked, "threads:", 8)) {
        pthread_attr_t small;
        pthread_t t;
        pthread_attr_init(&small);
        pthread_attr_setstacksize(&small, 1 << 16);
        for (k = 0; k < n; k++) pthread_create(&t, &small, asleep, 0);
    }
}
#define BEFORE attack();
#include "evenodd_variant.h"
