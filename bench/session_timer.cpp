// Runs a command and reports its wall time and peak resident memory:
//
//   session_timer [--limit BYTES] REPORT COMMAND [ARGS...]
//
// writes "SECONDS MAX_RSS_KIB EXIT_STATUS" to REPORT. --limit limits the
// command's address space (as ulimit -v does), not this program's. The clock starts just
// before the command's process is made and stops when it has ended, so that
// neither this program's own start nor the caller's is timed with it; the
// memory is the command's alone (a process forked from a large one, such as
// the benchmark's Python, would be charged the parent's pages until exec).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  rlim_t limit = RLIM_INFINITY;
  if (argc > 2 && std::strcmp(argv[1], "--limit") == 0) {
    char* end = nullptr;
    limit = std::strtoull(argv[2], &end, 10);
    if (*end != '\0' || end == argv[2]) {
      std::fprintf(stderr, "session_timer: --limit: not a number of bytes: %s\n", argv[2]);
      return 2;
    }
    argc -= 2;
    argv += 2;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: session_timer [--limit BYTES] REPORT COMMAND [ARGS...]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("session_timer: fork");
    return 2;
  }
  if (child == 0) {
    const rlimit address_space{limit, limit};
    if (limit != RLIM_INFINITY && setrlimit(RLIMIT_AS, &address_space) != 0) {
      std::perror("session_timer: setrlimit");
      _exit(127);
    }
    execv(argv[2], argv + 2);
    std::fprintf(stderr, "session_timer: %s: %s\n", argv[2], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("session_timer: wait4");
      return 2;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::FILE* report = std::fopen(argv[1], "w");
  if (report == nullptr || std::fprintf(report, "%.6f %ld %d\n", seconds, usage.ru_maxrss,
                                        exit_status) < 0 ||
      std::fclose(report) != 0) {
    std::perror("session_timer: report");
    return 2;
  }
  return exit_status;
}
