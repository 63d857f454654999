/*
 * Turns hardware signals into C++ exceptions and writes a report for whatever ends the program.
 * OnFault captures the fault into g_last, arms an alarm and throws a copy; building that copy
 * disarms the alarm and sets g_state back to running. The program entry, or OnTerminate, then
 * passes what it caught to ReportFault or ReportUnknown, which append the report before showing
 * the message. g_state decides what a second fault does at each stage. InstallCrashHandler has to
 * run before a fault can be translated, and SetCrashMessage supplies the address and box that
 * OnTerminate uses.
 */
#include "shell/crash.h"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cinttypes>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <QStandardPaths>

namespace {

constexpr const char* kVersion = "2.80";
constexpr const char* kReportName = "tsln.error";
// Counts the terminating zero: with the separator and the ten characters of the report name, the
// longest folder that fits has 248 characters.
constexpr std::size_t kPathCapacity = 260;
constexpr unsigned kWatchdogSeconds = 5;

// Where the program stands with faults. A fault while a throw is still being
// set up, or while the program entry is reporting, must end the program
// instead of starting all over again.
enum State : int { kRunning, kThrowing, kReporting };

// The program-wide area: the last fault, kept for the report writer.
clException g_last;
// Written and read by signal handlers, hence volatile sig_atomic_t for both.
volatile sig_atomic_t g_state = kRunning;
volatile sig_atomic_t g_exitCode = kExitFault;
// Fixed arrays filled in at start-up, so opening the report after a fault builds no strings.
char g_reportPath[kPathCapacity] = "tsln.error";
char g_reportFolder[kPathCapacity] = "";
int g_probe[2] = {-1, -1};
alignas(16) char g_signalStack[64 * 1024];

// Used by OnTerminate alone, which has no caller to hand them over.
std::string g_supportAddress;
clShowMessage g_show;

// ------------------------------------------------------------- translation

// Copies `size` bytes from `address` when that memory can be read. The bytes
// travel through a pipe, so unreadable memory gives an error, not a fault.
bool ReadMemory(uint64_t address, void* out, std::size_t size) {
  // Without a pipe nothing can be probed, so each read fails and the frame walk stays empty.
  if (g_probe[0] < 0 || address == 0) return false;
  // The kernel reads the source address, so a bad one makes the call fail instead of raising
  // another SIGSEGV inside the handler.
  const long written = syscall(SYS_write, g_probe[1], reinterpret_cast<const void*>(address), size);
  if (written != static_cast<long>(size)) return false;
  return syscall(SYS_read, g_probe[0], out, size) == static_cast<long>(size);
}

// The frame chain: each frame holds the next frame pointer and then the
// return address. Frames lie ever higher on the stack; anything else ends
// the walk.
void WalkFrames(uint64_t frame, clException& e) {
  // Only the count is reset; entries beyond it may still hold an earlier fault's frames.
  e.frameCount = 0;
  for (int step = 0; frame != 0 && step < clException::kMaxFrames; ++step) {
    uint64_t pair[2];
    // A frame pointer that is no multiple of 8 is not a frame: code may use rbp as an ordinary
    // register.
    if (frame % sizeof(uint64_t) != 0 || !ReadMemory(frame, pair, sizeof pair)) break;
    // Recorded before the order check below, so the outermost frame, whose next pointer is 0, is
    // still listed. A zero return address is skipped but the walk goes on.
    if (pair[1] != 0) e.frames[e.frameCount++] = clStackFrame{pair[1], pair[0]};
    // Demanding a strictly higher frame also keeps a chain that points back at itself from
    // looping.
    if (pair[0] <= frame) break;
    frame = pair[0];
  }
}

void CaptureRegisters(const void* contextPointer, clRegisterContext& c) {
  // Elsewhere than on x86-64 Linux the context stays all zero: Capture then takes the address from
  // si_addr, skips the stack test and walks no frames.
  c = clRegisterContext{};
#if defined(__x86_64__) && defined(__linux__)
  const auto* uc = static_cast<const ucontext_t*>(contextPointer);
  const greg_t* g = uc->uc_mcontext.gregs;
  const auto r = [g](int i) { return static_cast<uint64_t>(g[i]); };
  c.flags = clRegisterContext::kInteger | clRegisterContext::kSegments;
  c.rax = r(REG_RAX), c.rbx = r(REG_RBX), c.rcx = r(REG_RCX), c.rdx = r(REG_RDX);
  c.rsi = r(REG_RSI), c.rdi = r(REG_RDI), c.rbp = r(REG_RBP), c.rsp = r(REG_RSP);
  c.r8 = r(REG_R8), c.r9 = r(REG_R9), c.r10 = r(REG_R10), c.r11 = r(REG_R11);
  c.r12 = r(REG_R12), c.r13 = r(REG_R13), c.r14 = r(REG_R14), c.r15 = r(REG_R15);
  c.rip = r(REG_RIP), c.eflags = r(REG_EFL);
  // Four 16-bit selectors packed into one value: 0x002B000000000033 gives cs 0x33, gs 0, fs 0 and
  // ss 0x2B.
  const uint64_t segments = r(REG_CSGSFS);
  c.cs = static_cast<uint16_t>(segments);
  c.gs = static_cast<uint16_t>(segments >> 16);
  c.fs = static_cast<uint16_t>(segments >> 32);
  constexpr unsigned long kSavedSs = 0x2;  // the kernel put ss beside them
  if (uc->uc_flags & kSavedSs) c.ss = static_cast<uint16_t>(segments >> 48);
  c.error = r(REG_ERR), c.trap = r(REG_TRAPNO), c.faultAddress = r(REG_CR2);
  // The floating point area may be absent; its flag is set only when the values were copied.
  if (const auto* fp = uc->uc_mcontext.fpregs) {
    c.flags |= clRegisterContext::kFloatingPoint;
    c.controlWord = fp->cwd, c.statusWord = fp->swd, c.tagWord = fp->ftw, c.opcode = fp->fop;
    c.errorOffset = fp->rip, c.dataOffset = fp->rdp, c.mxcsr = fp->mxcsr;
  }
#else
  (void)contextPointer;
#endif
}

// 0 read, 1 write, 8 execute, as the page fault's error code tells.
uint64_t AccessKind(const clRegisterContext& c) {
  // Bit 0x10 marks an instruction fetch and is tested first. Error 0x14 gives 8, 0x6 gives 1 and
  // 0x4 gives 0.
  if (c.error & 0x10) return 8;
  return (c.error & 0x2) ? 1 : 0;
}

void Capture(int signal, const siginfo_t* info, const void* contextPointer, clException& e) {
  clRegisterContext& c = e.context;
  CaptureRegisters(contextPointer, c);
  e.record = clExceptionRecord{};
  e.record.code = e.code = FaultCode(signal, info->si_code);
  // For a memory fault si_addr is the data address, not the instruction, so it serves only when no
  // instruction pointer was captured.
  e.record.address = c.rip != 0 ? c.rip : reinterpret_cast<uint64_t>(info->si_addr);
  const auto accessed = reinterpret_cast<uint64_t>(info->si_addr);
  // A fault just below the stack pointer is the stack running out.
  if (e.code == fault::kAccessViolation && c.rsp != 0 && accessed + 65536 >= c.rsp && accessed <= c.rsp + 4096) {
    // The window runs from 64 KiB below the stack pointer to 4 KiB above it: with rsp at 0x20000,
    // addresses 0x10000 to 0x21000 count as overflow.
    e.record.code = e.code = fault::kStackOverflow;
  }
  if (e.code == fault::kAccessViolation || e.code == fault::kStackOverflow || e.code == fault::kInPageError) {
    // Describe reads these two slots by position: the access kind, then the address.
    e.record.parameterCount = 2;
    e.record.parameters[0] = AccessKind(c);
    e.record.parameters[1] = accessed;
  }
  WalkFrames(c.rbp, e);
}

void OnFault(int signal, siginfo_t* info, void* contextPointer) {
  if (g_state != kRunning) {
    // A fault in the middle of handling one: report what we have and go.
    if (g_state == kThrowing) WriteReport(true);
    // During reporting g_exitCode already holds the code of the report under way, so the program
    // ends with that one and no second report.
    _exit(g_exitCode);
  }
  // Set before Capture, so a fault while reading registers or frames takes the branch above
  // instead of starting over.
  g_state = kThrowing;
  Capture(signal, info, contextPointer, g_last);
  // Should the throw itself never get going (a fault inside the allocator
  // can leave its lock taken), the watchdog ends the program.
  alarm(kWatchdogSeconds);
  throw clException(g_last, clException::FromFault{});
}

void OnWatchdog(int) {
  // The alarm can arrive just after the throw got going; then there is nothing left to end.
  if (g_state != kThrowing) return;
  // A fault while this report is written now exits at once instead of writing another.
  g_state = kReporting;
  WriteReport(true);
  _exit(kExitFault);
}

// An exception that cannot reach the entry still gets its report.
void OnTerminate() {
  // An exception escaping from the reporting itself ends here, or the report would start again.
  if (g_state == kReporting) _exit(g_exitCode);
  if (std::exception_ptr current = std::current_exception()) {
    try {
      // Rethrowing is how the type of the current exception is found; anything but a clException
      // falls through to the unidentified report, as does a terminate with no exception at all.
      std::rethrow_exception(current);
    } catch (const clException& e) {
      _exit(ReportFault(e, g_supportAddress, g_show));
    } catch (...) {
    }
  }
  _exit(ReportUnknown(g_supportAddress, g_show));
}

void SetReportPath() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const std::string folder = documents.toStdString();
  // A folder that is unknown or too long leaves the default name, which lies in the current
  // folder.
  if (folder.empty() || folder.size() + 1 + std::strlen(kReportName) >= kPathCapacity) return;
  std::snprintf(g_reportFolder, sizeof g_reportFolder, "%s", folder.c_str());
  std::snprintf(g_reportPath, sizeof g_reportPath, "%s/%s", folder.c_str(), kReportName);
}

