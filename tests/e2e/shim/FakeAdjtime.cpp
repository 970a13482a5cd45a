// For the end-to-end tests only, never part of the program: loaded with LD_PRELOAD, it answers
// the program's read-only ntp_adjtime and adjtimex calls in place of the kernel, with the state
// that VARNETTO_TEST_ADJTIME gives:
//
//   "<result> <status> <maxerror> <esterror>"   the call returns result and fills in the rest
//                                               (numbers as C writes them: 5, 0x2001, 16000000)
//   "fail <errno>"                              the call fails with that errno value
//
// The answer's time is the wall clock's, in nanoseconds where the status word says STA_NANO, as
// the kernel gives it. Without the variable, or with a call that would change something, it
// passes the call on to the C library unchanged.
#include <sys/timex.h>

#include <dlfcn.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using TAdjtime = int (*)(timex*);

int Pass(const char* Name, timex* Buffer) {
  const auto Real = reinterpret_cast<TAdjtime>(dlsym(RTLD_NEXT, Name));
  if (!Real) {
    errno = ENOSYS;
    return -1;
  }
  return Real(Buffer);
}

int Answer(const char* Name, timex* Buffer) {
  const char* Fake = std::getenv("VARNETTO_TEST_ADJTIME");
  if (!Fake || !Buffer || Buffer->modes != 0)
    return Pass(Name, Buffer);
  int Error = 0;
  if (std::sscanf(Fake, "fail %i", &Error) == 1) {
    errno = Error;
    return -1;
  }
  int Result = 0;
  int Status = 0;
  long MaxError = 0;
  long EstError = 0;
  if (std::sscanf(Fake, "%i %i %li %li", &Result, &Status, &MaxError, &EstError) != 4) {
    std::fprintf(stderr, "VARNETTO_TEST_ADJTIME: cannot read \"%s\"\n", Fake);
    std::abort();
  }
  std::memset(Buffer, 0, sizeof *Buffer);
  Buffer->status = Status;
  Buffer->maxerror = MaxError;
  Buffer->esterror = EstError;
  timespec Now{};
  clock_gettime(CLOCK_REALTIME, &Now);
  Buffer->time.tv_sec = Now.tv_sec;
  Buffer->time.tv_usec = (Status & STA_NANO) ? Now.tv_nsec : Now.tv_nsec / 1000;
  return Result;
}

} // namespace

extern "C" int ntp_adjtime(timex* Buffer) {
  return Answer("ntp_adjtime", Buffer);
}

extern "C" int adjtimex(timex* Buffer) {
  return Answer("adjtimex", Buffer);
}
