// What differs between operating systems, behind one small header: opening a
// file for reading, positioned reads, the identity of an open file, full
// paths and the current directory, the line end, binary standard streams,
// large memory blocks, and the text of an error number. Sizes and offsets are
// 64-bit everywhere; error numbers are the C runtime's errno values. One
// implementation per system (files_posix.cpp, files_windows.cpp); nothing
// above this folder asks which system it runs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace curvex::platform {

// The line end of the system's text files and console, which CURVEX writes
// itself: streams are binary, so byte counts are what reaches the file.
#ifdef _WIN32
inline constexpr std::string_view kLineEnd = "\r\n";
#else
inline constexpr std::string_view kLineEnd = "\n";
#endif

// Puts standard input, output and error in binary mode, before any I/O: no
// line end or Ctrl-Z is translated by the C runtime (nothing to do on POSIX).
void UseBinaryStandardStreams();

// An open file: a descriptor on POSIX, a handle on Windows. -1 is none.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// What tells whether a name still leads to the file that was read: the file
// system's identity of the file, its size and its time stamps.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;  // inode; file index on Windows
  std::int64_t size = -1;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool regular = false;  // a regular file (not a directory, device or pipe)
  bool directory = false;

  bool same_file(const FileIdentity& o) const { return device == o.device && file == o.file; }
  bool operator==(const FileIdentity&) const = default;
};

// Opens `name` for reading only, never inherited by child processes, without
// waiting when it is a FIFO that no one writes. Returns 0 or the system's
// error number (EISDIR for a directory).
int OpenForReading(const std::string& name, FileHandle& handle);
void CloseFile(FileHandle handle);

// Reads up to `size` bytes at `offset`; fewer only at the end of the file.
// Returns 0 or the system's error number; `got` is the count read.
int ReadAt(FileHandle handle, std::int64_t offset, char* buffer, std::size_t size,
           std::size_t& got);

std::optional<FileIdentity> IdentityOf(FileHandle handle);
std::optional<FileIdentity> IdentityOfName(const std::string& name);
std::optional<FileIdentity> IdentityOfStream(std::FILE* stream);

// The full path of an existing file or directory; empty when it has none.
std::string FullPath(const std::string& name);
// The current directory; empty when it cannot be told.
std::string CurrentDirectory();
// `name` in `directory`, with the system's separator (on Windows every
// separator of the result a backslash, as in the paths Windows gives).
std::string JoinPath(const std::string& directory, const std::string& name);

// A name cut after its last separator (slash; backslash or slash on Windows,
// and a drive's colon): the directory ("." when there is none; a root kept
// whole, as "/" or "C:" followed by a backslash) and the name in it.
struct PathParts {
  std::string directory;
  std::string base;
};
PathParts SplitPath(const std::string& name);
// True when `name` does not depend on the current directory: it starts at a
// root ("/x"; on Windows a drive and a separator, or two separators).
bool IsAbsolutePath(const std::string& name);

// Cuts the file open as `stream` to `length` bytes and puts the stream's
// position there; true when both were done.
bool TruncateStream(std::FILE* stream, std::int64_t length);

// Deletes the file `name`; true when it was deleted.
bool DeleteFile(const std::string& name);

// A block of `size` bytes of fresh, writable memory from the system (pages,
// which may be huge pages), or nullptr; FreeMemory takes it back.
void* AllocateMemory(std::size_t size);
void FreeMemory(void* block, std::size_t size);

// Sets the environment variable `name` to `value` for this process and the
// programs it starts, or removes it when `value` is nullptr; true when done.
bool SetEnvironment(const std::string& name, const char* value);

// The system's text for an error number.
std::string ErrorText(int error);

// The processors this process may run on (its affinity, where the system has
// one), at least 1.
unsigned ProcessorsAvailable();

// Before threads that allocate are started: under a limit on address space
// (as from ulimit -v), keeps the memory allocator from reserving it per
// thread (with the C library that does, each thread's own heap reserves
// 64 MB, which such a limit soon runs out of). Without a limit the threads
// keep heaps of their own, so that they do not queue for a shared one. And
// the heaps grow in steps of megabytes: each step changes the process's
// memory map, for which all its threads queue, and in the C library's steps
// of 128 KiB the check of a 500 MB file on 15 processors made 2,000 of them
// and took about a tenth longer. Does nothing where there is no such cost.
void PrepareAllocatorForThreads();

}  // namespace curvex::platform