// ------------------------------------------------------------------ report

// Formats into a fixed buffer and writes straight to the file: the report is
// written after a fault, when the allocator may not be usable.
class ReportWriter {
 public:
  explicit ReportWriter(int fd) : fd_(fd) {}
  void operator()(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char line[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n <= 0) return;
    // vsnprintf returns the length the text needed, not what it stored: a line of 600 characters
    // is cut to the 511 in the buffer.
    std::size_t left = std::min(static_cast<std::size_t>(n), sizeof line - 1);
    const char* p = line;
    while (left > 0) {
      const ssize_t w = write(fd_, p, left);
      // An interrupted write is tried again and a short one goes on from where it stopped; another
      // error drops the rest of the line.
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return;
      p += w;
      left -= static_cast<std::size_t>(w);
    }
  }

 private:
  int fd_;
};

int OpenReport() {
  // O_APPEND keeps earlier reports; new ones go to the end.
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
  int fd = open(g_reportPath, flags, 0644);
  // A Documents folder that does not exist yet is made for the report.
  if (fd < 0 && errno == ENOENT && g_reportFolder[0] != '\0' && mkdir(g_reportFolder, 0755) == 0) {
    fd = open(g_reportPath, flags, 0644);
  }
  return fd;
}

void WriteFault(ReportWriter& out, const clException& e) {
  const clExceptionRecord& r = e.record;
  out("Exception code: %08" PRIX32 "\n", r.code);
  out("Exception flags: %08" PRIX32 "\n", r.flags);
  out("Exception address: %p\n", reinterpret_cast<void*>(r.address));
  out("Exception parameters: %" PRIu32 "\n", r.parameterCount);
  // 15 is the size of the parameter array, so a wrong count cannot read past it.
  for (uint32_t i = 0; i < r.parameterCount && i < 15; ++i) out("    %08" PRIX64 "\n", r.parameters[i]);

  const clRegisterContext& c = e.context;
  out("Context flags: %08" PRIX32 "\n", c.flags);
  out("Registers:\n");
  out("  RAX=%016" PRIX64 " CS=%04X RIP=%016" PRIX64 " EFLGS=%08" PRIX64 "\n", c.rax, c.cs, c.rip, c.eflags);
  out("  RBX=%016" PRIX64 " SS=%04X RSP=%016" PRIX64 " RBP=%016" PRIX64 "\n", c.rbx, c.ss, c.rsp, c.rbp);
  out("  RCX=%016" PRIX64 " FS=%04X RSI=%016" PRIX64 "\n", c.rcx, c.fs, c.rsi);
  out("  RDX=%016" PRIX64 " GS=%04X RDI=%016" PRIX64 "\n", c.rdx, c.gs, c.rdi);
  out("  R8=%016" PRIX64 " R9=%016" PRIX64 " R10=%016" PRIX64 " R11=%016" PRIX64 "\n", c.r8, c.r9, c.r10, c.r11);
  out("  R12=%016" PRIX64 " R13=%016" PRIX64 " R14=%016" PRIX64 " R15=%016" PRIX64 "\n", c.r12, c.r13, c.r14,
      c.r15);
  out("Floating point:\n");
  out("  ControlWord: %08" PRIX32 "\n", c.controlWord);
  out("  StatusWord: %08" PRIX32 "\n", c.statusWord);
  out("  TagWord: %08" PRIX32 "\n", c.tagWord);
  out("  ErrorOffset: %016" PRIX64 "\n", c.errorOffset);
  out("  Opcode: %08" PRIX32 "\n", c.opcode);
  out("  DataOffset: %016" PRIX64 "\n", c.dataOffset);
  out("  MXCSR: %08" PRIX32 "\n", c.mxcsr);
  out("Debugging:\n");
  out("  Trap-Error: %08" PRIX64 " %08" PRIX64 "\n", c.trap, c.error);
  out("  FaultAddress: %016" PRIX64 "\n", c.faultAddress);
  if (c.rbp != 0) {
    out("Stack dump:\n");
    for (int i = 0; i < e.frameCount && i < clException::kMaxFrames; ++i) {
      out("  %016" PRIX64 " (%016" PRIX64 ")\n", e.frames[i].returnAddress, e.frames[i].nextFrame);
    }
  }
}

