/*
 * Start-up is driven here against real files in a scratch directory, with scripted answers
 * standing in for the user, and the text printed after the banner is checked. The fixture makes
 * the scratch directory current before start-up runs, because CURVEX.NAM and relative runids are
 * looked up from there. Results come back by three ways: the returned outcome, the run record, and
 * the global SFT_HIINFO, which receives the path of the opened file. A successful start leaves the
 * summary channel open, so it has to be closed before the next one. The path, query and data path
 * functions are also called directly, without a dialogue.
 */
#include "run/startup.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/socket.h>  // a socket that cannot be opened, in a test below
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "curves/shared_records.h"
#include "platform/files.h"
#include "run/banner.h"
#include "tests/support/scratch.h"
#include "tests/support/scripted_console.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

namespace fs = std::filesystem;

// Messages reach the console with one leading blank and a blank line is two blanks, so these
// constants must match the output character for character. The question ends at its " > " without
// a line end.
const std::string kHint = " Enter ? at any prompt for help.\n";
const std::string kQuestion = " Please enter the VELMORSIM runid.\n > ";
const std::string kBlankLine = "  \n";

// The messages after a runid for which neither file exists.
std::string NotFound(const std::string& runid) {
  // The number is right-aligned in a fixed field: the 40 of the link loop test below has one blank
  // fewer before it than this 0. The message comes once per runid, after both .sum and .bkp were
  // looked for.
  return kBlankLine + " Error            0 opening backup or summary file for " + runid +
         "\n File not found.\n";
}

using test_support::WriteFile;

// Each test runs in a fresh scratch directory of its own, which is the current
// directory while it runs; VELTOP is unset unless the test sets it.
class StartupTest : public ::testing::Test {
 protected:
  // Tests that need a second fresh start also call this by hand, after TearDown. The summary file
  // name is cleared because it is global: a path left by an earlier test could otherwise satisfy a
  // check.
  void SetUp() override {
    directory_.emplace("curvex-startup");
    ASSERT_TRUE(directory_->made());
    scratch_ = directory_->path();
    in_directory_.emplace(scratch_);
    // The value is copied into a string, since the pointer from getenv may no longer be valid once
    // the environment is changed.
    if (const char* veltop = std::getenv("VELTOP")) saved_veltop_ = veltop;
    platform::SetEnvironment("VELTOP", nullptr);
    SFT_HIINFO.summary_file_name.clear();
  }
  // The order matters: the summary file is closed first, then the scratch directory stops being
  // the current one, and only then is it given up.
  void TearDown() override {
    TKCLOS(kSummaryChannel);
    in_directory_.reset();
    directory_.reset();
    if (saved_veltop_) platform::SetEnvironment("VELTOP", saved_veltop_->c_str());
  }

  struct Result {
    StartupOutcome outcome;
    std::string transcript;  // everything after the banner
  };

  // Runs start-up once on the given answers, one per line. The record is the fixture's run_, so a
  // test can inspect it afterwards.
  Result Run(const std::string& answers) {
    test_support::ScriptedConsole session(answers);
    const StartupOutcome outcome = RunStartup(session.console, run_);
    std::string text = session.transcript();
    // Each banner line is kBannerWidth characters and a line end. A transcript shorter than the
    // banner is returned whole, so that substr cannot throw and the failure shows what was
    // printed.
    const std::size_t banner_size = kBannerLines * (kBannerWidth + 1);
    EXPECT_GE(text.size(), banner_size);
    return {outcome, text.size() >= banner_size ? text.substr(banner_size) : text};
  }

  std::string Path(const std::string& name) const { return (scratch_ / name).string(); }

  // SetUp does not renew this record: in a test that loops over cases it still holds the preceding
  // case's values when start-up runs again.
  RunRecord run_;
  std::optional<test_support::ScratchDir> directory_;
  // Declared after directory_, so it is destroyed before it even if TearDown did not run.
  std::optional<test_support::CurrentDirectory> in_directory_;
  fs::path scratch_;
  std::optional<std::string> saved_veltop_;
};

