// What the system tells about its processor, memory and name, and a measured processor clock.
// The files under proc/ and etc/ are read below a root directory, "/" but for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Bytes; "page file" is the kernel's commit limit and what is left of it.
struct TMemoryStatus {
  std::uint64_t TotalPhys = 0, AvailPhys = 0;
  std::uint64_t TotalPageFile = 0, AvailPageFile = 0;
};

struct TOsVersion {
  // The distribution's own name (os-release PRETTY_NAME), else the kernel's name.
  std::string Name;
  // The kernel release.
  std::string Release;
};

struct TSystemInfo {
  // Processor identification function 1: stepping in bits 0-3, model 4-7, family 8-11.
  std::uint32_t Signature = 0;
  std::uint32_t Features = 0;
  // Twelve characters, empty where the processor cannot be asked.
  std::string Vendor;
  // The system's name of the processor ("AMD EPYC 7B13"); empty when it gives none.
  std::string ModelName;
  std::uint8_t Cores = 0;
  std::uint64_t CpuFrequency = 0;
  std::uint64_t LoopRate = 0;
  std::uint64_t CounterFrequency = 0;
  // Hundredths of a percent, 0 ... 10000.
  std::uint32_t CpuUsage = 0;
  TMemoryStatus MemoryStatus;
  TOsVersion OsVersion;
};

// The process-wide record, filled on first use (the usage then reads 0).
TSystemInfo& SysInfo();
// Set when a measurement failed; no measurement is tried again in this run.
extern bool MeasureFailed;
// The memory loop's buffer holds 2^LoopBufferIndex 32-bit words, the index taken into 0 ... 27.
extern int LoopBufferIndex;
inline constexpr int DefaultLoopBufferIndex = 14, MaxLoopBufferIndex = 27;

// Reads the memory status, updates the usage and measures the processor.
void GatherSystemInfo();
// Times a loop of memory writes against the time-stamp counter, pinned to one processor.
void MeasureCpu(TSystemInfo& Info);
// The process-wide usage, read at most every 500 ms.
std::uint32_t GetCpuUsage();

std::uint32_t CpuFamily(std::uint32_t Signature);
std::uint32_t CpuModel(std::uint32_t Signature);
std::uint32_t CpuStepping(std::uint32_t Signature);
// The processor's name by its vendor text, family and model: "Intel Pentium III", "AMD Unknown".
std::string CpuName(std::string_view Vendor, std::uint32_t Family, std::uint32_t Model);

// Count events in Ticks of a clock of Frequency, as events per second, rounded; 0 when Ticks is 0.
std::uint64_t RatePerSecond(std::uint64_t Count, std::uint64_t Ticks, std::uint64_t Frequency);

// Files of the system are read up to this size; anything after is ignored.
inline constexpr std::size_t SystemFileLimit = 64 * 1024;

// The processor times of the "cpu" line of proc/stat, in the kernel's ticks.
struct TCpuTimes {
  // Idle and waiting for input or output.
  std::uint64_t Idle = 0;
  // The first eight fields together.
  std::uint64_t Total = 0;
};

// Each false when the text lacks what it needs; Status keeps the fields the text does not give.
bool ParseCpuTimes(std::string_view Stat, TCpuTimes& Times);
bool ParseMemInfo(std::string_view MemInfo, TMemoryStatus& Status);
// The first "model name" of a cpuinfo text, without surrounding blanks; empty when there is none.
std::string ParseModelName(std::string_view CpuInfo);
// PRETTY_NAME of an os-release text, unquoted; empty when there is none.
std::string ParsePrettyName(std::string_view OsRelease);

bool ReadCpuTimes(const std::string& Root, TCpuTimes& Times);
// From proc/cpuinfo below Root.
std::string ReadModelName(const std::string& Root);
// From proc/meminfo, the missing parts from the kernel's sysinfo call.
TMemoryStatus ReadMemoryStatus(const std::string& Root);
// etc/os-release, else usr/lib/os-release, else the kernel's name; the release from uname.
TOsVersion ReadOsVersion(const std::string& Root);

// Processor usage over the time since the previous reading, from proc/stat below Root.
class TCpuUsageMeter {
 public:
  explicit TCpuUsageMeter(std::string Root) : Root(std::move(Root)) {}
  // Reads again once 500 ms have passed on the event loop's clock, else gives the last value;
  // 0 on the first reading and whenever proc/stat cannot be read.
  std::uint32_t Read();

 private:
  std::string Root;
  bool HasTimes = false, HasReadAt = false;
  TCpuTimes Last;
  std::int64_t ReadAt = 0;
  std::uint32_t Usage = 0;

  std::uint32_t Measure();
};