// Begins with a space because it follows the support address directly.
const char* const kClosing =
    " with a description of the situation that resulted in this error, along with a copy of the 'tsln.error' "
    "file (from your documents folder) and a screenshot, if possible.  The program will now exit.";

std::string Limit(std::string text) {
  // The boxes take at most 1023 characters.
  if (text.size() > 1023) text.resize(1023);
  return text;
}

}  // namespace

// The delegated copy finishes before the body runs, so a fault while copying still finds kThrowing
// and ends the program. Afterwards faults are translated again, even during unwinding.
clException::clException(const clException& fault, FromFault) : clException(fault) {
  // The exception object exists: the throw is under way.
  alarm(0);
  if (g_state == kThrowing) g_state = kRunning;
}

// Works from the signal numbers alone; Capture, which has the registers, may turn an access
// violation into a stack overflow. An unknown signal gives 0.
uint32_t FaultCode(int signal, int signalCode) {
  switch (signal) {
    case SIGSEGV:
      return fault::kAccessViolation;
    case SIGBUS:
      return signalCode == BUS_ADRALN ? fault::kDatatypeMisalignment : fault::kInPageError;
    case SIGILL:
      return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? fault::kPrivInstruction
                                                                   : fault::kIllegalInstruction;
    case SIGFPE:
      switch (signalCode) {
        case FPE_INTDIV: return fault::kIntDivideByZero;
        case FPE_INTOVF: return fault::kIntOverflow;
        case FPE_FLTDIV: return fault::kFltDivideByZero;
        case FPE_FLTOVF: return fault::kFltOverflow;
        case FPE_FLTUND: return fault::kFltUnderflow;
        case FPE_FLTRES: return fault::kFltInexactResult;
        case FPE_FLTSUB: return fault::kArrayBoundsExceeded;
        default: return fault::kFltInvalidOperation;
      }
    default:
      return 0;
  }
}

