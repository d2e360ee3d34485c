// Fuzz target: the whole dialogue, in-process, over arbitrary console input.
//
// The run is fixed: a scratch directory holds the summary file of
// fuzz/fixtures/dialogue.sum (blocks and curves of every kind the dialogue
// treats differently) as FUZZ.sum and a name file that names it, so start-up
// opens it without a question. The answer to the interface question is fixed
// by the build (CURVEX_FUZZ_INTERFACE: one target per interface kind); every
// answer after it comes from the fuzzer, as typed, line ends and all.
//
// Every "/" of the input becomes "_", so that no answer can name a file
// outside the scratch directory. Beyond crashes, hangs and sanitizer reports
// the target checks that the program ends with status 3 when the input ran out
// (the transcript ends in the end of input message), 1 when a DISTRAVEX block
// had no usable Hcurves and 0 otherwise, that it leaves no
// file behind but interface files with an interface file extension (a typed
// name always gets one), and that the summary file is unchanged. One input in
// eight is run twice from a clean directory: the two transcripts and files
// must be the same, so no state of one run leaks into the next.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "console/console.h"
#include "platform/files.h"
#include "run/curvex.h"

#ifndef CURVEX_FUZZ_INTERFACE
#define CURVEX_FUZZ_INTERFACE "QELS"
#define CURVEX_FUZZ_EXTENSION ".dat"
#endif

namespace fs = std::filesystem;

namespace {

const char* const kSummaryName = "FUZZ.sum";
const char* const kNameFile = "CURVEX.NAM";

std::string summary_bytes;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "dialogue_fuzz (%s): %s\n", CURVEX_FUZZ_INTERFACE, what.c_str());
  std::abort();
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) fail("cannot write " + p.string());
}

// Back to the fixed run: only the summary file and the name file.
void clean_scratch() {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (name == kSummaryName || name == kNameFile) continue;
    fs::remove_all(e.path(), ec);
  }
  if (read_file(kSummaryName) != summary_bytes) write_file(kSummaryName, summary_bytes);
}

// The interface of the target is answered first, but where this build has no
// writer for it the question comes again and the input may name another.
bool has_interface_extension(const std::string& name) {
  for (const std::string ext : {CURVEX_FUZZ_EXTENSION, ".dat", ".dri", ".mqf"})
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
      return true;
  return false;
}

struct Outcome {
  int status = 0;
  std::string transcript;
  std::map<std::string, std::string> files;
};

Outcome run(const std::string& answers) {
  clean_scratch();
  std::istringstream in(answers);
  std::ostringstream out;
  curvex::Console console(in, out);
  Outcome o;
  o.status = curvex::RunCurvex(console);
  o.transcript = out.str();
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (name == kNameFile) continue;
    if (name == kSummaryName) {
      if (read_file(e.path()) != summary_bytes) fail("the summary file was changed");
      continue;
    }
    if (!e.is_regular_file()) fail("left something that is not a file: " + name);
    if (!has_interface_extension(name))
      fail("left a file without an interface file extension: \"" + name + "\"");
    o.files[name] = read_file(e.path());
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  summary_bytes = read_file(fs::path(CURVEX_SOURCE_DIR) / "fuzz" / "fixtures" / "dialogue.sum");
  if (summary_bytes.empty()) fail("fuzz/fixtures/dialogue.sum is missing");
  static fs::path scratch;
  std::error_code error;
  std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100 && scratch.empty(); ++attempt) {
    const fs::path dir =
        fs::temp_directory_path(error) / ("curvex-dialogue-fuzz-" + std::to_string(random()));
    if (!error && fs::create_directory(dir, error)) scratch = dir;
  }
  if (scratch.empty()) fail("no scratch directory");
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  });
  fs::current_path(scratch, error);
  if (error) fail("cannot enter the scratch directory");
  write_file(kSummaryName, summary_bytes);
  write_file(kNameFile, "Name file of the dialogue fuzz run\nFUZZ\n");
  curvex::platform::SetEnvironment("VELTOP", nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string answers = CURVEX_FUZZ_INTERFACE "\n";
  answers.append(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = sizeof(CURVEX_FUZZ_INTERFACE); i < answers.size(); ++i)
    if (answers[i] == '/') answers[i] = '_';

  const Outcome first = run(answers);
  // 3 when the input ran out, 1 when the chosen DISTRAVEX block has no usable Hcurves.
  const bool input_ended = first.transcript.ends_with("\n End of console input.\n");
  const bool unusable =
      first.transcript.find(" Hcurves in this DISTRAVEX model.\n") != std::string::npos;
  const int want = input_ended ? 3 : unusable ? 1 : 0;
  if (first.status != want) fail("exit status " + std::to_string(first.status));

  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  if (hash % 8 == 0) {
    const Outcome second = run(answers);
    if (second.transcript != first.transcript) fail("a second run shows another transcript");
    if (second.files != first.files) fail("a second run leaves other files");
  }
  clean_scratch();
  return 0;
}
