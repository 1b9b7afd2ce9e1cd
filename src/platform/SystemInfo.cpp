/*
 * Gathers processor, memory, usage and system-name facts into one process-wide record, and
 * measures the processor clock by timing a loop of memory writes. SysInfo builds the record once
 * through StartInfo, which identifies the processor, reads the model and OS names and the memory,
 * and primes the shared usage meter. GatherSystemInfo later refreshes memory and usage and runs
 * the measurement again. Each Read function takes a root directory and passes the text that
 * ReadSystemFile returned, within its size limit, to a Parse function, which splits that text into
 * lines and words. Usage is the idle share between two proc/stat readings.
 */
#include "platform/SystemInfo.h"

#include <sched.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "platform/Clock.h"
#include "platform/FileIO.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

// MeasureCpu sets this when its buffer cannot be allocated; while it is true, MeasureCpu returns
// at once.
bool MeasureFailed = false;
int LoopBufferIndex = DefaultLoopBufferIndex;

namespace {
constexpr std::int64_t UsageIntervalMs = 500;
constexpr std::uint32_t LoopWrites = 4194303;
constexpr std::uint64_t LoopBytes = 16777216;

// Reads at most SystemFileLimit bytes; a line cut by the limit is dropped, so that a number
// at the cut is not read short.
bool ReadSystemFile(const std::string& Path, std::string& Text) {
  Text.clear();
  int descriptor = -1;
  if (OpenFile(Path, oaRead, false, descriptor) != 0) return false;
  // One byte more than the limit is asked for, so a read that fills the buffer shows that the file
  // went on past SystemFileLimit.
  Text.resize(SystemFileLimit + 1);
  std::size_t got = 0;
  const int error = ReadFull(descriptor, Text.data(), Text.size(), got);
  CloseFile(descriptor);
  // The text keeps what was read even when ReadFull failed, though the function then returns
  // false.
  Text.resize(got);
  if (got > SystemFileLimit) {
    // Only newlines within the first SystemFileLimit bytes count. For example, 65537 bytes read
    // with the last such newline at 65000 leave 65001 bytes, and no newline at all leaves an empty
    // text.
    const std::size_t lastEnd = Text.rfind('\n', SystemFileLimit - 1);
    Text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
  }
  return error == 0;
}

// Splits at each newline and drops one carriage return from the end of each line. A final newline
// adds no empty line, empty lines in between are kept, and an empty text gives no lines.
std::vector<std::string_view> Lines(std::string_view Text) {
  std::vector<std::string_view> lines;
  while (!Text.empty()) {
    const std::size_t end = std::min(Text.find('\n'), Text.size());
    std::string_view line = Text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    Text.remove_prefix(std::min(end + 1, Text.size()));
  }
  return lines;
}

// Skips blanks and tabs and returns the word up to the next blank, leaving Text starting at that
// blank; at the end of Text the word is empty.
std::string_view NextWord(std::string_view& Text) {
  const std::size_t start = std::min(Text.find_first_not_of(" \t"), Text.size());
  Text.remove_prefix(start);
  const std::size_t end = std::min(Text.find_first_of(" \t"), Text.size());
  const std::string_view word = Text.substr(0, end);
  Text.remove_prefix(end);
  return word;
}

// Accepts only a whole, non-empty run of decimal digits that fits in 64 bits; a sign, trailing
// characters or overflow give false.
bool ParseNumber(std::string_view Word, std::uint64_t& Value) {
  const char* end = Word.data() + Word.size();
  const auto [stop, error] = std::from_chars(Word.data(), end, Value);
  return !Word.empty() && error == std::errc() && stop == end;
}

// "MemTotal:  16318564 kB" in bytes; false for anything else or a count beyond 64 bits.
bool ParseKilobytes(std::string_view Rest, std::uint64_t& Bytes) {
  std::uint64_t kilobytes = 0;
  // The unit must be exactly the second word; any words after it are ignored.
  if (!ParseNumber(NextWord(Rest), kilobytes) || NextWord(Rest) != "kB") return false;
  if (kilobytes > std::numeric_limits<std::uint64_t>::max() / 1024) return false;
  Bytes = kilobytes * 1024;
  return true;
}

// A value as the shell would read it: quotes removed, and in double quotes the backslash
// escapes of ", \, $ and `.
std::string Unquote(std::string_view Value) {
  // Only a value that starts and ends with the same quote is unquoted; a lone or mismatched quote
  // is kept as written.
  if (Value.size() < 2 || (Value[0] != '"' && Value[0] != '\'') || Value.back() != Value[0])
    return std::string(Value);
  const char quote = Value[0];
  Value = Value.substr(1, Value.size() - 2);
  // Inside single quotes everything is literal, backslashes included.
  if (quote == '\'') return std::string(Value);
  std::string text;
  for (std::size_t i = 0; i < Value.size(); ++i) {
    // A backslash before any other character is kept; for example, backslash-n stays as the two
    // characters.
    if (Value[i] == '\\' && i + 1 < Value.size() && std::strchr("\"\\$`", Value[i + 1])) ++i;
    text.push_back(Value[i]);
  }
  return text;
}

bool HasProcessorId() {
#if defined(__x86_64__)
  // The highest leaf is 0 when the processor cannot be queried, which makes MeasureCpu skip the
  // measurement; other architectures always report false.
  return __get_cpuid_max(0, nullptr) != 0;
#else
  return false;
#endif
}

void ReadProcessorId(TSystemInfo& Info) {
#if defined(__x86_64__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  // Leaf 0 returns the vendor text in EBX, EDX and ECX, in that order; if the query fails, Vendor
  // stays empty.
  if (!__get_cpuid(0, &a, &b, &c, &d)) return;
  char vendor[12];
  std::memcpy(vendor, &b, 4);
  std::memcpy(vendor + 4, &d, 4);
  std::memcpy(vendor + 8, &c, 4);
  Info.Vendor.assign(vendor, sizeof vendor);
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    Info.Signature = a;
    Info.Features = b;
  }
#else
  (void)Info;
#endif
}

