/*
 * Drives whole sessions against a small fixed dialogue and compares files, console text and exit
 * status. A test sets paths in Options, builds a Session and calls Run, which starts it, feeds the
 * typed text to a Console hooked to it, plays Dialogue and returns what finish returns. The
 * streams and the scratch directory belong to the fixture, so a test can look at them afterwards.
 * Where the start itself or an abandoned session is under test, start is called directly.
 */
#include "script/session.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "console/ask.h"
#include "script/sha256.h"
#include "tests/support/scratch.h"

namespace curvex::script {
namespace {

using test_support::ReadFile;

constexpr std::time_t kChristmasEve = 1798132200;  // 2026-12-24 17:10:00 UTC

class SessionTest : public ::testing::Test {
 protected:
  // Version and date are fixed, so the header lines can be compared as whole text. The three paths
  // stay empty, which leaves replay, recording and log off until a test sets one.
  SessionOptions Options() {
    SessionOptions options;
    options.version = "9.8.7";
    options.started = kChristmasEve;
    return options;
  }

  // A dialogue of three questions: a runid, the summary file it opens, a block
  // id and an output file with its default, which it opens.
  void Dialogue(Console& console) {
    Text<80> answer;
    ask(console, "Please enter the VELMORSIM runid.", 8, answer);
    console.note_summary_file(summary_);
    console.message({"Block table"});
    ask(console, "Please select a block id from the list.", 8, answer);
    ask(console, OutputPrompt(), 80, answer);
    console.note_interface_file(output_);
    console.message({"Done."});
  }

  // The prompt as shown: cut to 80 characters, on a line of its own.
  std::string OutputPrompt() const {
    // The length of the scratch path can vary, so the tests take the expected prompt from here,
    // with the same cut, instead of writing it out.
    return ("Please enter the output file name. (Default is " + output_ + ")").substr(0, 80);
  }

  // Runs the dialogue in a session; returns the exit status from finish.
  int Run(Session& session, const std::string& typed = "") {
    std::string error;
    // EXPECT rather than ASSERT, whose plain return does not compile in a function that returns a
    // value.
    EXPECT_TRUE(session.start(error)) << error;
    in_.str(typed);
    Console console(in_, out_);
    console.set_error_stream(err_);
    console.set_hook(&session);
    int status = 0;
    try {
      Dialogue(console);
    } catch (const AnswersStopped& stop) {
      // The prompt is still waiting for its answer, so this ends its line before the message.
      // finish runs in this case too and writes what was collected.
      console.out() << '\n';
      console.error(stop.message);
      status = 3;
    }
    return session.finish(console, status);
  }

