/*
 * Writes a minimal crash report from a signal handler or the terminate handler.
 * StartFatalSignalReports does the preparation: it copies the file name, opens a probe pipe,
 * records the executable ranges and the end of the stack, then installs the handlers.
 * OnFatalSignal takes the instruction and frame pointers from the interrupted context, and
 * WriteReport prints what WalkFramePointers collects from them. They share the globals below, so a
 * report needs a successful start first; stopping puts the previous handlers back and leaves the
 * rest in place.
 */
#include "FatalSignals.h"

#include <QFile>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr int kMaxFrames = 100;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

struct TRange {
    uintptr_t Start;
    uintptr_t End;
};

// Everything the handler reads is set up before: it may not allocate, lock or read files.
char gLogFile[4096];
std::array<TRange, 512> gCode;
int gCodeCount = 0;
uintptr_t gProgramBias = 0;
TRange gProgramCode[16];
int gProgramCodeCount = 0;
uintptr_t gMainStackEnd = 0;
// Read end, then write end. While they are -1, Readable refuses every address and a walk yields no
// frames.
int gProbe[2] = {-1, -1};
bool gStarted = false;
struct sigaction gPrevious[std::size(kSignals)];
std::terminate_handler gPreviousTerminate = nullptr;
alignas(16) char gAltStack[64 * 1024];

// The dynamic linker lists the program itself first.
int CollectCode(dl_phdr_info* Info, size_t, void* Data) {
    bool& first = *static_cast<bool*>(Data);
    for (int i = 0; i < Info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = Info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || !(header.p_flags & PF_X))
            continue;
        const TRange range{Info->dlpi_addr + header.p_vaddr, Info->dlpi_addr + header.p_vaddr + header.p_memsz};
        // A range that no longer fits is dropped; a return address inside it then ends the walk.
        if (gCodeCount < static_cast<int>(gCode.size()))
            gCode[gCodeCount++] = range;
        if (first && gProgramCodeCount < static_cast<int>(std::size(gProgramCode)))
            gProgramCode[gProgramCodeCount++] = range;
    }
    if (first)
        gProgramBias = Info->dlpi_addr;
    first = false;
    return 0;
}

bool Executable(uintptr_t Address) {
    for (int i = 0; i < gCodeCount; ++i)
        if (Address >= gCode[i].Start && Address < gCode[i].End)
            return true;
    return false;
}

// Reading through a pipe fails with EFAULT instead of faulting again.
bool Readable(uintptr_t Address, size_t Size) {
    if (gProbe[1] < 0)
        return false;
    const bool ok = write(gProbe[1], reinterpret_cast<const void*>(Address), Size) == static_cast<ssize_t>(Size);
    char sink[16];
    // Emptied after each probe so that the pipe cannot fill up; the read end is non-blocking, so
    // the loop ends once nothing is left.
    while (read(gProbe[0], sink, sizeof sink) > 0) {
    }
    return ok;
}

void Put(int Fd, const char* Text) {
    for (size_t left = strlen(Text); left > 0;) {
        const ssize_t n = write(Fd, Text, left);
        if (n <= 0 && errno != EINTR)
            return;
        if (n > 0) {
            Text += n;
            left -= static_cast<size_t>(n);
        }
    }
}

void PutHex(int Fd, uintptr_t Value, int Digits) {
    char text[20];
    // Fills from the right, lowest digit first: 0x1A2B with 8 digits gives 00001A2B.
    for (int i = Digits - 1; i >= 0; --i, Value >>= 4)
        text[i] = "0123456789ABCDEF"[Value & 0xF];
    text[Digits] = '\0';
    Put(Fd, text);
}