std::uint8_t ProcessorCount() {
  // sysconf returns -1 on failure, which clamps to 0; counts above 255 clamp to 255 so they fit
  // the byte.
  return std::uint8_t(std::clamp<long>(sysconf(_SC_NPROCESSORS_ONLN), 0, 255));
}

TMemoryStatus KernelMemoryStatus() {
  struct sysinfo kernel {};
  TMemoryStatus status;
  // On failure every field stays 0; otherwise each sum is scaled by mem_unit, the kernel's unit in
  // bytes.
  if (sysinfo(&kernel) != 0) return status;
  const std::uint64_t unit = kernel.mem_unit;
  status.TotalPhys = kernel.totalram * unit;
  status.AvailPhys = (kernel.freeram + kernel.bufferram) * unit;
  status.TotalPageFile = (kernel.totalram + kernel.totalswap) * unit;
  status.AvailPageFile = (kernel.freeram + kernel.bufferram + kernel.freeswap) * unit;
  return status;
}

// Keeps the thread on the processor it runs on until the guard ends, then gives it back the
// processors it had. Without the rights to pin it, the thread stays free.
class TPinnedThread {
 public:
  TPinnedThread() {
    // If the old mask could not be saved there is nothing to restore, so the thread is not pinned
    // either.
    Saved = sched_getaffinity(0, sizeof Previous, &Previous) == 0;
    const int current = sched_getcpu();
    if (!Saved || current < 0) return;
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(current, &only);
    // A failed call is ignored: the thread runs wherever the scheduler puts it, and the destructor
    // still sets the saved mask back.
    sched_setaffinity(0, sizeof only, &only);
  }
  ~TPinnedThread() {
    if (Saved) sched_setaffinity(0, sizeof Previous, &Previous);
  }
  TPinnedThread(const TPinnedThread&) = delete;
  TPinnedThread& operator=(const TPinnedThread&) = delete;

 private:
  cpu_set_t Previous{};
  bool Saved = false;
};

// Every store goes through a volatile pointer, or the compiler would keep only the last one
// to each word.
void WriteLoop(std::uint32_t* Buffer, std::uint32_t Words) {
  volatile std::uint32_t* const words = Buffer;
  // Words is a power of two, so n & mask cycles through every word; for example, 16384 words give
  // mask 16383 and value 65535.
  const std::uint32_t mask = Words - 1, value = mask * 4 + 3;
  for (std::uint32_t n = LoopWrites; n >= 1; --n) words[n & mask] = value;
}

TCpuUsageMeter& ProcessUsageMeter() {
  // StartInfo and GetCpuUsage share this meter, so both see one series of proc/stat readings.
  static TCpuUsageMeter meter("/");
  return meter;
}

