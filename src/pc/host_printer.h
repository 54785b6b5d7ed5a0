#pragma once
// The printer on the host. By default the system's print spooler (the CUPS commands lpstat and lp
// found on PATH, started without a shell): ready when a default destination exists and accepts
// jobs; a text job is sent as one job when it is closed; a raw dump is sent with "-o raw" so every
// byte passes unchanged. With VALDRUNE_PRINTER set to a path, output is appended to that file or
// device instead, and the printer is ready when the path can be opened for writing. Without a
// spooler and without the variable the printer is simply never ready.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/printer.h"

namespace pc {

// Runs a program found on PATH with the given arguments (argv[0] is the program's name), feeding
// it `input` on its standard input; returns its exit status, or nullopt when it could not be
// started, was killed, or outran its time. Its standard output is collected into *output when
// output is not null; its standard error is dropped (it would land on the program's screen).
using CommandRunner = std::function<std::optional<int>(
    const std::vector<std::string>& argv, const std::string& input, std::string* output)>;

// The runner that starts real processes: posix_spawnp with an argument vector, never a shell, in
// the C locale so that the spooler's answers can be read; a child still running after
// timeoutMs is killed.
CommandRunner SpawnRunner(int timeoutMs = 20000);

// The printer of this host, from the environment (VALDRUNE_PRINTER, PATH).
std::unique_ptr<Printer> MakeHostPrinter();
// The same choice from given values: a non-empty printerPath gives the file printer, otherwise
// the spooler reached through runner.
std::unique_ptr<Printer> MakeHostPrinter(const char* printerPath, CommandRunner runner);
// A printer that appends to path (the VALDRUNE_PRINTER form).
std::unique_ptr<Printer> MakeFilePrinter(std::string path);
// A printer on the spooler, reached through runner.
std::unique_ptr<Printer> MakeSpoolerPrinter(CommandRunner runner);

// The default destination named in the answer of "lpstat -d", without an instance; empty when
// there is none or the name could be taken for an option.
std::string DefaultDestination(const std::string& lpstatAnswer);
// True when the answer of "lpstat -a NAME" says that NAME accepts requests.
bool AcceptsRequests(const std::string& lpstatAnswer, const std::string& name);

}  // namespace pc
