#pragma once
// Hardware faults (SIGSEGV, SIGFPE, SIGILL, SIGBUS) become clException as
// they happen, so they unwind like any other exception; whatever reaches the
// program entry ends the program with a message and a report appended to
// "tsln.error" in the Documents folder.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Fault codes: the same numbers on every platform, so reports compare.
namespace fault {
constexpr uint32_t kDatatypeMisalignment = 0x80000002;
constexpr uint32_t kBreakpoint = 0x80000003;
constexpr uint32_t kSingleStep = 0x80000004;
constexpr uint32_t kAccessViolation = 0xC0000005;
constexpr uint32_t kInPageError = 0xC0000006;
constexpr uint32_t kIllegalInstruction = 0xC000001D;
constexpr uint32_t kNoncontinuableException = 0xC0000025;
constexpr uint32_t kInvalidDisposition = 0xC0000026;
constexpr uint32_t kArrayBoundsExceeded = 0xC000008C;
constexpr uint32_t kFltDenormalOperand = 0xC000008D;
constexpr uint32_t kFltDivideByZero = 0xC000008E;
constexpr uint32_t kFltInexactResult = 0xC000008F;
constexpr uint32_t kFltInvalidOperation = 0xC0000090;
constexpr uint32_t kFltOverflow = 0xC0000091;
constexpr uint32_t kFltStackCheck = 0xC0000092;
constexpr uint32_t kFltUnderflow = 0xC0000093;
constexpr uint32_t kIntDivideByZero = 0xC0000094;
constexpr uint32_t kIntOverflow = 0xC0000095;
constexpr uint32_t kPrivInstruction = 0xC0000096;
constexpr uint32_t kStackOverflow = 0xC00000FD;
}  // namespace fault

// What happened: the code, flags, the address of the faulting instruction and
// up to 15 parameters (for an access violation: 0 read, 1 write, 8 execute,
// then the address that was accessed).
struct clExceptionRecord {
  uint32_t code = 0;
  uint32_t flags = 0;
  uint64_t nestedRecord = 0;
  uint64_t address = 0;
  uint32_t parameterCount = 0;
  uint64_t parameters[15] = {};
};

// The registers of the faulting thread, for the processor the program runs
// on (x86-64; elsewhere only the instruction, stack and frame pointers).
struct clRegisterContext {
  enum : uint32_t { kInteger = 1, kSegments = 2, kFloatingPoint = 4 };
  uint32_t flags = 0;
  uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rbp = 0, rsp = 0;
  uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
  uint64_t rip = 0, eflags = 0;
  uint16_t cs = 0, ss = 0, fs = 0, gs = 0;
  uint64_t error = 0, trap = 0, faultAddress = 0;
  // The floating point save area.
  uint32_t controlWord = 0, statusWord = 0, tagWord = 0, opcode = 0, mxcsr = 0;
  uint64_t errorOffset = 0, dataOffset = 0;
};

// One step of the frame chain: a return address and the frame it leads to.
struct clStackFrame {
  uint64_t returnAddress = 0;
  uint64_t nextFrame = 0;
};

// Thrown by value, caught by reference. The frame chain is walked when the
// fault happens, while the stack is still whole.
class clException {
 public:
  static constexpr int kMaxFrames = 256;
  // Marks the copy the translator throws: once it exists, the throw is under
  // way and needs no watchdog any more.
  struct FromFault {};

  clException() = default;
  clException(const clException& fault, FromFault);

  uint32_t code = 0;
  clExceptionRecord record;
  clRegisterContext context;
  int frameCount = 0;
  clStackFrame frames[kMaxFrames];
};

// Sets the translator and the report path ("tsln.error" in the Documents
// folder, or in the current folder when that is not known). Called first.
void InstallCrashHandler();
const char* ReportPath();

// The one-line description of a fault, followed by a line feed, cut to the
// buffer of `capacity` bytes.
void Describe(const clException& e, char* buffer, std::size_t capacity);
std::string Describe(const clException& e);

// Appends one report to the report file: full for the last fault, short for
// anything else. Writes nothing when the file cannot be opened.
void WriteReport(bool full);

// The message boxes of the program entry (caption "Exception").
constexpr const char* kExceptionCaption = "Exception";
std::string FaultMessage(const std::string& description, const std::string& supportAddress);
std::string UnknownMessage(const std::string& supportAddress);

constexpr int kExitFault = -3;
constexpr int kExitUnknown = -2;

// What the program entry does with what reached it: write the report, then
// show the message through `show` (may be empty); returns the exit code. A
// fault from here on ends the program at once with the same code.
using clShowMessage = std::function<void(const std::string& text)>;
int ReportFault(const clException& e, const std::string& supportAddress, const clShowMessage& show);
int ReportUnknown(const std::string& supportAddress, const clShowMessage& show);

// Used when an exception cannot reach the entry (it ends in std::terminate):
// the same report and message, then the program ends.
void SetCrashMessage(const std::string& supportAddress, const clShowMessage& show);

// The code for a signal and its si_code.
uint32_t FaultCode(int signal, int signalCode);