TSystemInfo StartInfo() {
  TSystemInfo info;
  ReadProcessorId(info);
  info.ModelName = ReadModelName("/");
  info.Cores = ProcessorCount();
  info.CounterFrequency = PerformanceFrequency();
  info.OsVersion = ReadOsVersion("/");
  info.MemoryStatus = ReadMemoryStatus("/");
  // The first reading only starts the counting.
  info.CpuUsage = 0;
  ProcessUsageMeter().Read();
  return info;
}
}  // namespace

TSystemInfo& SysInfo() {
  // Built on the first call, once and safely across threads under the language's rules for local
  // statics.
  static TSystemInfo info = StartInfo();
  return info;
}

void GatherSystemInfo() {
  TSystemInfo& info = SysInfo();
  info.MemoryStatus = ReadMemoryStatus("/");
  info.CpuUsage = GetCpuUsage();
  MeasureCpu(info);
}

void MeasureCpu(TSystemInfo& Info) {
  // Nothing is measured without processor identification, and nothing is tried again after a
  // failed allocation.
  if (!HasProcessorId() || MeasureFailed) return;
  // The index is clamped into 0 ... 27; the default of 14 gives 16384 words, or 64 KiB.
  const std::uint32_t words = std::uint32_t(1) << std::clamp(LoopBufferIndex, 0, MaxLoopBufferIndex);
  try {
    const auto buffer = std::make_unique_for_overwrite<std::uint32_t[]>(words);
    // The thread is pinned before the counters are read, so both cycle readings come from one
    // processor.
    const TPinnedThread pinned;
    const std::uint64_t startTime = PerformanceCounter(), startCycles = CpuCounter();
    WriteLoop(buffer.get(), words);
    const std::uint64_t endCycles = CpuCounter(), endTime = PerformanceCounter();
    // A counter that went back gives 0 rather than a wrapped difference, and RatePerSecond returns
    // 0 for 0 ticks.
    const std::uint64_t ticks = endTime > startTime ? endTime - startTime : 0;
    const std::uint64_t cycles = endCycles > startCycles ? endCycles - startCycles : 0;
    Info.CpuFrequency = RatePerSecond(cycles, ticks, PerformanceFrequency());
    Info.LoopRate = RatePerSecond(LoopBytes, ticks, PerformanceFrequency());
  } catch (const std::bad_alloc&) {
    MeasureFailed = true;
    Info.CpuFrequency = 0;
    Info.LoopRate = 0;
  }
}

std::uint32_t GetCpuUsage() {
  // Building the record first makes StartInfo's priming read happen before this read; within 500
  // ms this read then returns that cached 0.
  SysInfo();
  return ProcessUsageMeter().Read();
}

// Each function takes one 4-bit field of the signature: 0x0673 gives family 6, model 7 and
// stepping 3.
std::uint32_t CpuFamily(std::uint32_t Signature) { return (Signature >> 8) & 15; }
std::uint32_t CpuModel(std::uint32_t Signature) { return (Signature >> 4) & 15; }
std::uint32_t CpuStepping(std::uint32_t Signature) { return Signature & 15; }

namespace {
std::string AmdName(std::uint32_t Family, std::uint32_t Model) {
  if (Family == 5) {
    if (Model < 4) return "K5";
    if (Model == 6 || Model == 7) return "K6";
    if (Model == 8) return "K6-II";
    if (Model == 9) return "K6-III";
  } else if (Family == 6) {
    // In family 6, model 3 and models 6 and above fall through to Duron; family 5 models not
    // listed fall through to Unknown.
    if (Model < 3) return "Athlon";
    if (Model == 4 || Model == 5) return "Thunderbird";
    return "Duron";
  }
  return "Unknown";
}

std::string IntelFamily6Name(std::uint32_t Model) {
  switch (Model) {
    case 0: case 1: return "Pentium Pro";
    case 3: return "Pentium II";
    case 5: return "Core\u2122 i3";
    case 6: return "Celeron";
    case 7: return "Pentium III";
    case 8: return "Pentium III E";
    case 9: case 10: case 11: case 12: case 13: case 14: return "Pentium 4";
    default: return "Dual Core";
  }
}

std::string IntelName(std::uint32_t Family, std::uint32_t Model) {
  switch (Family) {
    // Families 0 to 3 give an empty name, so CpuName returns only the vendor word; family 4 and 5
    // models not listed break out to Unknown.
    case 0: case 1: case 2: case 3: return "";
    case 4:
      if (Model == 0) return "i486DX";
      if (Model == 3) return "i486DX2";
      if (Model == 8) return "i486DX4";
      break;
    case 5:
      if (Model <= 2 || Model == 7) return "Pentium";
      if (Model == 4 || Model == 8) return "Pentium MMX";
      break;
    case 6: return IntelFamily6Name(Model);
    case 15: return Model > 5 ? "Pentium(R) D CPU" : "Pentium 4";
  }
  return "Unknown";
}
}  // namespace

