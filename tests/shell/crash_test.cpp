/*
 * Checks the texts made from a processor fault, the mapping from signals to fault codes, and what
 * a crashing program leaves behind. The text tests call the functions directly. The crash tests
 * fork a child that installs the handler, runs a function that faults on purpose and exits with
 * the code the report function returns. The parent sees only the exit status and two files, the
 * report and the message, below a scratch folder. Reports are appended to one file, so a test with
 * several crashes either counts them or removes the files in between.
 */
#include "shell/crash.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "crashers.h"
#include "kestlib/context.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// A file that does not exist reads as an empty string, so a report that was never written fails
// the text checks instead of stopping the test.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search goes on one character after each hit, so overlapping hits would count too. The
  // separators and headings counted here cannot overlap themselves.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The code goes into both the exception and its record, so the two agree as in a real fault.
// Parameters are appended in order and counted, which relies on a new clException starting with a
// count of zero.
clException Fault(uint32_t code, uint64_t address, std::initializer_list<uint64_t> parameters = {}) {
  clException e;
  e.code = e.record.code = code;
  e.record.address = address;
  for (uint64_t p : parameters) e.record.parameters[e.record.parameterCount++] = p;
  return e;
}

TEST(CrashTexts, DescriptionsByCode) {
  struct Case {
    clException fault;
    const char* text;
  };
  // For an access violation the first parameter chooses the wording, 0 for reading and 1 for
  // writing, while another value such as 8 is printed as it is; the second is the address.
  // Addresses are padded to eight hex digits but never cut, as the twelve-digit one shows. A code
  // without a text of its own is printed in hex.
  const Case cases[] = {
      {Fault(fault::kAccessViolation, 0x401000, {0, 0}), "Access violation at 00401000: reading from address 00000000\n"},
      {Fault(fault::kAccessViolation, 0x401000, {1, 0x10}), "Access violation at 00401000: writing to address 00000010\n"},
      {Fault(fault::kAccessViolation, 0x401000, {8, 0x5000}),
       "Access violation at 00401000: accessing (8) address 00005000\n"},
      {Fault(fault::kIntDivideByZero, 0x55D4C3A1B2C4), "Integer divide by zero at 55D4C3A1B2C4\n"},
      {Fault(fault::kIntOverflow, 0x10), "Integer overflow at 00000010\n"},
      {Fault(fault::kIllegalInstruction, 0x20), "Illegal instruction at 00000020\n"},
      {Fault(fault::kPrivInstruction, 0x20), "Privileged instruction at 00000020\n"},
      {Fault(fault::kDatatypeMisalignment, 0x20), "Datatype misalignment at 00000020\n"},
      {Fault(fault::kInPageError, 0x20), "In page error at 00000020\n"},
      {Fault(fault::kStackOverflow, 0x20), "Stack overflow at 00000020\n"},
      {Fault(fault::kFltDivideByZero, 0x20), "Floating point divide by zero at 00000020\n"},
      {Fault(fault::kFltInvalidOperation, 0x20), "Floating point invalid operation at 00000020\n"},
      {Fault(fault::kFltUnderflow, 0x20), "Floating point underflow at 00000020\n"},
      {Fault(fault::kArrayBoundsExceeded, 0x20), "Array bounds exceeded at 00000020\n"},
      {Fault(fault::kBreakpoint, 0x20), "Breakpoint at 00000020\n"},
      {Fault(0xE06D7363, 0x1234), "Exception code E06D7363 at 00001234\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(c.fault), c.text);

  // Twelve bytes hold eleven characters and the closing zero, so the text is cut after "Access
  // viol".
  char small[12];
  Describe(cases[0].fault, small, sizeof small);
  EXPECT_STREQ(small, "Access viol");
}

// The signal alone is not enough: SIGFPE, SIGILL and SIGBUS each lead to different codes depending
// on the second argument, the signal's si_code. Both kinds of SIGSEGV give the same code.
TEST(CrashTexts, SignalsMapToTheirCodes) {
  EXPECT_EQ(FaultCode(SIGSEGV, SEGV_MAPERR), fault::kAccessViolation);
  EXPECT_EQ(FaultCode(SIGSEGV, SEGV_ACCERR), fault::kAccessViolation);
  EXPECT_EQ(FaultCode(SIGFPE, FPE_INTDIV), fault::kIntDivideByZero);
  EXPECT_EQ(FaultCode(SIGFPE, FPE_INTOVF), fault::kIntOverflow);
  EXPECT_EQ(FaultCode(SIGFPE, FPE_FLTDIV), fault::kFltDivideByZero);
  EXPECT_EQ(FaultCode(SIGFPE, FPE_FLTINV), fault::kFltInvalidOperation);
  EXPECT_EQ(FaultCode(SIGFPE, FPE_FLTOVF), fault::kFltOverflow);
  EXPECT_EQ(FaultCode(SIGFPE, FPE_FLTUND), fault::kFltUnderflow);
  EXPECT_EQ(FaultCode(SIGFPE, FPE_FLTRES), fault::kFltInexactResult);
  EXPECT_EQ(FaultCode(SIGILL, ILL_ILLOPC), fault::kIllegalInstruction);
  EXPECT_EQ(FaultCode(SIGILL, ILL_PRVOPC), fault::kPrivInstruction);
  EXPECT_EQ(FaultCode(SIGBUS, BUS_ADRALN), fault::kDatatypeMisalignment);
  EXPECT_EQ(FaultCode(SIGBUS, BUS_ADRERR), fault::kInPageError);
}

TEST(CrashTexts, MessageBoxes) {
  // The description brings its own line feed and the message adds one more, which makes the single
  // blank line before "Please report".
  EXPECT_EQ(FaultMessage("Integer divide by zero at 00401000\n", "help@example.org"),
            "The following error has occurred in Tessellan:\n\tInteger divide by zero at 00401000\n\nPlease report "
            "this problem to help@example.org with a description of the situation that resulted in this error, along "
            "with a copy of the 'tsln.error' file (from your documents folder) and a screenshot, if possible.  The "
            "program will now exit.");
  EXPECT_EQ(UnknownMessage("help@example.org"),
            "An unidentified error has occurred in Tessellan.\n\nPlease report this problem to help@example.org with a "
            "description of the situation that resulted in this error, along with a copy of the 'tsln.error' file "
            "(from your documents folder) and a screenshot, if possible.  The program will now exit.");
  // A long description cuts the whole message at 1023 characters, so the closing sentences are
  // lost before the limit is exceeded.
  EXPECT_EQ(FaultMessage(std::string(2000, 'x'), "a").size(), 1023u);
}

// Each crash runs in a child process with a home of its own, shaped like the
// program entry: translator first, then whatever reaches the entry ends
// with a report, the message and the exit code.
class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    home_ = testing_support::ScratchFolder(std::string("crash/") + info->name());
  }

  // This path is always below the test's own folder, even when Run is given another home for the
  // child.
  fs::path Report() const { return home_ / "Documents" / "tsln.error"; }
  fs::path Message() const { return home_ / "message.txt"; }

  // The exit status of the child, or -1 when it had to be killed.
  int Run(const std::function<void()>& body, const fs::path& home = {}) {
    const fs::path childHome = home.empty() ? home_ : home;
    const fs::path message = Message();
    // The fault must happen in another process: the handler, the changed environment and the exit
    // would otherwise hit the test runner itself.
    const pid_t pid = fork();
    if (pid == 0) {
      // Both variables are set before the handler is installed, so nothing it looks up leads to
      // the real home. XDG_CONFIG_HOME needs its own line because, when set, it takes precedence
      // over the default below HOME.
      setenv("HOME", childHome.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (childHome / "config").c_str(), 1);
      InstallCrashHandler();
      const clShowMessage show = [message](const std::string& text) { std::ofstream(message) << text; };
      SetCrashMessage("help@example.org", show);
      int code = 0;
      // The handler turns a fault into a thrown clException, which the first clause reports in
      // full. Whatever else is thrown falls to the second and gets the short report.
      try {
        body();
      } catch (const clException& e) {
        code = ReportFault(e, "help@example.org", show);
      } catch (...) {
        code = ReportUnknown("help@example.org", show);
      }
      // _exit skips the exit handlers, static destructors and buffered output copied from the test
      // runner, and keeps the child from returning into the rest of the tests.
      _exit(code);
    }
    int status = 0;
    // 3000 rounds of 10 ms give the child about 30 seconds. With WNOHANG, waitpid returns 0 while
    // the child is still running, so a hanging crash cannot hang the tests.
    for (int waited = 0; waited < 3000; ++waited) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      usleep(10000);
    }
    kill(pid, SIGKILL);
    // The killed child still has to be collected, or it would stay behind as a zombie.
    waitpid(pid, &status, 0);
    return -1;
  }

  // A -1 from Run does not count as a normal exit, so a killed child fails at the first check.
  static void ExpectExit(int status, int code) {
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    // Only the low eight bits of an exit code reach the parent: 0x1234 would arrive as 0x34. The
    // expected code is cut the same way.
    EXPECT_EQ(WEXITSTATUS(status), code & 0xFF);
  }

  fs::path home_;
};

