// Scratch directories and files of a test, and reading or writing a whole
// file: nothing a test writes is left behind in the temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

namespace curvex::test_support {

// Six letters or digits of their own for a name in the temporary directory:
// tests run as processes side by side.
inline std::string UniqueSuffix() {
  static std::mt19937_64 random{std::random_device{}()};
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += kDigits[random() % (sizeof kDigits - 1)];
  return suffix;
}

// The bytes of a file, empty when it cannot be read (some tests look for a
// file that must not be there).
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of a file the test needs: a file that cannot be read fails it.
inline std::string ReadExistingFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path.string();
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a whole file in binary, replacing what was there, and its folders.
inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// A fresh directory of its own below the temporary directory, removed with
// everything in it. Its path is canonical, so it compares equal to the paths
// the program resolves; made() is false when it could not be created.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix = "curvex") {
    // create_directory is true only for a directory it made: never another's.
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate =
          std::filesystem::temp_directory_path(error) / (prefix + "-" + UniqueSuffix());
      if (!error && std::filesystem::create_directory(candidate, error)) {
        path_ = std::filesystem::canonical(candidate);
        return;
      }
    }
    ADD_FAILURE() << "cannot make a scratch directory for " << prefix << ": " << error.message();
  }
  ~ScratchDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  bool made() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  // The path of a file in the directory, as a string.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes a file in the directory; its path.
  std::string write(const std::string& name, const std::string& content) const {
    std::string p = file(name);
    WriteFile(p, content);
    return p;
  }

 private:
  std::filesystem::path path_;
};

// A file name of its own in the temporary directory (the file is not made),
// removed again at the end; tests run as processes side by side.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& prefix = "curvex", const std::string& extension = "") {
    path_ = (std::filesystem::temp_directory_path() /
             (prefix + "-" + UniqueSuffix() + "-" + std::to_string(counter()++) + extension))
                .string();
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string path_;
};

// Makes a directory the current one until the end of the scope: the program
// makes default file names in the current directory.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& path)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~CurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace curvex::test_support