std::string CpuName(std::string_view Vendor, std::uint32_t Family, std::uint32_t Model) {
  // The vendor text must match all twelve characters.
  if (Vendor == "AuthenticAMD") return "AMD " + AmdName(Family, Model);
  if (Vendor == "GenuineIntel") return "Intel " + IntelName(Family, Model);
  if (Vendor == "CyrixInstead") return "Cyrix ";
  if (Vendor == "NexGenDriven") return "NexGen ";
  if (Vendor == "CentaurHauls") return "Centaur ";
  if (Vendor == "RiseRiseRise") return "Rise ";
  if (Vendor == "UMC UMC UMC ") return "UMC ";
  return "Unknown";
}

std::uint64_t RatePerSecond(std::uint64_t Count, std::uint64_t Ticks, std::uint64_t Frequency) {
  if (Ticks == 0) return 0;
  // A nanosecond clock times a processor's cycles leaves 64 bits within a few seconds.
  const unsigned __int128 rate = (static_cast<unsigned __int128>(Count) * Frequency + Ticks / 2) / Ticks;
  return rate > std::numeric_limits<std::uint64_t>::max() ? std::numeric_limits<std::uint64_t>::max()
                                                          : std::uint64_t(rate);
}

bool ParseCpuTimes(std::string_view Stat, TCpuTimes& Times) {
  for (std::string_view line : Lines(Stat)) {
    // Only the summary line whose first word is exactly cpu counts; per-processor lines such as
    // cpu0 are skipped.
    if (NextWord(line) != "cpu") continue;
    std::uint64_t fields[8] = {};
    int count = 0;
    // At most eight numbers are read and any further ones are ignored; a non-number among them
    // rejects the whole text.
    for (std::string_view word = NextWord(line); !word.empty() && count < 8; word = NextWord(line))
      if (!ParseNumber(word, fields[count++])) return false;
    // Idle is the fourth field; older kernels give fewer than eight.
    if (count < 4) return false;
    std::uint64_t total = 0;
    // Fields that were not read stay 0. The checked total includes fields 3 and 4, so their sum
    // cannot overflow either. For example, cpu 10 0 5 80 5 gives Idle 85 and Total 100.
    for (const std::uint64_t field : fields)
      if (__builtin_add_overflow(total, field, &total)) return false;
    Times = {fields[3] + fields[4], total};
    return true;
  }
  return false;
}

bool ParseMemInfo(std::string_view MemInfo, TMemoryStatus& Status) {
  std::uint64_t total = 0, available = 0, limit = 0, committed = 0;
  bool hasTotal = false, hasAvailable = false, hasLimit = false, hasCommitted = false;
  for (const std::string_view line : Lines(MemInfo)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, colon), rest = line.substr(colon + 1);
    // A later line with the same key overwrites the earlier value, and an unparsable one clears
    // its flag.
    if (key == "MemTotal") hasTotal = ParseKilobytes(rest, total);
    else if (key == "MemAvailable") hasAvailable = ParseKilobytes(rest, available);
    else if (key == "CommitLimit") hasLimit = ParseKilobytes(rest, limit);
    else if (key == "Committed_AS") hasCommitted = ParseKilobytes(rest, committed);
  }
  // Each pair is taken whole, or the used amount would mix two sources.
  if (hasTotal && hasAvailable) {
    Status.TotalPhys = total;
    // Available memory is capped at the total, and below a commitment above the limit leaves 0
    // rather than wrapping.
    Status.AvailPhys = std::min(available, total);
  }
  if (hasLimit && hasCommitted) {
    Status.TotalPageFile = limit;
    Status.AvailPageFile = limit > committed ? limit - committed : 0;
  }
  // Status is still updated for each complete pair even when this returns false.
  return hasTotal && hasAvailable && hasLimit && hasCommitted;
}

