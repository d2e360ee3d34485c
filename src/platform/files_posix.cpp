/*
 * Carries out the platform interface with POSIX calls. A file passes from OpenForReading, which
 * hands out a descriptor only after its checks have passed, through ReadAt to CloseFile; reads
 * carry their own offset, so the descriptor's position is neither used nor moved. Identities by
 * handle, name or stream are filled by one conversion from stat, so they can be compared with each
 * other. Failures come back as errno values, empty results, null or false.
 */
#include "platform/files.h"

#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace curvex::platform {
namespace {

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileIdentity FromStat(const struct stat& st) {
  FileIdentity id;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.file = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::int64_t>(st.st_size);
  id.modified_ns = Nanoseconds(st.st_mtim);
  // The status change time also moves when only the mode or owner changes, and it cannot be set
  // back through the calls that set the modification time.
  id.changed_ns = Nanoseconds(st.st_ctim);
  id.regular = S_ISREG(st.st_mode);
  id.directory = S_ISDIR(st.st_mode);
  return id;
}

}  // namespace

int OpenForReading(const std::string& name, FileHandle& handle) {
  handle = kNoFile;
  // A NUL byte would end the name for the system: "case1\0.sum" would open case1.
  if (name.find('\0') != std::string::npos) return EINVAL;
  // Not blocking: opening a FIFO for reading would wait for a writer. Reads
  // block again as usual once the file is open.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st;
  // Opening a directory for reading succeeds on POSIX, so the refusal has to come from here. A
  // failed fstat gives its errno, a directory EISDIR, the rest 0.
  int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (err == 0) {
    // F_SETFL replaces the status flags as a whole, so they are read first and one bit is cleared.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) err = errno;
  }
  // The error was saved above because close may overwrite errno.
  if (err != 0) {
    ::close(fd);
    return err;
  }
  handle = fd;
  return 0;
}

void CloseFile(FileHandle handle) {
  if (handle != kNoFile) ::close(static_cast<int>(handle));
}

int ReadAt(FileHandle handle, std::int64_t offset, char* buffer, std::size_t size,
           std::size_t& got) {
  got = 0;
  while (got < size) {
    // pread may deliver less than asked: of 10 bytes at offset 100, 6 may come first, and the next
    // turn asks for 4 at 106.
    const ssize_t n = ::pread(static_cast<int>(handle), buffer + got, size - got,
                              static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

std::optional<FileIdentity> IdentityOf(FileHandle handle) {
  struct stat st;
  if (::fstat(static_cast<int>(handle), &st) != 0) return std::nullopt;
  return FromStat(st);
}

std::optional<FileIdentity> IdentityOfName(const std::string& name) {
  struct stat st;
  if (name.find('\0') != std::string::npos || ::stat(name.c_str(), &st) != 0) return std::nullopt;
  return FromStat(st);
}

std::optional<FileIdentity> IdentityOfStream(std::FILE* stream) {
  return IdentityOf(::fileno(stream));
}

std::string FullPath(const std::string& name) {
  if (name.find('\0') != std::string::npos) return {};
  // realpath resolves symbolic links and needs the whole path to exist; given no buffer it
  // allocates one with malloc, hence the free.
  char* resolved = ::realpath(name.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string path(resolved);
  std::free(resolved);
  return path;
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return {};
  return buffer;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

PathParts SplitPath(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

bool IsAbsolutePath(const std::string& name) { return !name.empty() && name.front() == '/'; }

bool TruncateStream(std::FILE* stream, std::int64_t length) {
  // ftruncate leaves the position where it was; without the seek a later write could start past
  // the new end and leave a gap of zeros.
  return ::ftruncate(::fileno(stream), static_cast<off_t>(length)) == 0 &&
         ::fseeko(stream, static_cast<off_t>(length), SEEK_SET) == 0;
}

bool DeleteFile(const std::string& name) { return std::remove(name.c_str()) == 0; }

void UseBinaryStandardStreams() {}

void* AllocateMemory(std::size_t size) {
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  ::madvise(p, size, MADV_HUGEPAGE);  // a hint: without huge pages it is ordinary memory
#endif
  return p;
}

void FreeMemory(void* block, std::size_t size) {
  if (block != nullptr) ::munmap(block, size);
}

bool SetEnvironment(const std::string& name, const char* value) {
  return (value != nullptr ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str())) == 0;
}

std::string ErrorText(int error) { return std::strerror(error); }

void PrepareAllocatorForThreads() {
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
  static const bool done = [] {
    // Address space reserved is not memory used: pages are had as they are touched.
    ::mallopt(M_TOP_PAD, 8 << 20);
    struct rlimit limit {};
    // A limit that cannot be read counts as a limit: then at most 2 heaps serve all threads.
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY) return true;
    return ::mallopt(M_ARENA_MAX, 2) == 1;
  }();
  (void)done;
#endif
}

unsigned ProcessorsAvailable() {
#ifdef CPU_COUNT
  cpu_set_t set;
  // The call fails when the kernel's mask is larger than cpu_set_t; then the count comes from the
  // standard library, whose 0 means unknown.
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

}  // namespace curvex::platform