// One start-up that must end with an open summary file. An empty name_file string writes an empty
// CURVEX.NAM, which is a different case from no file at all, though both lead to the question.
struct RunidCase {
  const char* what;
  std::optional<std::string> name_file;  // content of CURVEX.NAM, none when absent
  std::vector<std::string> files;        // summary and backup files present
  std::string answers;
  // Typed answers are not echoed, so this holds prompts and messages only.
  std::string transcript;
  std::string opened;  // the file expected open, relative to the scratch directory
  std::string runid;
};

// The name file counts for the first round only; after a failure the runid is asked for. In the
// blank runid case the second line is empty, which cut() gives back as one blank, so " .sum" and "
// .bkp" are looked for and the message shows that blank.
const RunidCase kRunidCases[] = {
    {"runid from the name file's second line",
     "CURVEX run name\ncase1\n",
     {"case1.sum"},
     "",
     kHint,
     "case1.sum",
     "case1"},
    {"backup opened without a message",
     "x\ncase1\n",
     {"case1.bkp"},
     "",
     kHint,
     "case1.bkp",
     "case1"},
    {"summary file before its backup",
     "x\ncase1\n",
     {"case1.bkp", "case1.sum"},
     "",
     kHint,
     "case1.sum",
     "case1"},
    {"name file written on another system",
     "x\r\ncase1\r\n",
     {"case1.sum"},
     "",
     kHint,
     "case1.sum",
     "case1"},
    {"name file without a last line end",
     "x\ncase1",
     {"case1.sum"},
     "",
     kHint,
     "case1.sum",
     "case1"},
    {"name file of one line: runid asked",
     "case1\n",
     {"case1.sum"},
     "case1\n",
     kHint + kQuestion,
     "case1.sum",
     "case1"},
    {"empty name file: runid asked",
     "",
     {"case1.sum"},
     "case1\n",
     kHint + kQuestion,
     "case1.sum",
     "case1"},
    {"name file naming no file",
     "x\nnosuch\n",
     {"case1.sum"},
     "case1\n",
     kHint + NotFound("nosuch") + kQuestion,
     "case1.sum",
     "case1"},
    {"name file with a blank runid",
     "x\n\n",
     {"case1.sum"},
     "case1\n",
     kHint + NotFound(" ") + kQuestion,
     "case1.sum",
     "case1"},
    {"no name file, neither file, then a good runid",
     std::nullopt,
     {"case1.sum"},
     "nosuch\ncase1\n",
     kHint + kQuestion + NotFound("nosuch") + kQuestion,
     "case1.sum",
     "case1"},
    {"typed runid finds the backup",
     std::nullopt,
     {"case1.bkp"},
     "case1\n",
     kHint + kQuestion,
     "case1.bkp",
     "case1"},
    {"leading blank belongs to the runid",
     std::nullopt,
     {" case1.sum", "case1.sum"},
     " case1\n",
     kHint + kQuestion,
     " case1.sum",
     " case1"},
    {"leading blank shown in the message",
     std::nullopt,
     {"nosuch.sum"},
     " nosuch\nnosuch\n",
     kHint + kQuestion + NotFound(" nosuch") + kQuestion,
     "nosuch.sum",
     "nosuch"},
    {"blank answer asks again",
     std::nullopt,
     {"case1.sum"},
     "   \n\ncase1\n",
     kHint + kQuestion + kQuestion + kQuestion,
     "case1.sum",
     "case1"},
    {"runid with a directory part",
     std::nullopt,
     {"runs/case1.sum"},
     "runs/case1\n",
     kHint + kQuestion,
     "runs/case1.sum",
     "runs/case1"},
    {"runid taken as typed, not upper-cased",
     std::nullopt,
     {"Case1.sum", "CASE1.sum"},
     "Case1\n",
     kHint + kQuestion,
     "Case1.sum",
     "Case1"},
};