std::string ParsePrettyName(std::string_view OsRelease) {
  constexpr std::string_view Key = "PRETTY_NAME=";
  std::string name;
  // The last assignment counts, as in the shell.
  for (const std::string_view line : Lines(OsRelease))
    if (line.starts_with(Key)) name = Unquote(line.substr(Key.size()));
  return name;
}

bool ReadCpuTimes(const std::string& Root, TCpuTimes& Times) {
  std::string text;
  return ReadSystemFile(Root + "proc/stat", text) && ParseCpuTimes(text, Times);
}

std::string ParseModelName(std::string_view CpuInfo) {
  constexpr std::string_view key = "model name";
  for (std::size_t at = 0; at < CpuInfo.size();) {
    std::size_t end = CpuInfo.find('\n', at);
    if (end == std::string_view::npos) end = CpuInfo.size();
    std::string_view line = CpuInfo.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with(key)) continue;
    line.remove_prefix(key.size());
    const std::size_t colon = line.find(':');
    // Only blanks may come between the key and the colon, so a line where the key continues before
    // the colon is skipped.
    if (colon == std::string_view::npos || line.find_first_not_of(" \t") < colon) continue;
    line.remove_prefix(colon + 1);
    // Trailing carriage returns are trimmed along with blanks. For example, model name, a tab,
    // then : Foo and a carriage return give Foo; a value of blanks only gives an empty name.
    const std::size_t first = line.find_first_not_of(" \t"), last = line.find_last_not_of(" \t\r");
    return first == std::string_view::npos ? "" : std::string(line.substr(first, last - first + 1));
  }
  return "";
}

std::string ReadModelName(const std::string& Root) {
  std::string text;
  return ReadSystemFile(Root + "proc/cpuinfo", text) ? ParseModelName(text) : "";
}

TMemoryStatus ReadMemoryStatus(const std::string& Root) {
  // The sysinfo figures are the fallback, and ParseMemInfo replaces each pair that proc/meminfo
  // gives in full.
  TMemoryStatus status = KernelMemoryStatus();
  std::string text;
  if (ReadSystemFile(Root + "proc/meminfo", text)) ParseMemInfo(text, status);
  return status;
}

TOsVersion ReadOsVersion(const std::string& Root) {
  TOsVersion version;
  struct utsname kernel {};
  const bool hasKernel = uname(&kernel) == 0;
  if (hasKernel) version.Release = kernel.release;
  std::string text;
  for (const char* path : {"etc/os-release", "usr/lib/os-release"}) {
    if (!ReadSystemFile(Root + path, text)) continue;
    version.Name = ParsePrettyName(text);
    // A file without a non-empty PRETTY_NAME counts as missing, and the next place is tried.
    if (!version.Name.empty()) return version;
  }
  version.Name = hasKernel ? kernel.sysname : "Unknown";
  return version;
}

std::uint32_t TCpuUsageMeter::Read() {
  const std::int64_t now = ClockMilliseconds();
  // A clock that went back, with now before ReadAt, forces a new reading instead of waiting.
  if (HasReadAt && now >= ReadAt && now - ReadAt < UsageIntervalMs) return Usage;
  HasReadAt = true;
  ReadAt = now;
  // A failed read stores 0 as the usage until the next reading.
  Usage = Measure();
  return Usage;
}

std::uint32_t TCpuUsageMeter::Measure() {
  TCpuTimes now;
  if (!ReadCpuTimes(Root, now)) return 0;
  const TCpuTimes last = Last;
  const bool first = !HasTimes;
  // Last moves on even when the result below is discarded, so the next interval starts from this
  // reading.
  Last = now;
  HasTimes = true;
  if (first) return 0;
  // No time passed, or counters that went back: the last value stands.
  if (now.Total <= last.Total || now.Idle < last.Idle) return Usage;
  const long double idleShare = static_cast<long double>(now.Idle - last.Idle) / (now.Total - last.Total);
  // The result is the non-idle share in hundredths of a percent: 75 idle ticks out of 100 give
  // 2500.
  return std::uint32_t(std::clamp<long long>(std::llround(10000 * (1 - idleShare)), 0, 10000));
}
