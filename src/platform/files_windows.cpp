#include "platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

// <windows.h> names DeleteFileA so: this file defines platform::DeleteFile.
#undef DeleteFile

namespace curvex::platform {
namespace {

// Names go to the system as typed, byte for byte: the ANSI entry points take
// them in the system's code page, as the C runtime's fopen does.

bool HasNul(const std::string& name) { return name.find('\0') != std::string::npos; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The C runtime's errno for a system error code, so that messages show the
// same numbers as the C runtime's own calls (fopen) and as on POSIX.
int ErrnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    default:
      return EIO;
  }
}

// FILETIME counts 100 ns from 1601; the difference to the Unix epoch is of no
// matter here, only that two stamps compare.
std::int64_t Nanoseconds(LARGE_INTEGER t) { return t.QuadPart * 100; }
std::int64_t Nanoseconds(FILETIME t) {
  LARGE_INTEGER v;
  v.LowPart = t.dwLowDateTime;
  v.HighPart = static_cast<LONG>(t.dwHighDateTime);
  return Nanoseconds(v);
}

HANDLE AsHandle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

int OpenForReading(const std::string& name, FileHandle& handle) {
  handle = kNoFile;
  if (HasNul(name)) return EINVAL;
  SECURITY_ATTRIBUTES not_inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  // Others may go on reading, writing, renaming or deleting the file, as on POSIX.
  const HANDLE h = ::CreateFileA(name.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 &not_inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // A directory cannot be opened without backup semantics: say what it is.
    const DWORD attributes = ::GetFileAttributesA(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return EISDIR;
    return ErrnoOf(code);
  }
  handle = reinterpret_cast<FileHandle>(h);
  return 0;
}

void CloseFile(FileHandle handle) {
  if (handle != kNoFile) ::CloseHandle(AsHandle(handle));
}

int ReadAt(FileHandle handle, std::int64_t offset, char* buffer, std::size_t size,
           std::size_t& got) {
  got = 0;
  while (got < size) {
    // ReadFile takes a 32-bit count: large reads go in pieces of 1 GiB.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - got, std::size_t{1} << 30));
    OVERLAPPED at{};
    const std::uint64_t position = static_cast<std::uint64_t>(offset) + got;
    at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD n = 0;
    if (!::ReadFile(AsHandle(handle), buffer + got, piece, &n, &at)) {
      const DWORD code = ::GetLastError();
      if (code == ERROR_HANDLE_EOF) break;
      return ErrnoOf(code);
    }
    if (n == 0) break;
    got += n;
  }
  return 0;
}

std::optional<FileIdentity> IdentityOf(FileHandle handle) {
  const HANDLE h = AsHandle(handle);
  FileIdentity id;
  const DWORD type = ::GetFileType(h);
  if (type != FILE_TYPE_DISK) {
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) return std::nullopt;
    return id;  // a console, a device such as NUL, or a pipe: no file of the disk
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info)) return std::nullopt;
  id.device = info.dwVolumeSerialNumber;
  id.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  id.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                      info.nFileSizeLow);
  id.modified_ns = Nanoseconds(info.ftLastWriteTime);
  id.changed_ns = id.modified_ns;
  FILE_BASIC_INFO basic;
  if (::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic))
    id.changed_ns = Nanoseconds(basic.ChangeTime);
  id.directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  id.regular = !id.directory;
  return id;
}

std::optional<FileIdentity> IdentityOfName(const std::string& name) {
  if (HasNul(name)) return std::nullopt;
  // No access asked for, and backup semantics: directories open too.
  const HANDLE h =
      ::CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FileIdentity> id = IdentityOf(reinterpret_cast<FileHandle>(h));
  ::CloseHandle(h);
  return id;
}

std::optional<FileIdentity> IdentityOfStream(std::FILE* stream) {
  const intptr_t h = _get_osfhandle(_fileno(stream));
  if (h == -1) return std::nullopt;
  return IdentityOf(static_cast<FileHandle>(h));
}

std::string FullPath(const std::string& name) {
  if (HasNul(name) || name.empty()) return {};
  if (::GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  DWORD size = ::GetFullPathNameA(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::string path(size, '\0');
  size = ::GetFullPathNameA(name.c_str(), size, path.data(), nullptr);
  if (size == 0 || size >= path.size()) return {};
  path.resize(size);
  // "C:\runs\" for a directory named with a separator at its end: no separator
  // after the last name, as for a file; a root ("C:\") keeps its own.
  while (path.size() > 3 && IsSeparator(path.back())) path.pop_back();
  return path;
}

std::string CurrentDirectory() {
  DWORD size = ::GetCurrentDirectoryA(0, nullptr);
  if (size == 0) return {};
  std::string path(size, '\0');
  size = ::GetCurrentDirectoryA(size, path.data());
  if (size == 0 || size >= path.size()) return {};
  path.resize(size);
  return path;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  // As Windows writes full paths: backslashes only ("runs/x.sum" typed).
  std::string path = directory;
  if (path.empty() || !IsSeparator(path.back())) path += '\\';
  path += name;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

PathParts SplitPath(const std::string& name) {
  const std::size_t cut = name.find_last_of("\\/:");
  if (cut == std::string::npos) return {".", name};
  // The root of a drive ("C:\x"), the root of the current drive ("\x") and a
  // drive's current directory ("C:x") stay whole.
  const bool drive = cut == 1 && name[1] == ':';
  const bool drive_root = cut == 2 && name[1] == ':' && IsSeparator(name[2]);
  const std::size_t keep = cut == 0 || drive || drive_root ? cut + 1 : cut;
  return {name.substr(0, keep), name.substr(cut + 1)};
}

bool IsAbsolutePath(const std::string& name) {
  if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) return true;
  return name.size() >= 3 && name[1] == ':' && IsSeparator(name[2]);
}

bool TruncateStream(std::FILE* stream, std::int64_t length) {
  std::fflush(stream);  // the stream is unbuffered; after a refused write there is nothing to keep
  return _chsize_s(_fileno(stream), length) == 0 && _fseeki64(stream, length, SEEK_SET) == 0;
}

bool DeleteFile(const std::string& name) {
  return !HasNul(name) && ::DeleteFileA(name.c_str()) != 0;
}

void* AllocateMemory(std::size_t size) {
  return ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreeMemory(void* block, std::size_t) {
  if (block != nullptr) ::VirtualFree(block, 0, MEM_RELEASE);
}

bool SetEnvironment(const std::string& name, const char* value) {
  // An empty value removes a variable for _putenv_s: such a variable cannot be set.
  return _putenv_s(name.c_str(), value != nullptr ? value : "") == 0;
}

std::string ErrorText(int error) { return std::strerror(error); }

// The process heap of the C runtime is one for all threads: nothing to share.
void PrepareAllocatorForThreads() {}

unsigned ProcessorsAvailable() {
  DWORD_PTR process = 0, system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process)));
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

}  // namespace curvex::platform