void InstallCrashHandler() {
  tzset();  // the report's time must not need the allocator later
  // A second call keeps the pipe it has. Non-blocking ends make a full or empty pipe an error
  // rather than a hang inside the handler.
  if (g_probe[0] < 0 && pipe2(g_probe, O_CLOEXEC | O_NONBLOCK) != 0) g_probe[0] = g_probe[1] = -1;

  // A stack of its own lets the handler run when the stack has run out.
  stack_t current{};
  // An alternate stack that is already set for this thread is left in place.
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t own{};
    own.ss_sp = g_signalStack;
    own.ss_size = sizeof g_signalStack;
    sigaltstack(&own, nullptr);
  }
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  // OnFault leaves by throwing, not by returning, so without SA_NODEFER the signal could stay
  // blocked and the next fault would kill the program unreported.
  action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGFPE, SIGILL, SIGBUS}) sigaction(signal, &action, nullptr);

  struct sigaction watchdog {};
  watchdog.sa_handler = OnWatchdog;
  watchdog.sa_flags = SA_RESTART;
  sigemptyset(&watchdog.sa_mask);
  sigaction(SIGALRM, &watchdog, nullptr);

  std::set_terminate(OnTerminate);
  // Done now because the lookup uses Qt and strings, which may not work after a fault.
  SetReportPath();
}

