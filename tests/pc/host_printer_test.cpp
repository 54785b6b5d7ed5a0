// The host printer: the spooler through its commands (a scripted runner), the VALDRUNE_PRINTER
// file, and the runner that starts real processes without a shell.

#include "pc/host_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/headless_pc.h"

namespace {

// Holds NUL, CR, LF and Ctrl-Z among the 256 values, so a path that stops at or translates one of
// them fails the comparison. The counter is an int because an 8-bit one would wrap before reaching
// 256.
std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
  return s;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers the spooler's commands from a table and keeps every call.
struct FakeSpooler {
  struct Call {
    std::vector<std::string> argv;
    std::string input;
  };
  // Keyed by the whole argument list, so an answer applies only when program, options and order
  // all match. The value is the exit code and the text printed.
  std::map<std::vector<std::string>, std::pair<int, std::string>> answers;
  bool installed = true;
  std::vector<Call> calls;

  // The returned runner holds a pointer to this object, so the FakeSpooler must outlive every
  // printer made with it. Calls are recorded before the installed check, which lets a test see
  // what was tried even when nothing could be started; nullopt stands for that failure to start.
  pc::CommandRunner Runner() {
    return [this](const std::vector<std::string>& argv, const std::string& input,
                  std::string* output) -> std::optional<int> {
      calls.push_back({argv, input});
      if (!installed) return std::nullopt;
      const auto it = answers.find(argv);
      // Without a listed answer, lp succeeds and any other program exits with 1, so tests of
      // printing need no table.
      if (it == answers.end()) return argv[0] == "lp" ? 0 : 1;
      if (output) *output += it->second.second;
      return it->second.first;
    };
  }
};

TEST(SpoolerPrinter, ReadyWhenTheDefaultDestinationAcceptsJobs) {
  struct Case {
    std::string defaultAnswer, acceptAnswer;
    bool ready;
  };
  // Ready needs both a usable default destination and a queue that accepts jobs. The last case is
  // refused although its queue accepts: a name starting with a dash would read as an option on a
  // command line.
  const Case cases[] = {
      {"system default destination: office\n", "office accepting requests since Mon\n", true},
      {"system default destination: office/draft\n", "office accepting requests since Mon\n", true},
      {"system default destination: office\n",
       "office not accepting requests since Mon -\n\tpaper jam\n", false},
      {"no system default destination\n", "", false},
      {"system default destination: -x\n", "-x accepting requests since Mon\n", false},
  };
  for (const Case& c : cases) {
    FakeSpooler spooler;
    const std::string name = pc::DefaultDestination(c.defaultAnswer);
    spooler.answers[{"lpstat", "-d"}] = {0, c.defaultAnswer};
    // The answer is filed under the name DefaultDestination extracts, so Ready finds it only by
    // asking about that same name; any other query gets exit code 1.
    spooler.answers[{"lpstat", "-a", name}] = {0, c.acceptAnswer};
    auto printer = pc::MakeSpoolerPrinter(spooler.Runner());
    EXPECT_EQ(printer->Ready(), c.ready) << c.defaultAnswer << c.acceptAnswer;
  }
}

TEST(SpoolerPrinter, NotReadyWithoutASpooler) {
  FakeSpooler spooler;
  spooler.installed = false;
  // A null setting and an empty one both select the spooler, as the recorded lpstat call shows.
  auto printer = pc::MakeHostPrinter(nullptr, spooler.Runner());
  EXPECT_FALSE(printer->Ready());
  EXPECT_FALSE(pc::MakeHostPrinter("", spooler.Runner())->Ready());
  ASSERT_FALSE(spooler.calls.empty());
  EXPECT_EQ(spooler.calls[0].argv, (std::vector<std::string>{"lpstat", "-d"}));
}

TEST(SpoolerPrinter, NotReadyWhenLpstatFails) {
  FakeSpooler spooler;
  spooler.answers[{"lpstat", "-d"}] = {1, "system default destination: office\n"};
  EXPECT_FALSE(pc::MakeSpoolerPrinter(spooler.Runner())->Ready());
}

TEST(SpoolerPrinter, TextGoesAsOneJobWhenClosed) {
  FakeSpooler spooler;
  auto printer = pc::MakeSpoolerPrinter(spooler.Runner());
  pc::TextFile prn;
  prn.Attach(printer->OpenText());
  prn.WriteLn("line one");
  prn.WriteLn("line two");
  // Lines are held back until Close, which starts lp once with the whole text as its input.
  EXPECT_TRUE(spooler.calls.empty());
  EXPECT_TRUE(prn.Close());
  ASSERT_EQ(spooler.calls.size(), 1u);
  EXPECT_EQ(spooler.calls[0].argv, (std::vector<std::string>{"lp", "-s", "-t", "Valdrune"}));
  EXPECT_EQ(spooler.calls[0].input, "line one\r\nline two\r\n");
}

TEST(SpoolerPrinter, RawDumpPassesEveryByteUnchanged) {
  FakeSpooler spooler;
  auto printer = pc::MakeSpoolerPrinter(spooler.Runner());
  EXPECT_TRUE(printer->WriteRaw(AllBytes()));
  // Joins the bytes already written: everything up to EndRaw is one job, and the raw option goes
  // with it.
  EXPECT_TRUE(printer->WriteRaw(std::string("\x1a\r\n", 3)));
  EXPECT_TRUE(printer->EndRaw());
  ASSERT_EQ(spooler.calls.size(), 1u);
  EXPECT_EQ(spooler.calls[0].argv,
            (std::vector<std::string>{"lp", "-s", "-t", "Valdrune", "-o", "raw"}));
  EXPECT_EQ(spooler.calls[0].input, AllBytes() + "\x1a\r\n");
  // A second dump is a job of its own.
  printer->WriteRaw("x");
  printer->EndRaw();
  EXPECT_EQ(spooler.calls.back().input, "x");
}

TEST(SpoolerPrinter, FailedJobIsReported) {
  FakeSpooler spooler;
  // Must equal the text job's argument list exactly, or the fake would fall back to success for
  // lp.
  spooler.answers[{"lp", "-s", "-t", "Valdrune"}] = {1, ""};
  auto printer = pc::MakeSpoolerPrinter(spooler.Runner());
  pc::TextFile prn;
  prn.Attach(printer->OpenText());
  prn.WriteLn("x");
  EXPECT_FALSE(prn.Close());
}

TEST(FilePrinter, AppendsTextJobsAndRawBytes) {
  vt::ScratchFolder folder;
  const auto path = folder / "lpt1";
  vt::WriteBytes(path, {'o', 'l', 'd'});
  // A path that is not empty selects the file printer, which works here with no runner at all.
  auto printer = pc::MakeHostPrinter(path.c_str(), nullptr);
  EXPECT_TRUE(printer->Ready());
  pc::TextFile prn;
  prn.Attach(printer->OpenText());
  prn.WriteLn("report");
  EXPECT_TRUE(prn.Close());
  EXPECT_TRUE(printer->WriteRaw(AllBytes()));
  EXPECT_TRUE(printer->EndRaw());
  EXPECT_EQ(ReadText(path), "oldreport\r\n" + AllBytes());
}

TEST(FilePrinter, NotReadyWhenThePathCannotBeOpened) {
  vt::ScratchFolder folder;
  EXPECT_FALSE(pc::MakeFilePrinter((folder / "missing" / "lpt1").string())->Ready());
  EXPECT_FALSE(pc::MakeFilePrinter(folder.Path().string())->Ready());  // a folder
  // A pipe nobody reads is not ready, and asking does not hang.
  const auto fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for writing normally blocks until a reader appears, so the check has to open it
  // without waiting.
  EXPECT_FALSE(pc::MakeFilePrinter(fifo.string())->Ready());
  auto broken = pc::MakeFilePrinter((folder / "missing" / "lpt1").string());
  EXPECT_FALSE(broken->WriteRaw("x"));
  EXPECT_FALSE(broken->EndRaw());
}

TEST(SpawnRunner, FeedsInputAndCollectsOutputWithoutAShell) {
  const auto run = pc::SpawnRunner();
  std::string out;
  EXPECT_EQ(run({"cat"}, AllBytes(), &out), 0);
  EXPECT_EQ(out, AllBytes());
  // Arguments are never seen by a shell.
  out.clear();
  // A shell would expand the variable, run id, and treat the bar as a pipe; here echo prints all
  // four arguments literally.
  EXPECT_EQ(run({"echo", "$HOME;", "`id`", "|", "*"}, "", &out), 0);
  EXPECT_EQ(out, "$HOME; `id` | *\n");
  EXPECT_EQ(run({"false"}, "", nullptr), 1);
}

TEST(SpawnRunner, LargeInputAndOutputDoNotStall) {
  const auto run = pc::SpawnRunner();
  // 3 MiB is far more than a pipe holds. A runner that wrote all its input before reading would
  // stall: cat blocks on its full output and stops reading, and both sides wait for ever. The
  // bytes changed every 997 places make lost or shifted blocks show up in the comparison.
  std::string big(3 << 20, 'x');
  for (std::size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>(i);
  std::string out;
  EXPECT_EQ(run({"cat"}, big, &out), 0);
  EXPECT_EQ(out, big);
}

TEST(SpawnRunner, ChildThatStopsReadingEarlyDoesNotKillUs) {
  const auto run = pc::SpawnRunner();
  // The child exits without reading, so writes meet a closed pipe. That raises SIGPIPE, which by
  // default would end the test process; the runner must survive it and still return the child's
  // exit code.
  EXPECT_EQ(run({"true"}, std::string(4 << 20, 'x'), nullptr), 0);
  EXPECT_EQ(run({"head", "-c", "1"}, std::string(4 << 20, 'x'), nullptr), 0);
}

TEST(SpawnRunner, MissingProgramAndTimeout) {
  // nullopt means there is no exit code to report: the program did not start, the argument list
  // was empty, or the time limit ran out. It stays distinct from a program that ran and failed,
  // such as false with 1.
  EXPECT_EQ(pc::SpawnRunner()({"valdrune-no-such-program"}, "", nullptr), std::nullopt);
  EXPECT_EQ(pc::SpawnRunner()({}, "", nullptr), std::nullopt);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pc::SpawnRunner(200)({"sleep", "10"}, "", nullptr), std::nullopt);
  // Well below the 10 s sleep, so waiting for the child to finish by itself would fail here, while
  // a slow machine still has room.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The printer recognises lpstat's answers by their English wording, which a translated locale
// would change, so children must run with LC_ALL set to C.
TEST(SpawnRunner, AnswersInTheCLocale) {
  std::string out;
  EXPECT_EQ(pc::SpawnRunner()({"printenv", "LC_ALL"}, "", &out), 0);
  EXPECT_EQ(out, "C\n");
}

}  // namespace