TEST_F(CrashTest, ReadingAddressZeroWritesAFullReport) {
  ExpectExit(Run([] { ReadFrom(nullptr); }), kExitFault);
  const std::string report = ReadFile(Report());
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(report.rfind("TSLN 2.80 error - ", 0), 0u) << report;
  EXPECT_NE(report.find(" error - "), std::string::npos);
  // The C library's time form ends in its own line feed: a blank line follows.
  EXPECT_EQ(report.find("\n\nException code: C0000005\n"), report.find('\n')) << report;
  // The two parameters are those of an access violation: 0 for reading, then the address, which is
  // zero as well.
  EXPECT_NE(report.find("Exception parameters: 2\n    00000000\n    00000000\n"), std::string::npos) << report;
  for (const char* part : {"Context flags: ", "Registers:\n  RAX=", " RIP=", " EFLGS=", "Floating point:\n  ControlWord: ",
                           "Debugging:\n", "Stack dump:\n  0000"}) {
    EXPECT_NE(report.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(report.substr(report.size() - 6), "-----\n");

  const std::string message = ReadFile(Message());
  EXPECT_EQ(message.rfind("The following error has occurred in Tessellan:\n\tAccess violation at ", 0), 0u) << message;
  EXPECT_NE(message.find(": reading from address 00000000\n\nPlease report this problem to help@example.org"),
            std::string::npos)
      << message;
}

TEST_F(CrashTest, FaultKindsReachTheEntry) {
  struct Case {
    std::function<void()> crash;
    const char* code;
    const char* text;
  };
  // Recurse is the hard case: with the normal stack used up, its signal can be handled only on an
  // alternate stack. ReadWithCleanup faults while a local string is alive, so the exception has to
  // pass through a frame with a destructor to run.
  const Case cases[] = {
      {[] { Divide(7, 0); }, "C0000094", "Integer divide by zero at "},
      {[] { WriteTo(reinterpret_cast<volatile int*>(0x10)); }, "C0000005", ": writing to address 00000010\n"},
      {[] { ReadWithCleanup(reinterpret_cast<volatile int*>(0x18)); }, "C0000005", ": reading from address 00000018\n"},
      {[] { Recurse(0); }, "C00000FD", "Stack overflow at "},
  };
  for (const Case& c : cases) {
    // Reports accumulate, and two of the cases share the code C0000005. Without the removal the
    // third could pass on the text left by the second.
    fs::remove(Report());
    fs::remove(Message());
    ExpectExit(Run(c.crash), kExitFault);
    EXPECT_NE(ReadFile(Report()).find(std::string("Exception code: ") + c.code), std::string::npos) << c.code;
    EXPECT_NE(ReadFile(Message()).find(c.text), std::string::npos) << ReadFile(Message());
  }
}

TEST_F(CrashTest, AContextTextAtTheEntryGivesAShortReport) {
  ExpectExit(Run([] { RaiseContext("clGame::Initialize"); }), kExitUnknown);
  const std::string report = ReadFile(Report());
  EXPECT_EQ(report.rfind("TSLN 2.80 error - ", 0), 0u);
  const std::string ending = "\nUnidentified exception.\n-----\n";
  // The subtraction below is unsigned. A shorter report would make it wrap around and substr
  // throw, so the test stops here first.
  ASSERT_GT(report.size(), ending.size());
  EXPECT_EQ(report.substr(report.size() - ending.size()), ending);
  EXPECT_EQ(ReadFile(Message()).rfind("An unidentified error has occurred in Tessellan.\n\n", 0), 0u);
}

// Both children get the same home, so the second must append to the file the first one left, and
// the order of the codes shows that it did.
TEST_F(CrashTest, TwoCrashesLeaveTwoReports) {
  ExpectExit(Run([] { ReadFrom(nullptr); }), kExitFault);
  ExpectExit(Run([] { Divide(1, 0); }), kExitFault);
  const std::string report = ReadFile(Report());
  EXPECT_EQ(Count(report, "TSLN 2.80 error - "), 2);
  EXPECT_EQ(Count(report, "-----\n"), 2);
  EXPECT_LT(report.find("C0000005"), report.find("C0000094"));
}

TEST_F(CrashTest, AFaultWhileReportingEndsTheProgramAtOnce) {
  const fs::path home = home_;
  ExpectExit(Run([] {
               try {
                 ReadFrom(nullptr);
               } catch (const clException& e) {
                 // The message callback faults after the report has been written. The second fault
                 // must end the process with the same code and without starting another report,
                 // hence the single separator below.
                 ReportFault(e, "help@example.org", [](const std::string&) { ReadFrom(nullptr); });
               }
             }),
             kExitFault);
  EXPECT_EQ(Count(ReadFile(Report()), "-----\n"), 1);
}

// Throwing out of a signal handler must leave the process able to take another fault. The first is
// swallowed by the program and leaves no report; only the division that reaches the entry does.
TEST_F(CrashTest, ACaughtFaultLetsTheProgramGoOnAndTheNextOneIsReported) {
  ExpectExit(Run([] {
               try {
                 ReadFrom(nullptr);
               } catch (const clException&) {
               }
               Divide(3, 0);
             }),
             kExitFault);
  const std::string report = ReadFile(Report());
  EXPECT_EQ(Count(report, "-----\n"), 1);
  EXPECT_NE(report.find("C0000094"), std::string::npos);
}

TEST_F(CrashTest, ABrokenFrameChainEndsTheStackDump) {
  // One very low, one very high and one odd frame address. The stack dump must reject each before
  // reading through it, since a read would fault again in the middle of the report; the dump is
  // then empty.
  for (uint64_t frame : {uint64_t{0x10}, uint64_t{0x7FFFFFFFF000}, uint64_t{0x1001}}) {
    fs::remove(Report());
    ExpectExit(Run([frame] { ReadWithBrokenFrameChain(frame); }), kExitFault);
    const std::string report = ReadFile(Report());
    EXPECT_NE(report.find("Stack dump:\n-----\n"), std::string::npos) << report;
  }
}

TEST_F(CrashTest, AReportThatCannotBeWrittenStillEndsWithTheCode) {
  // A plain file stands where the home folder should be, so no Documents folder can be made below
  // it. Failing to write the report must not change the exit code.
  const fs::path blocked = home_ / "blocked";
  std::ofstream(blocked) << "a file where the home folder should be";
  ExpectExit(Run([] { ReadFrom(nullptr); }, blocked), kExitFault);
  EXPECT_FALSE(fs::exists(Report()));
}

}  // namespace