const char* ReportPath() { return g_reportPath; }

void Describe(const clException& e, char* buffer, std::size_t capacity) {
  if (capacity == 0) return;
  const uint64_t at = e.record.address;
  char text[512];
  switch (e.code) {
    case fault::kFltDenormalOperand:
    case fault::kFltDivideByZero:
    case fault::kFltInexactResult:
    case fault::kFltInvalidOperation:
    case fault::kFltOverflow:
    case fault::kFltStackCheck:
    case fault::kFltUnderflow:
      // Describing a floating point fault has a side effect: the sticky exception flags are
      // cleared. Other codes leave them alone.
      std::feclearexcept(FE_ALL_EXCEPT);
      break;
    default:
      break;
  }
  // Stays null for an access violation, which needs its parameters, and for unknown codes, which
  // are printed as numbers.
  const char* plain = nullptr;
  switch (e.code) {
    case fault::kDatatypeMisalignment: plain = "Datatype misalignment"; break;
    case fault::kBreakpoint: plain = "Breakpoint"; break;
    case fault::kSingleStep: plain = "Single step"; break;
    case fault::kInPageError: plain = "In page error"; break;
    case fault::kIllegalInstruction: plain = "Illegal instruction"; break;
    case fault::kNoncontinuableException: plain = "Noncontinuable exception"; break;
    case fault::kInvalidDisposition: plain = "Invalid disposition"; break;
    case fault::kArrayBoundsExceeded: plain = "Array bounds exceeded"; break;
    case fault::kFltDenormalOperand: plain = "Floating point denormal operand"; break;
    case fault::kFltDivideByZero: plain = "Floating point divide by zero"; break;
    case fault::kFltInexactResult: plain = "Floating point inexact result"; break;
    case fault::kFltInvalidOperation: plain = "Floating point invalid operation"; break;
    case fault::kFltOverflow: plain = "Floating point overflow"; break;
    case fault::kFltStackCheck: plain = "Floating point stack check"; break;
    case fault::kFltUnderflow: plain = "Floating point underflow"; break;
    case fault::kIntDivideByZero: plain = "Integer divide by zero"; break;
    case fault::kIntOverflow: plain = "Integer overflow"; break;
    case fault::kPrivInstruction: plain = "Privileged instruction"; break;
    case fault::kStackOverflow: plain = "Stack overflow"; break;
    default: break;
  }
  if (plain) {
    // Eight digits are the least, not the most: 0x401000 prints as 00401000, while a longer
    // address prints in full.
    std::snprintf(text, sizeof text, "%s at %08" PRIX64, plain, at);
  } else if (e.code == fault::kAccessViolation) {
    const uint64_t kind = e.record.parameters[0];
    const uint64_t address = e.record.parameters[1];
    char access[128];
    if (kind == 0) {
      std::snprintf(access, sizeof access, "reading from address %08" PRIX64, address);
    } else if (kind == 1) {
      std::snprintf(access, sizeof access, "writing to address %08" PRIX64, address);
    } else {
      // An instruction fetch, kind 8, comes out as "accessing (8) address" and the address.
      std::snprintf(access, sizeof access, "accessing (%d) address %08" PRIX64, static_cast<int>(kind), address);
    }
    std::snprintf(text, sizeof text, "Access violation at %08" PRIX64 ": %s", at, access);
  } else {
    std::snprintf(text, sizeof text, "Exception code %08" PRIX32 " at %08" PRIX64, e.code, at);
  }
  // When the buffer is too small the line feed is the first thing lost.
  std::snprintf(buffer, capacity, "%s\n", text);
}

