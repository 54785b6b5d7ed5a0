// Valdrune: with arguments, reports on standard output; without, the program on the terminal.

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_stdout.h"
#include "app/data_folder.h"
#include "app/main_program.h"
#include "app/screen_picture.h"
#include "pc/bgi.h"
#include "pc/crt.h"
#include "pc/disk.h"
#include "pc/exit.h"
#include "pc/fd_out.h"
#include "pc/host_printer.h"
#include "pc/text_out.h"
#include "shell/program.h"
#include "term/terminal.h"

namespace {

// A program on the real terminal in folder: run gets it ready-made (its monochrome choice set)
// and gives the exit code. The terminal is restored as this scope unwinds, before any message
// is printed.
int OnTerminal(const std::filesystem::path& folder, const std::function<int(vd::Program&)>& run) {
  pc::Crt crt;
  pc::Bgi bgi;
  bgi.SetTextScreen(&crt);
  const std::unique_ptr<pc::Printer> printer = pc::MakeHostPrinter();
  pc::Disk disk(folder);
  pc::ErrorOutput err;
  try {
    term::Terminal terminal(crt, bgi);
    vd::Program program(vd::Devices{crt, terminal, terminal, bgi, *printer, disk});
    program.g.MonochromeDisplay = terminal.Monochrome() ? 1 : 0;
    return run(program);
  } catch (const pc::ProgramExit& e) {
    return e.code;
  } catch (const pc::RuntimeError& e) {
    err << "Runtime error " << e.code << ": " << e.text << "\n";
    return e.code;
  } catch (const term::TerminalError& e) {
    err << "valdrune: " << e.what() << "\n";
    return 1;
  }
}

int RunInteractive(const std::filesystem::path& folder) {
  return OnTerminal(folder, [](vd::Program& program) { return vd::MainProgram(program); });
}

// A graphics command's screen on the terminal (valdrune graph PLACE with no -o): the program's
// own drawing with its key line, until SPACE or Esc.
int ShowOnTerminal(const vd::PlaceRun& run, const std::function<void(vd::Program&)>& draw) {
  std::setlocale(LC_CTYPE, "");  // typed characters decode as the terminal sends them
  return OnTerminal(run.folder(), [&](vd::Program& program) {
    vd::SetCommandState(program, run);
    draw(program);
    return 0;
  });
}

}  // namespace

int main(int argc, char** argv) {
  // A file that grows past the user's file-size limit is a write fault the program reports as
  // such ("Runtime error 101"), with the terminal restored, rather than a signal that kills it.
  std::signal(SIGXFSZ, SIG_IGN);
  // The program's files live in the current folder; one that was deleted under the shell has no
  // path. The command line still answers --help and --version; everything else says why not.
  std::error_code folderFault;
  const std::filesystem::path folder = std::filesystem::current_path(folderFault);
  if (argc > 1) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    return vd::RunCommandLineOnStdout(args, folderFault ? std::filesystem::path() : folder,
                                      terminal ? ShowOnTerminal : nullptr);
  }
  // Only the character type, and only for the terminal: typed characters decode as it sends
  // them, while numbers keep the C locale's decimal point; the reports need no locale at all.
  std::setlocale(LC_CTYPE, "");
  pc::ErrorOutput err;
  if (folderFault) {
    err << "valdrune: the current folder cannot be used (" << folderFault.message()
        << "); change to a folder that exists and start the program there\n";
    return 1;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    err << "valdrune: the program needs a terminal on its standard input and output; "
           "for reports without the screen, see valdrune --help\n";
    return 1;
  }
  try {
    const std::optional<std::filesystem::path> dataFolder = vd::ProgramDataFolder(folder, err);
    if (!dataFolder) return 1;
    return RunInteractive(*dataFolder);
  } catch (const std::exception& e) {
    err << "valdrune: " << e.what() << "\n";
    return 1;
  }
}
