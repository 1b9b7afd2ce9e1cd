/*
 * Checks the Linux system-information code: processor signature fields and vendor names, the rate
 * arithmetic, and the parsers for /proc/stat, /proc/cpuinfo, /proc/meminfo and os-release. It also
 * checks the readers that take those files from a given root directory. The SystemRoot fixture
 * builds a private root under /tmp, so each reader sees only what the test wrote, and missing,
 * oversized or garbled files must fall back to the kernel through uname and sysinfo. The CPU usage
 * meter runs under a TFakeClock, so the test drives its intervals. The measurement tests change
 * the global LoopBufferIndex and set it back afterwards.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FakeClock.h"
#include "core/uMath.h"
#include "platform/SystemInfo.h"

namespace {
// An aggregate line followed by a per-processor line: only the aggregate counts. Idle is idle plus
// iowait, 700 + 100 = 800, and the total sums the first eight fields to 1000, leaving the last two
// out.
constexpr const char* StatLine = "cpu  100 0 100 700 100 0 0 0 50 0\ncpu0 50 0 50 350 50 0 0 0 25 0\n";

// A private root with proc/, etc/ and usr/lib/ below it.
class SystemRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tl-sysinfo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Root = std::string(pattern) + "/";
    // Creates only the directories the readers look in; each test writes the files it needs.
    for (const char* dir : {"proc", "etc", "usr/lib"}) std::filesystem::create_directories(Root + dir);
  }
  void TearDown() override { std::filesystem::remove_all(Root); }

  void Write(const std::string& Name, const std::string& Text) {
    // Truncating on every write lets a test replace a file's text between two readings.
    std::ofstream(Root + Name, std::ios::binary | std::ios::trunc) << Text;
  }
  void Remove(const std::string& Name) { std::filesystem::remove(Root + Name); }

  std::string Root;
};

std::string CpuLine(std::uint64_t Busy, std::uint64_t Idle) {
  // Busy goes into the user field and Idle into the idle field, so the total is Busy + Idle and
  // the usage is Busy over that total.
  return "cpu  " + std::to_string(Busy) + " 0 0 " + std::to_string(Idle) + " 0 0 0 0 0 0\n";
}

// Ones mark fields that a parse left alone, telling an untouched field apart from one set to zero.
TMemoryStatus Unset() { return {1, 1, 1, 1}; }

TMemoryStatus KernelTotals() {
  struct sysinfo kernel {};
  EXPECT_EQ(sysinfo(&kernel), 0);
  // Kernel totals in bytes: physical memory, and physical memory plus swap for the commit total.
  // Both available amounts are left at 0 because callers compare only the totals.
  return {kernel.totalram * kernel.mem_unit, 0, (kernel.totalram + kernel.totalswap) * kernel.mem_unit, 0};
}
}  // namespace

TEST(ProcessorName, SignatureFieldsAndNamesByVendor) {
  // Family and model keep bits 8-11 and 4-7 only: 0x906EA is family 6, model 14, stepping 10.
  EXPECT_EQ(CpuFamily(0x906EA), 6u);
  EXPECT_EQ(CpuModel(0x906EA), 14u);
  EXPECT_EQ(CpuStepping(0x906EA), 10u);
  // Stepping is the low four bits: 0x673 gives model 7 and stepping 3.
  EXPECT_EQ(CpuModel(0x673), 7u);
  EXPECT_EQ(CpuStepping(0x673), 3u);

  const struct {
    const char* Vendor;
    std::uint32_t Family, Model;
    const char* Name;
  } cases[] = {
      {"GenuineIntel", 6, 7, "Intel Pentium III"},
      {"GenuineIntel", 6, 5, "Intel Core\u2122 i3"},
      {"GenuineIntel", 6, 2, "Intel Dual Core"},
      {"GenuineIntel", 6, 14, "Intel Pentium 4"},
      {"GenuineIntel", 6, 15, "Intel Dual Core"},
      {"GenuineIntel", 15, 6, "Intel Pentium(R) D CPU"},
      {"GenuineIntel", 15, 5, "Intel Pentium 4"},
      {"GenuineIntel", 5, 7, "Intel Pentium"},
      {"GenuineIntel", 5, 8, "Intel Pentium MMX"},
      {"GenuineIntel", 4, 8, "Intel i486DX4"},
      {"GenuineIntel", 4, 1, "Intel Unknown"},
      {"GenuineIntel", 3, 0, "Intel "},
      {"GenuineIntel", 11, 0, "Intel Unknown"},
      {"AuthenticAMD", 5, 3, "AMD K5"},
      {"AuthenticAMD", 5, 4, "AMD Unknown"},
      {"AuthenticAMD", 5, 9, "AMD K6-III"},
      {"AuthenticAMD", 6, 3, "AMD Duron"},
      {"AuthenticAMD", 6, 5, "AMD Thunderbird"},
      {"AuthenticAMD", 15, 1, "AMD Unknown"},
      {"CyrixInstead", 5, 2, "Cyrix "},
      {"UMC UMC UMC ", 4, 1, "UMC "},
      {"", 0, 0, "Unknown"},
      {"genuineintel", 6, 7, "Unknown"},
  };
  // The vendor string must match exactly, case included. Within a known vendor, an unlisted model
  // gives "Unknown" after the vendor name, while some families and vendors give the vendor name
  // and a space alone.
  for (const auto& c : cases) EXPECT_EQ(CpuName(c.Vendor, c.Family, c.Model), c.Name) << c.Vendor << " " << c.Family << "/" << c.Model;
}

TEST(ProcessorRate, RoundsAndKeeps128BitsOfProduct) {
  const struct {
    std::uint64_t Count, Ticks, Frequency, Rate;
  } cases[] = {
      {100, 0, 1000000000, 0},
      {3, 2, 1, 2},
      {1, 3, 1, 0},
      // Ten seconds of a 3 GHz processor on a nanosecond clock: the product needs 65 bits.
      {30000000000, 10000000000, 1000000000, 3000000000},
      {~std::uint64_t(0), 1, 2, ~std::uint64_t(0)},
  };
  // Each expected rate equals Count × Frequency / Ticks rounded to the nearest whole number, and
  // zero ticks give 0: 3 × 1 / 2 = 1.5 gives 2, and 1 / 3 gives 0. The 30e9 × 1e9 product passes
  // 64 bits while the quotient fits. A quotient too large for 64 bits comes back as the largest
  // 64-bit value.
  for (const auto& c : cases) EXPECT_EQ(RatePerSecond(c.Count, c.Ticks, c.Frequency), c.Rate) << c.Count;
}

TEST(ProcStat, CpuLineFieldsOrRejection) {
  const struct {
    const char* Text;
    bool Ok;
    std::uint64_t Idle, Total;
  } cases[] = {
      {StatLine, true, 800, 1000},
      {"intr 5\ncpu 1 2 3 4\n", true, 4, 10},
      {"cpu 1 2 3 4 5 6 7 8 1000 1000\n", true, 9, 36},
      {"cpu\t1\t1\t1\t7\r\n", true, 7, 10},
      {"cpu0 1 2 3 4 5 6 7 8\n", false, 0, 0},
      {"cpu 1 2 3\n", false, 0, 0},
      {"cpu 1 2 x 4 5\n", false, 0, 0},
      {"cpu 1 2 3 -4 5\n", false, 0, 0},
      {"cpu 1 2 3 99999999999999999999 5\n", false, 0, 0},
      {"cpu 18446744073709551615 1 0 0\n", false, 0, 0},
      {"", false, 0, 0},
  };
  // Only a line whose key is exactly "cpu" counts, and it needs at least four fields, the missing
  // ones counted as 0. A field that is not a digit string or does not fit in 64 bits rejects the
  // line, as does a total that would overflow. Tabs and a trailing \r count as separators.
  for (const auto& c : cases) {
    TCpuTimes times{7, 7};
    EXPECT_EQ(ParseCpuTimes(c.Text, times), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(times.Idle, c.Idle) << c.Text;
      EXPECT_EQ(times.Total, c.Total) << c.Text;
    }
  }
}

TEST(ProcCpuInfo, TheFirstModelNameTrimmed) {
  const struct {
    const char* Text;
    const char* Name;
  } cases[] = {
      {"processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 25\nmodel\t\t: 1\nmodel name\t: AMD EPYC 7B13\n"
       "\nprocessor\t: 1\nmodel name\t: Other\n",
       "AMD EPYC 7B13"},
      {"model name : Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz  \r\n", "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz"},
      {"model\t\t: 142\nmodel name:x", "x"},
      // Another key that begins alike, and lines without a name.
      {"model names\t: no\nmodel name\t:\n", ""},
      {"processor : 0\nmodel : 1\n", ""},
      {"", ""},
  };
  // Only the first "model name" key counts, with or without spaces before the colon, and its value
  // is trimmed of spaces and line ends. A longer key such as "model names" or the plain "model"
  // key does not match, and an empty value gives an empty name.
  for (const auto& c : cases) EXPECT_EQ(ParseModelName(c.Text), c.Name) << c.Text;
}

TEST(ProcMemInfo, PairsTakenWholeAndBounded) {
  const std::string full =
      "MemTotal:       16000 kB\nMemFree: 1 kB\nMemAvailable:    4000 kB\n"
      "CommitLimit:    20000 kB\nCommitted_AS:   5000 kB\n";
  const struct {
    std::string Text;
    bool Complete;
    TMemoryStatus Status;
  } cases[] = {
      {full, true, {16000 * 1024, 4000 * 1024, 20000 * 1024, 15000 * 1024}},
      // Overcommitted: nothing is left, never a wrapped-around amount.
      {"MemTotal: 8 kB\nMemAvailable: 9 kB\nCommitLimit: 10 kB\nCommitted_AS: 30 kB\n", true, {8192, 8192, 10240, 0}},
      // Without MemAvailable the physical pair stays as it was.
      {"MemTotal: 8 kB\nCommitLimit: 10 kB\nCommitted_AS: 4 kB\n", false, {1, 1, 10240, 6144}},
      {"MemTotal: 8 MB\nMemAvailable: 4 kB\n", false, Unset()},
      {"MemTotal: 18014398509481984 kB\nMemAvailable: 4 kB\n", false, Unset()},
      {"MemTotal 8 kB\nMemAvailable: 4\n", false, Unset()},
      {"", false, Unset()},
  };
  // AvailPageFile is CommitLimit minus Committed_AS, floored at 0: 20000 − 5000 = 15000 kB.
  // MemAvailable above MemTotal is capped, so 9 kB becomes 8 kB. A value without a kB unit, or
  // whose byte count would not fit in 64 bits, leaves its pair unstored. The result is true only
  // when both pairs were complete.
  for (const auto& c : cases) {
    TMemoryStatus status = Unset();
    EXPECT_EQ(ParseMemInfo(c.Text, status), c.Complete) << c.Text;
    EXPECT_EQ(status.TotalPhys, c.Status.TotalPhys) << c.Text;
    EXPECT_EQ(status.AvailPhys, c.Status.AvailPhys) << c.Text;
    EXPECT_EQ(status.TotalPageFile, c.Status.TotalPageFile) << c.Text;
    EXPECT_EQ(status.AvailPageFile, c.Status.AvailPageFile) << c.Text;
  }
}

TEST(OsRelease, PrettyNameAsTheShellReadsIt) {
  const struct {
    const char* Text;
    const char* Name;
  } cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Arch \"rolling\"'\n", "Arch \"rolling\""},
      {"PRETTY_NAME=\"A \\\"quoted\\\" \\$name\\\\\"\n", "A \"quoted\" $name\\"},
      {"PRETTY_NAME=Plain\r\n", "Plain"},
      {"PRETTY_NAME=\"First\"\nPRETTY_NAME=\"Second\"\n", "Second"},
      {"PRETTY_NAME=\"unclosed\n", "\"unclosed"},
      {"# PRETTY_NAME=\"comment\"\n PRETTY_NAME=\"indented\"\n", ""},
      {"NAME=Only\n", ""},
      {"", ""},
  };
  // Values are unquoted as a shell would do it. Inside double quotes a backslash escapes a quote,
  // a dollar sign or a backslash; single quotes keep their text literally; an unquoted value ends
  // at the line end, dropping \r. A later assignment wins. An unclosed quote leaves the value as
  // written, and a commented or indented line is not an assignment.
  for (const auto& c : cases) EXPECT_EQ(ParsePrettyName(c.Text), c.Name) << c.Text;
}

TEST_F(SystemRoot, OsNameFromEtcThenUsrLibThenTheKernel) {
  struct utsname kernel {};
  ASSERT_EQ(uname(&kernel), 0);
  Write("etc/os-release", "PRETTY_NAME=\"Fixture Linux 1\"\n");
  Write("usr/lib/os-release", "PRETTY_NAME=\"Vendor Linux 2\"\n");
  // The name comes from etc/os-release under the root, and the release from uname rather than from
  // the files.
  TOsVersion version = ReadOsVersion(Root);
  EXPECT_EQ(version.Name, "Fixture Linux 1");
  EXPECT_EQ(version.Release, kernel.release);

  // A file without a usable PRETTY_NAME falls through to usr/lib/os-release, and with neither file
  // the kernel's system name is used.
  Write("etc/os-release", "garbled \x01\x02 no name\n");
  EXPECT_EQ(ReadOsVersion(Root).Name, "Vendor Linux 2");

  Remove("etc/os-release");
  Remove("usr/lib/os-release");
  EXPECT_EQ(ReadOsVersion(Root).Name, kernel.sysname);
}

TEST_F(SystemRoot, HugeFilesAreReadUpTo64KiBAndNoLineIsReadShort) {
  // The name lies beyond the limit: not seen.
  Write("etc/os-release", std::string(SystemFileLimit, '#') + "\nPRETTY_NAME=\"Too far\"\n");
  struct utsname kernel {};
  ASSERT_EQ(uname(&kernel), 0);
  // Only the first SystemFileLimit bytes are read, so a name after that much padding is never seen
  // and the kernel name is used.
  EXPECT_EQ(ReadOsVersion(Root).Name, kernel.sysname);

  // The name comes first, then a megabyte of lines.
  std::string padding;
  while (padding.size() < (1u << 20)) padding += "KEY=value\n";
  Write("etc/os-release", "PRETTY_NAME=\"Near\"\n" + padding);
  // A file beyond the limit is not rejected whole: a name within the limit is still found.
  EXPECT_EQ(ReadOsVersion(Root).Name, "Near");

  // The name straddles the limit: not read as the part before the cut.
  Write("usr/lib/os-release", "PRETTY_NAME=\"Vendor Linux 2\"\n");
  std::string lines;
  while (lines.size() < SystemFileLimit - 40) lines += "KEY=value\n";
  lines += std::string(SystemFileLimit - 16 - lines.size(), '#') + "\n";
  // The lines end 15 bytes short of the limit, so the 24-byte PRETTY_NAME line is cut after its
  // first 15 bytes. That partial line must be dropped rather than parsed, leaving the name from
  // usr/lib.
  ASSERT_EQ(lines.size(), SystemFileLimit - 15);
  Write("etc/os-release", lines + "PRETTY_NAME=\"Cut Linux\"\n");
  EXPECT_EQ(ReadOsVersion(Root).Name, "Vendor Linux 2");

  // Memory fields beyond the limit come from the kernel.
  std::string memInfo = "CommitLimit: 10 kB\nCommitted_AS: 4 kB\n";
  while (memInfo.size() < SystemFileLimit) memInfo += "Filler: 1 kB\n";
  // MemTotal and MemAvailable lie past the limit, so the physical pair comes from the kernel. The
  // commit pair was read in time and gives 10 kB total and 10 − 4 = 6 kB available.
  Write("proc/meminfo", memInfo + "MemTotal: 123456789 kB\nMemAvailable: 4 kB\n");
  const TMemoryStatus status = ReadMemoryStatus(Root);
  EXPECT_EQ(status.TotalPhys, KernelTotals().TotalPhys);
  EXPECT_EQ(status.TotalPageFile, 10240u);
  EXPECT_EQ(status.AvailPageFile, 6144u);
}

TEST_F(SystemRoot, MemoryFromTheKernelWhenMeminfoIsMissingOrGarbled) {
  const TMemoryStatus kernel = KernelTotals();
  // A missing, binary or unparsable meminfo each falls back to the kernel totals, with the
  // available amount never above the total.
  for (const char* text : {static_cast<const char*>(nullptr), "\x7f" "ELF garbage", "MemTotal: lots\n"}) {
    if (text) Write("proc/meminfo", text);
    const TMemoryStatus status = ReadMemoryStatus(Root);
    EXPECT_EQ(status.TotalPhys, kernel.TotalPhys) << (text ? text : "missing");
    EXPECT_EQ(status.TotalPageFile, kernel.TotalPageFile) << (text ? text : "missing");
    EXPECT_LE(status.AvailPhys, status.TotalPhys);
  }
  // With a complete file, every field comes from it: 4096 − 1024 = 3072 kB of commit is left.
  Write("proc/meminfo", "MemTotal: 2048 kB\nMemAvailable: 1024 kB\nCommitLimit: 4096 kB\nCommitted_AS: 1024 kB\n");
  const TMemoryStatus status = ReadMemoryStatus(Root);
  EXPECT_EQ(status.TotalPhys, 2048u * 1024);
  EXPECT_EQ(status.AvailPhys, 1024u * 1024);
  EXPECT_EQ(status.TotalPageFile, 4096u * 1024);
  EXPECT_EQ(status.AvailPageFile, 3072u * 1024);
}

TEST_F(SystemRoot, UsageOverTheTimeSinceTheLastReading) {
  const TFakeClock clock;
  TCpuUsageMeter meter(Root);
  // Each step: the stat text written (empty: removed), milliseconds passed, expected usage.
  const struct {
    std::string Stat;
    std::int64_t AfterMs;
    std::uint32_t Usage;
  } steps[] = {
      {CpuLine(1000, 1000), 0, 0},      // the first reading only starts counting
      {CpuLine(1100, 1300), 100, 0},    // within 500 ms: the cached value
      {CpuLine(1100, 1300), 400, 2500}, // 100 busy of 400 since the first reading
      {CpuLine(1100, 1300), 500, 2500}, // no time passed for the processors: the last value
      {CpuLine(1133, 1300), 500, 10000},
      {CpuLine(1134, 1302), 500, 3333}, // rounded to the nearest hundredth of a percent
      {CpuLine(1000, 1000), 500, 3333}, // counters that went back: the last value stands
      {CpuLine(1000, 1100), 500, 0},    // and counting goes on from there
      {"", 500, 0},                     // unreadable
      {"cpu oops\n", 500, 0},           // garbled
      {CpuLine(1300, 1200), 500, 7500}, // compared with the last good reading
  };
  // The clock advances before each reading, so AfterMs is the time since the previous reading, not
  // since the start.
  for (const auto& s : steps) {
    if (s.Stat.empty())
      Remove("proc/stat");
    else
      Write("proc/stat", s.Stat);
    TFakeClock::Advance(s.AfterMs);
    EXPECT_EQ(meter.Read(), s.Usage) << s.Stat << " after " << s.AfterMs;
  }
}

// After the clock moves back 1000 ms, the meter counts again at once instead of waiting: 100 busy
// of 200 gives 5000. That reading starts a new 500 ms interval, so 499 ms later the cached 5000
// returns even though the counters changed.
TEST_F(SystemRoot, AClockThatWentBackRestartsTheInterval) {
  const TFakeClock clock;
  TCpuUsageMeter meter(Root);
  Write("proc/stat", CpuLine(0, 0));
  EXPECT_EQ(meter.Read(), 0u);
  Write("proc/stat", CpuLine(100, 100));
  TFakeClock::Advance(-1000);
  EXPECT_EQ(meter.Read(), 5000u);
  Write("proc/stat", CpuLine(100, 200));
  TFakeClock::Advance(499);
  EXPECT_EQ(meter.Read(), 5000u);
}

TEST(MeasureCpu, GivesTheThreadItsProcessorsBackAndMeasuresOnX86) {
  cpu_set_t before, after;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  TSystemInfo info;
  // The indices include a negative and a large value, and the thread's processor affinity must
  // come back unchanged after each measurement. Frequency and loop rate are measured only on
  // x86-64 and stay 0 elsewhere.
  for (const int index : {-3, 2, DefaultLoopBufferIndex, 40}) {
    LoopBufferIndex = index;
    MeasureCpu(info);
    ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&before, &after)) << index;
#if defined(__x86_64__)
    EXPECT_GT(info.CpuFrequency, 0u) << index;
    EXPECT_GT(info.LoopRate, 0u) << index;
#else
    EXPECT_EQ(info.CpuFrequency, 0u);
#endif
  }
  // LoopBufferIndex is global, so it is set back to the default for the tests that follow.
  LoopBufferIndex = DefaultLoopBufferIndex;
  EXPECT_FALSE(MeasureFailed);
}

#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
namespace {
// Runs in a child process whose address space is cut so that the largest buffer cannot be had.
[[noreturn]] void MeasureWithoutMemory() {
  // Caps the process at 256 MiB of address space, so measuring with the largest buffer must fail,
  // zero both fields and set MeasureFailed.
  const rlimit limit{std::uint64_t(256) << 20, std::uint64_t(256) << 20};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
  TSystemInfo info;
  info.CpuFrequency = info.LoopRate = 1;
  LoopBufferIndex = MaxLoopBufferIndex;
  MeasureCpu(info);
  if (!MeasureFailed || info.CpuFrequency != 0 || info.LoopRate != 0) std::_Exit(3);
  // After the failure, a call with a small buffer must leave the fields at 7, which shows the
  // measurement is not tried again. Exit codes 2 to 4 tell which step went wrong.
  LoopBufferIndex = 2;
  info.CpuFrequency = info.LoopRate = 7;
  MeasureCpu(info);
  std::_Exit(info.CpuFrequency == 7 && info.LoopRate == 7 ? 0 : 4);
}
}  // namespace

TEST(MeasureCpuDeathTest, AFailedMeasurementGivesZerosAndIsNotTriedAgain) {
  // As a death test this runs in a child process, so the lowered limit and the failure flag stay
  // out of the test process.
  EXPECT_EXIT(MeasureWithoutMemory(), ::testing::ExitedWithCode(0), "");
}
#endif

TEST(GatherSystemInfo, FillsTheRecordFromThisMachine) {
  struct utsname kernel {};
  ASSERT_EQ(uname(&kernel), 0);
  // GatherSystemInfo fills the record that SysInfo returns. The checks are bounds rather than
  // exact values, since the figures come from the machine running the test: usage within 0 to
  // 10000 hundredths of a percent, available amounts not above their totals, and on x86-64 a
  // 12-character vendor string.
  GatherSystemInfo();
  const TSystemInfo& info = SysInfo();
  EXPECT_GT(info.MemoryStatus.TotalPhys, 0u);
  EXPECT_LE(info.MemoryStatus.AvailPhys, info.MemoryStatus.TotalPhys);
  EXPECT_LE(info.MemoryStatus.AvailPageFile, info.MemoryStatus.TotalPageFile);
  EXPECT_EQ(info.CounterFrequency, TimerFrequency);
  EXPECT_GE(info.Cores, 1);
  EXPECT_LE(info.CpuUsage, 10000u);
  EXPECT_EQ(info.OsVersion.Release, kernel.release);
  EXPECT_FALSE(info.OsVersion.Name.empty());
#if defined(__x86_64__)
  EXPECT_EQ(info.Vendor.size(), 12u);
  EXPECT_NE(info.Signature, 0u);
  EXPECT_GT(info.CpuFrequency, 0u);
  EXPECT_GT(info.LoopRate, 0u);
#endif
}