TEST_F(StartupTest, FindsTheRunidAndOpensItsSummaryFile) {
  for (const RunidCase& c : kRunidCases) {
    SCOPED_TRACE(c.what);
    // SetUp has already run for the test as a whole, so each case tears down first. Without this
    // the case1.sum of the first case would still be there in the second and be opened instead of
    // case1.bkp.
    TearDown();
    SetUp();
    if (c.name_file) WriteFile(scratch_ / kNameFileName, *c.name_file);
    // One case names runs/case1.sum, so WriteFile has to make the missing directory too.
    for (const std::string& file : c.files) WriteFile(scratch_ / file, "{}\n");

    const Result result = Run(c.answers);
    EXPECT_EQ(result.outcome, StartupOutcome::kSummaryFileOpen);
    EXPECT_EQ(result.transcript, c.transcript);
    // The runid is relative but the recorded name must be the full path. Where both files exist,
    // this also tells which of them was opened.
    EXPECT_EQ(SFT_HIINFO.summary_file_name.cut(), Path(c.opened));
    EXPECT_EQ(run_.runid.cut(), c.runid);
  }
}

TEST_F(StartupTest, ExitOrQuitAtTheRunidQuestionEndsTheProgram) {
  struct Case {
    const char* answers;
    std::string transcript;
  };
  // "Quitting" shows that a longer word beginning with QUIT ends the program too, here at the
  // second question, after a runid that was not found. No case opens a file, so the loop needs no
  // fresh directory.
  const Case cases[] = {
      {"exit\n", kHint + kQuestion},
      {"QUIT\n", kHint + kQuestion},
      {"nosuch\nQuitting\n", kHint + kQuestion + NotFound("nosuch") + kQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    const Result result = Run(c.answers);
    EXPECT_EQ(result.outcome, StartupOutcome::kEndProgram);
    EXPECT_EQ(result.transcript, c.transcript);
  }
}

TEST_F(StartupTest, HelpAtTheRunidQuestionShowsTheHelpAndAsksAgain) {
  WriteFile(scratch_ / "case1.sum", "{}\n");
  // Enough empty lines for the pauses of the help pages; any left over are
  // blank answers, which ask again.
  const Result result = Run("?\n\n\n\n\n\ncase1\n");
  EXPECT_EQ(result.outcome, StartupOutcome::kSummaryFileOpen);
  // rfind from position 0 is a starts-with test. Only the beginning, one line and the end of the
  // transcript are checked, so the help pages may change without breaking this test.
  EXPECT_EQ(result.transcript.rfind(kHint + kQuestion, 0), 0u);
  EXPECT_NE(result.transcript.find("Press <RETURN> to go back to the previous prompt."),
            std::string::npos);
  EXPECT_EQ(result.transcript.substr(result.transcript.size() - kQuestion.size()), kQuestion);
  EXPECT_EQ(SFT_HIINFO.summary_file_name.cut(), Path("case1.sum"));
}

TEST_F(StartupTest, EndOfInputAtTheRunidQuestionIsLeftToTheDriver) {
  // The missing runid uses up the only answer, so the second question meets the end of input and
  // the exception must pass through RunStartup.
  test_support::ScriptedConsole session("nosuch\n");
  EXPECT_THROW(RunStartup(session.console, run_), EndOfConsoleInput);
}

#ifndef _WIN32  // a socket in the file system: POSIX only
TEST_F(StartupTest, AFileThatExistsButCannotBeOpenedIsReportedWithItsFullPath) {
  // Neither a socket nor a directory can be opened as a summary file, not even by root.
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = Path("sock.sum");
  // The copy below writes no terminating NUL. The zeroed address supplies it, provided the path is
  // strictly shorter than the field.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  // Binding is what creates the socket's entry in the directory.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_directory(scratch_ / "dir.sum");
  for (const char* runid : {"sock", "dir"}) {
    // The backup is never tried: the error comes first.
    WriteFile(scratch_ / (std::string(runid) + ".bkp"), "{}\n");
  }
  WriteFile(scratch_ / "case1.sum", "{}\n");

  const Result result = Run("sock\ndir\ncase1\n");
  close(sock);
  EXPECT_EQ(result.outcome, StartupOutcome::kSummaryFileOpen);
  // The number is 0 because the existence query succeeds although the open failed. Each failure
  // leads back to the question, and case1 ends the loop.
  EXPECT_EQ(result.transcript, kHint + kQuestion + kBlankLine +
                                   " Error            0 opening file " + socket_path + "\n" +
                                   kQuestion + kBlankLine + " Error            0 opening file " +
                                   Path("dir.sum") + "\n" + kQuestion);
  EXPECT_EQ(SFT_HIINFO.summary_file_name.cut(), Path("case1.sum"));
}
#endif

#ifndef _WIN32  // a symbolic link loop, and Linux's number for it
TEST_F(StartupTest, AFailedExistenceQueryReportsTheSystemErrorNumber) {
  static_assert(ELOOP == 40, "the expected message below holds Linux's number");
  // The link points to itself, and the query follows links. It therefore fails with ELOOP, which
  // is not one of the two errors that count as a missing file.
  fs::create_symlink("loop.sum", scratch_ / "loop.sum");
  WriteFile(scratch_ / "loop.bkp", "{}\n");  // never tried: the error comes first
  WriteFile(scratch_ / "case1.sum", "{}\n");

  const Result result = Run("loop\ncase1\n");
  EXPECT_EQ(result.outcome, StartupOutcome::kSummaryFileOpen);
  EXPECT_EQ(result.transcript, kHint + kQuestion + kBlankLine +
                                   " Error           40 opening file " + Path("loop.sum") + "\n" +
                                   kQuestion);
  EXPECT_EQ(SFT_HIINFO.summary_file_name.cut(), Path("case1.sum"));
}
#endif

TEST_F(StartupTest, ToolkitDataPathsFollowVeltop) {
  WriteFile(scratch_ / "case1.sum", "{}\n");
  WriteFile(scratch_ / kNameFileName, "x\ncase1\n");
  // The name file supplies the runid, so no answers are needed.
  Run("");
  EXPECT_EQ(run_.property_number_file_path.cut(), R"( \TOOLKIT\PRNUMTAB.DAT)");
  EXPECT_EQ(run_.unit_file_path.cut(), R"( \TOOLKIT\UNITTAB.DAT)");
  EXPECT_EQ(run_.missing_value, 1e35);

  TearDown();
  SetUp();
  WriteFile(scratch_ / "case1.sum", "{}\n");
  WriteFile(scratch_ / kNameFileName, "x\ncase1\n");
  // This must come after SetUp, which unsets VELTOP.
  platform::SetEnvironment("VELTOP", "/opt/velmorsim");
  Run("");
  EXPECT_EQ(run_.property_number_file_path.cut(), R"(/opt/velmorsim\TOOLKIT\PRNUMTAB.DAT)");
  EXPECT_EQ(run_.unit_file_path.cut(), R"(/opt/velmorsim\TOOLKIT\UNITTAB.DAT)");
}

TEST(ToolkitDataPaths, AreTheVeltopValueCutToItsLengthAndTheDataFileNames) {
  struct Case {
    const char* what;
    const char* veltop;
    std::string top;
  };
  // 250 characters overflow the 200-character field, which keeps the first 200; with the 21
  // characters of "\TOOLKIT\PRNUMTAB.DAT" the path has 221 and fits its 255-character field. The
  // string is named so that the pointer from c_str() stays valid.
  const std::string long_value(250, 'v');
  const Case cases[] = {
      {"unset: one blank", nullptr, " "},
      {"empty: one blank", "", " "},
      {"all blanks: one blank", "   ", " "},
      {"a directory", "/opt/velmorsim", "/opt/velmorsim"},
      {"leading blanks kept, trailing blanks cut", "  /opt/v  ", "  /opt/v"},
      {"backslashes as they stand", R"(C:\VELMORSIM)", R"(C:\VELMORSIM)"},
      {"only the first 200 characters", long_value.c_str(), std::string(200, 'v')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunRecord run;
    SetToolkitDataPaths(run, c.veltop);
    EXPECT_EQ(run.property_number_file_path.cut(), c.top + R"(\TOOLKIT\PRNUMTAB.DAT)");
    EXPECT_EQ(run.unit_file_path.cut(), c.top + R"(\TOOLKIT\UNITTAB.DAT)");
  }
}

TEST_F(StartupTest, FullPathsOfExistingAndMissingFiles) {
  WriteFile(scratch_ / "a.sum", "{}\n");
  WriteFile(scratch_ / "runs/b.sum", "{}\n");
  fs::create_symlink("runs/b.sum", scratch_ / "link.sum");
  struct Case {
    std::string name;
    std::string full_path;
  };
  // Each fallback has a case: link.sum resolves to its target, runs/missing.sum goes by its
  // directory, and nodir/x.sum, with neither, is put after the current directory. Names with a NUL
  // need their length given, or the string would stop at the NUL: "a.sum", the NUL and ".dat" make
  // 10.
  const Case cases[] = {
      {"a.sum", Path("a.sum")},
      {"runs/../a.sum", Path("a.sum")},
      {Path("a.sum"), Path("a.sum")},
      {"link.sum", Path("runs/b.sum")},
      {"missing.sum", Path("missing.sum")},
      {"runs/missing.sum", Path("runs/missing.sum")},
      {" lead.sum", Path(" lead.sum")},
      {"nodir/x.sum", Path("nodir/x.sum")},
      {"/nonexistent-curvex-dir/x.sum", "/nonexistent-curvex-dir/x.sum"},
      // The system would see a.sum and runs/b.sum: the names are placed, not resolved.
      {std::string("a.sum\0.dat", 10), Path(std::string("a.sum\0.dat", 10))},
      {std::string("runs/b.sum\0/x.sum", 17), Path(std::string("runs/b.sum\0/x.sum", 17))},
      {std::string("link.sum\0", 9), Path(std::string("link.sum\0", 9))},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveFullPath(c.name), c.full_path) << c.name;
}

TEST_F(StartupTest, FullPathIsUnknownWhenTheCurrentDirectoryIsGone) {
  const fs::path gone = scratch_ / "gone";
  fs::create_directory(gone);
  // The process stays in the removed directory, so a relative name fails at every step. An
  // absolute name needs no current directory and comes back unchanged.
  fs::current_path(gone);
  fs::remove(gone);
  EXPECT_EQ(ResolveFullPath("x.sum"), "UNKNOWN");
  EXPECT_EQ(ResolveFullPath("/nonexistent-curvex-dir/x.sum"), "/nonexistent-curvex-dir/x.sum");
}

TEST_F(StartupTest, ExistenceQuery) {
  WriteFile(scratch_ / "a.sum", "{}\n");
  fs::create_symlink("loop.sum", scratch_ / "loop.sum");
  fs::create_symlink("nowhere.sum", scratch_ / "dangling.sum");
  struct Case {
    std::string name;
    int status;
    bool exists;
  };
  // A nonzero status means the question could not be answered, not that the file is missing.
  // EINVAL comes from QueryFile itself, which refuses a name with a NUL before asking the system.
  const Case cases[] = {
      {"a.sum", 0, true},
      {"missing.sum", 0, false},
      {"dangling.sum", 0, false},
      {"a.sum/x.sum", 0, false},  // a path through a file: not there
      {"loop.sum", ELOOP, false},
      {std::string(300, 'n') + ".sum", ENAMETOOLONG, false},
      {std::string("a.sum\0.dat", 10), EINVAL, false},  // not a.sum, which exists
  };
  for (const Case& c : cases) {
    const FileQuery query = QueryFile(c.name);
    EXPECT_EQ(query.status, c.status) << c.name;
    EXPECT_EQ(query.exists, c.exists) << c.name;
  }
  EXPECT_EQ(QueryFile("missing.sum").full_path, Path("missing.sum"));
}

}  // namespace
}  // namespace curvex