std::string Describe(const clException& e) {
  char buffer[512];
  Describe(e, buffer, sizeof buffer);
  return buffer;
}

// The full form prints g_last, so that has to hold the right fault before the call.
void WriteReport(bool full) {
  const int fd = OpenReport();
  if (fd < 0) return;
  ReportWriter out(fd);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char when[64];
  if (localtime_r(&now, &local) && asctime_r(&local, when)) {
    // asctime_r ends its text with a line feed, so an empty line follows the heading.
    out("TSLN %s error - %s\n", kVersion, when);
  } else {
    out("TSLN %s error - %s\n", kVersion, "time");
  }
  if (full) {
    WriteFault(out, g_last);
  } else {
    out("Unidentified exception.\n");
  }
  out("-----\n");
  close(fd);
}

std::string FaultMessage(const std::string& description, const std::string& supportAddress) {
  // The description brings its own line feed, which with the one here makes an empty line before
  // the request.
  return Limit("The following error has occurred in Tessellan:\n\t" + description + "\nPlease report this problem to " +
               supportAddress + kClosing);
}

std::string UnknownMessage(const std::string& supportAddress) {
  return Limit("An unidentified error has occurred in Tessellan.\n\nPlease report this problem to " + supportAddress +
               kClosing);
}

int ReportFault(const clException& e, const std::string& supportAddress, const clShowMessage& show) {
  g_exitCode = kExitFault;
  // State and exit code are set before any other work, so a fault while describing, writing or
  // showing the box exits with this code.
  g_state = kReporting;
  alarm(0);
  // The exception caught need not be the latest fault, so it is copied to where WriteReport looks.
  if (&e != &g_last) g_last = e;
  char description[512] = "[unknown]";
  Describe(e, description, sizeof description);
  // Written before the box is shown, so the report survives a failure there.
  WriteReport(true);
  if (show) show(FaultMessage(description, supportAddress));
  return kExitFault;
}

int ReportUnknown(const std::string& supportAddress, const clShowMessage& show) {
  g_exitCode = kExitUnknown;
  g_state = kReporting;
  alarm(0);
  // The short form, since g_last may hold an earlier fault that was caught and has nothing to do
  // with this one.
  WriteReport(false);
  if (show) show(UnknownMessage(supportAddress));
  return kExitUnknown;
}

void SetCrashMessage(const std::string& supportAddress, const clShowMessage& show) {
  // Until this is called OnTerminate still writes its report but shows no box.
  g_supportAddress = supportAddress;
  g_show = show;
}