void PutNumber(int Fd, long Value) {
    char text[24];
    int i = 23;
    text[i] = '\0';
    const bool negative = Value < 0;
    unsigned long rest = negative ? static_cast<unsigned long>(-Value) : static_cast<unsigned long>(Value);
    do {
        text[--i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest);
    if (negative)
        text[--i] = '-';
    Put(Fd, text + i);
}

// "[%p]" as the crash report writes it: map addresses inside the program.
void PutAddress(int Fd, uintptr_t Address) {
    Put(Fd, "[");
    bool inProgram = false;
    for (int i = 0; i < gProgramCodeCount; ++i)
        inProgram = inProgram || (Address >= gProgramCode[i].Start && Address < gProgramCode[i].End);
    // With the program loaded at 0x555555554000, the address 0x555555555234 is written as
    // [00001234]; one outside the program keeps its full 16 digits.
    if (inProgram)
        PutHex(Fd, Address - gProgramBias, 8);
    else
        PutHex(Fd, Address, 16);
    Put(Fd, "]\r\n");
}

uintptr_t StackEndOfThisThread(uintptr_t Frame) {
    if (syscall(SYS_gettid) == getpid() && gMainStackEnd)
        return gMainStackEnd;
    return Frame + 8 * 1024 * 1024; // another thread: its default stack size at most
}

void WriteReport(const char* What, long Number, uintptr_t IP, uintptr_t Frame) {
    const int fd = open(gLogFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    Put(fd, "               Fatal Error\r\n");
    Put(fd, What);
    if (Number >= 0) {
        Put(fd, " ");
        PutNumber(fd, Number);
    }
    Put(fd, "\r\nProcess   : ");
    PutNumber(fd, getpid());
    Put(fd, "\r\n\r\n               Error Trace\r\n");
    // One slot more than the walk's limit, for the instruction pointer in front of it.
    uintptr_t frames[kMaxFrames + 1];
    const int count = WalkFramePointers(IP, Frame, StackEndOfThisThread(Frame), frames);
    for (int i = 0; i < count; ++i)
        PutAddress(fd, frames[i]);
    Put(fd, "\r\n");
    close(fd);
}

int IndexOf(int Signal) {
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (kSignals[i] == Signal)
            return static_cast<int>(i);
    return -1;
}

void OnFatalSignal(int Signal, siginfo_t*, void* Context) {
    const int saved = errno;
    // On other processors both stay 0 and the trace is empty.
    uintptr_t ip = 0;
    uintptr_t frame = 0;
#if defined(__x86_64__)
    const auto* context = static_cast<const ucontext_t*>(Context);
    ip = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
    frame = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RBP]);
#elif defined(__aarch64__)
    const auto* context = static_cast<const ucontext_t*>(Context);
    ip = static_cast<uintptr_t>(context->uc_mcontext.pc);
    frame = static_cast<uintptr_t>(context->uc_mcontext.regs[29]);
#endif
    WriteReport("Signal    :", Signal, ip, frame);
    // The default action, by the same signal: returning runs the faulting instruction again.
    if (const int index = IndexOf(Signal); index >= 0)
        sigaction(Signal, &gPrevious[index], nullptr);
    signal(Signal, SIG_DFL);
    errno = saved;
    // The signal is blocked while its handler runs, so this one stays pending and ends the process
    // when the handler returns.
    raise(Signal);
}

[[noreturn]] void OnTerminate() {
    const auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    WriteReport("Terminated: an exception nothing caught, or a failed noexcept", -1,
                reinterpret_cast<uintptr_t>(&OnTerminate), frame);
    // abort raises SIGABRT; with the default action no other handler of it runs first.
    signal(SIGABRT, SIG_DFL);
    std::abort();
}

} // namespace

int WalkFramePointers(uintptr_t IP, uintptr_t Frame, uintptr_t StackEnd, uintptr_t* Out) {
    int count = 0;
    // The instruction pointer goes out unchanged and needs only to be readable. After a jump to an
    // unreadable address it is left out, and the callers still follow.
    if (IP && Readable(IP, 1))
        Out[count++] = IP;
    const uintptr_t first = Frame;
    uintptr_t frame = Frame;
    for (int walked = 0; walked < kMaxFrames; ++walked) {
        // A chain circling through several frames passes these checks; the limit on walked frames
        // ends it.
        if (frame < first || frame >= StackEnd || frame % sizeof(uintptr_t) != 0 ||
            !Readable(frame, 2 * sizeof(uintptr_t)))
            break;
        // On both processors handled here the frame pointer addresses the caller's saved frame
        // pointer, and the return address lies one word above.
        const auto* savedPair = reinterpret_cast<const uintptr_t*>(frame);
        const uintptr_t saved = savedPair[0];
        const uintptr_t ret = savedPair[1];
        if (!Executable(ret) || saved == frame)
            break;
        // One byte back lies inside the call instruction, so a lookup finds the calling line and
        // not the one after it.
        Out[count++] = ret - 1;
        frame = saved;
    }
    return count;
}

void StartFatalSignalReports(const QString& LogFile) {
    const QByteArray path = QFile::encodeName(LogFile);
    if (path.isEmpty() || path.size() >= static_cast<qsizetype>(sizeof gLogFile))
        return;
    // Copied before the check of gStarted, so a later call changes just the file name. The size
    // check left room for the terminating zero copied here.
    memcpy(gLogFile, path.constData(), static_cast<size_t>(path.size()) + 1);
    if (gStarted)
        return;
    if (gProbe[0] < 0 && pipe2(gProbe, O_CLOEXEC | O_NONBLOCK) != 0)
        gProbe[0] = gProbe[1] = -1;
    gCodeCount = 0;
    gProgramCodeCount = 0;
    bool first = true;
    // The ranges are those of the modules loaded now; a library loaded later is not among them.
    dl_iterate_phdr(&CollectCode, &first);
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* base = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attributes, &base, &size) == 0)
            gMainStackEnd = reinterpret_cast<uintptr_t>(base) + size;
        pthread_attr_destroy(&attributes);
    }
    stack_t alternate{};
    alternate.ss_sp = gAltStack;
    alternate.ss_size = sizeof gAltStack;
    sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    // SA_ONSTACK runs the handler on the alternate stack set above for this thread, so that it has
    // room even when the fault is an overflow of the normal stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &gPrevious[i]);
    gPreviousTerminate = std::set_terminate(&OnTerminate);
    gStarted = true;
}

void StopFatalSignalReports() {
    if (!gStarted)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    std::set_terminate(gPreviousTerminate);
    gStarted = false;
}