  // Members are initialised in this order: dir_ must come before summary_ and output_, which are
  // written into it.
  test_support::ScratchDir dir_{"curvex-session"};
  std::string summary_ = dir_.write("case1.sum", "summary bytes\n");
  std::string output_ = dir_.write("case1.dri", "twelve bytes");
  std::istringstream in_;
  std::ostringstream out_, err_;
};

TEST_F(SessionTest, RecordsEveryQuestionWithTheAnswerAsTyped) {
  SessionOptions options = Options();
  options.record_path = dir_.file("answers.txt");
  Session session(options);
  // The three typed lines answer the three questions. "  e-101 " is recorded in quotes because a
  // bare field would lose its outer blanks, and the empty last line leaves a bare " =".
  EXPECT_EQ(Run(session, "case1\n  e-101 \n\n"), 0);
  EXPECT_EQ(ReadFile(options.record_path),
            "# CURVEX 9.8.7 answer file\n"
            "# date: 2026-12-24 17:10:00 UTC\n"
            "# summary file: " +
                summary_ +
                "\n"
                "# summary file SHA-256: " +
                Sha256Hex("summary bytes\n") +
                "\n"
                "Please enter the VELMORSIM runid. = case1\n"
                "Please select a block id from the list. = \"  e-101 \"\n"
                "" +
                OutputPrompt() + " =\n");
  EXPECT_FALSE(std::filesystem::exists(options.record_path + ".part"));
  EXPECT_EQ(err_.str(), "");
}

TEST_F(SessionTest, ReplayShowsTheAnswersAfterTheirPromptsAndMatchesOtherDefaults) {
  SessionOptions options = Options();
  options.answers_path = dir_.write("answers.txt",
                                    "# recorded elsewhere\n"
                                    "Please enter the VELMORSIM runid. = case1\n"
                                    "Please select a block id from the list. = E-102\n"
                                    "Please enter the output file name. (Default is /x/y.dri) =\n");
  Session session(options);
  // The typed text would turn up as an answer if a question fell through to the console. The
  // recorded default /x/y.dri differs from the one asked, and the entry still fits.
  EXPECT_EQ(Run(session, "never read\n"), 0);
  EXPECT_EQ(out_.str(),
            " Please enter the VELMORSIM runid. > case1\n"
            " Block table\n"
            " Please select a block id from the list. > E-102\n"
            " " +
                OutputPrompt() +
                "\n"
                " > \n"
                " Done.\n");
  EXPECT_EQ(in_.tellg(), 0);  // the console's input is not read
}

TEST_F(SessionTest, ReplayStopsAtAnotherQuestionNamingBoth) {
  SessionOptions options = Options();
  options.answers_path = dir_.write("answers.txt",
                                    "Please enter the VELMORSIM runid. = case1\n"
                                    "\n"
                                    "Do you want to overwrite it? (Y/N) = Y\n"
                                    "Please select a block id from the list. = E-102\n");
  Session session(options);
  EXPECT_EQ(Run(session), 3);
  EXPECT_EQ(err_.str(), "curvex: " + options.answers_path +
                            ":3: the answer file expects the question \"Do you want to overwrite "
                            "it? (Y/N)\", but CURVEX asks \"Please select a block id from the "
                            "list.\"\n");
  EXPECT_TRUE(out_.str().ends_with("Please select a block id from the list. > \n"));
}

TEST_F(SessionTest, ReplayStopsWhenTheAnswersRunOut) {
  SessionOptions options = Options();
  options.answers_path = dir_.write("answers.txt",
                                    "Please enter the VELMORSIM runid. = case1\r\n"
                                    "# end\r\n");
  Session session(options);
  EXPECT_EQ(Run(session), 3);
  EXPECT_EQ(err_.str(), "curvex: " + options.answers_path +
                            ":3: the answer file has no more answers, but CURVEX asks \"Please "
                            "select a block id from the list.\"\n");
}

TEST_F(SessionTest, AnswersLeftOverAtTheEndAreADisagreement) {
  SessionOptions options = Options();
  options.answers_path = dir_.write("answers.txt",
                                    "Please enter the VELMORSIM runid. = case1\n"
                                    "Please select a block id from the list. = E-102\n"
                                    "Please enter the output file name. (Default is x) =\n"
                                    "Do you want to create another interface file? (Y/N) = Y\n"
                                    "Please enter output file name without extension. = b\n");
  Session session(options);
  EXPECT_EQ(Run(session), 3);
  EXPECT_EQ(err_.str(), "curvex: " + options.answers_path +
                            ":4: the dialogue ended before the answer file did; 2 answers were "
                            "not used, from the question \"Do you want to create another "
                            "interface file? (Y/N)\"\n");
}

TEST_F(SessionTest, LogHoldsTheTranscriptWithAnswersAndTheFilesWritten) {
  SessionOptions options = Options();
  options.log_path = dir_.file("session.log");
  Session session(options);
  const std::string gone = dir_.file("gone.dri");
  // This works before start, since the method does not look at the log file. The path is never
  // created, so file_size fails and gives "(not kept)", while output_ holds "twelve bytes", which
  // are 12.
  session.interface_file_opened(gone);  // opened, and deleted again without curves
  EXPECT_EQ(Run(session, "case1\nE-101\n\n"), 0);
  EXPECT_EQ(ReadFile(options.log_path),
            "# CURVEX 9.8.7 session log\n"
            "# date: 2026-12-24 17:10:00 UTC\n"
            "# summary file: " +
                summary_ +
                "\n"
                "# summary file SHA-256: " +
                Sha256Hex("summary bytes\n") +
                "\n"
                " Please enter the VELMORSIM runid. > case1\n"
                " Block table\n"
                " Please select a block id from the list. > E-101\n"
                " " +
                OutputPrompt() +
                "\n"
                " > \n"
                " Done.\n"
                "# interface files:\n"
                "#   " +
                gone +
                " (not kept)\n"
                "#   " +
                output_ +
                " (12 bytes)\n"
                "# exit status: 0\n");
  // The console itself showed no answers: a terminal echoes them.
  EXPECT_EQ(out_.str().find("E-101"), std::string::npos);
}

TEST_F(SessionTest, LogOfAStoppedReplayEndsWithTheMessage) {
  SessionOptions options = Options();
  // One answer for three questions stops the dialogue at the second, before the interface file is
  // noted, hence "none" in the trailer.
  options.answers_path = dir_.write("answers.txt", "Please enter the VELMORSIM runid. = case1\n");
  options.log_path = dir_.file("session.log");
  Session session(options);
  EXPECT_EQ(Run(session), 3);
  const std::string log = ReadFile(options.log_path);
  // The message reaches the log as well as err_, with the same text, after the unanswered prompt
  // and before the trailer.
  EXPECT_TRUE(log.ends_with(" Please select a block id from the list. > \n" + err_.str() +
                            "# interface files: none\n# exit status: 3\n"))
      << log;
}

TEST_F(SessionTest, StartRefusesUnreadableAnswerFilesAndUnwritableTargets) {
  // No dialogue is run: these failures must show up in start, before a question is asked. The path
  // with "/./" differs as text from dir_.file("same.txt") but names the same file, and the message
  // repeats the log path as it was given.
  const struct {
    std::string answers, record, log, message;
  } cases[] = {
      {dir_.file("missing.txt"), "", "",
       "cannot read answer file " + dir_.file("missing.txt") + ": No such file or directory"},
      {dir_.write("bad.txt", "# ok\nQ = a\nno separator\n"), "", "",
       dir_.file("bad.txt") + ":3: no \" = \" between question and answer"},
      {"", dir_.file("no/such/dir/a.txt"), "",
       "cannot write answer file " + dir_.file("no/such/dir/a.txt") +
           ": No such file or directory"},
      {dir_.path().string(), "", "",
       "cannot read answer file " + dir_.path().string() + ": it is a directory"},
      {"", dir_.file("same.txt"), dir_.path().string() + "/./same.txt",
       "--record and --log name the same file: " + dir_.path().string() + "/./same.txt"},
      {"", dir_.path().string(), "",
       "cannot write answer file " + dir_.path().string() + ": it is a directory"},
      {"", "", dir_.file("no/such/dir/s.log"),
       "cannot write session log " + dir_.file("no/such/dir/s.log") +
           ": No such file or directory"},
  };
  for (const auto& c : cases) {
    SessionOptions options = Options();
    options.answers_path = c.answers;
    options.record_path = c.record;
    options.log_path = c.log;
    Session session(options);
    std::string error;
    EXPECT_FALSE(session.start(error));
    EXPECT_EQ(error, c.message);
  }
}

TEST_F(SessionTest, AnExistingAnswerFileIsReplacedOnlyAtTheEnd) {
  SessionOptions options = Options();
  options.record_path = dir_.write("answers.txt", "old answers\n");
  {
    // The inner block destroys the session without finish, so the checks after it see what an
    // abandoned session leaves.
    Session session(options);
    std::string error;
    ASSERT_TRUE(session.start(error));
    EXPECT_EQ(ReadFile(options.record_path), "old answers\n");
    // Never finished (the program died): the old file stays, no part file is left.
  }
  EXPECT_EQ(ReadFile(options.record_path), "old answers\n");
  EXPECT_FALSE(std::filesystem::exists(options.record_path + ".part"));
}

TEST(ProvenanceTime, SourceDateEpochOrNow) {
  EXPECT_EQ(FormatUtc(0), "1970-01-01 00:00:00 UTC");
  EXPECT_EQ(FormatUtc(kChristmasEve), "2026-12-24 17:10:00 UTC");
  // 951782400 is the start of 29 February 2000, a leap day because 2000 divides by 400. One second
  // earlier is still the 28th, and 86400 seconds later it is 1 March.
  EXPECT_EQ(FormatUtc(951782399), "2000-02-28 23:59:59 UTC");
  EXPECT_EQ(FormatUtc(951782400 + 86400), "2000-03-01 00:00:00 UTC");  // after 29 February
  EXPECT_EQ(ProvenanceTime("1798132200"), kChristmasEve);
  const std::time_t before = std::time(nullptr);
  // Values that cannot be used fall back to the clock, so the result must lie between two readings
  // of it. The cast gives the list one element type; a bare nullptr beside string literals would
  // not compile.
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "12x", "-5"}) {
    const std::time_t t = ProvenanceTime(unusable);
    EXPECT_GE(t, before) << (unusable ? unusable : "unset");
    EXPECT_LE(t, std::time(nullptr));
  }
}

}  // namespace
}  // namespace curvex::script
