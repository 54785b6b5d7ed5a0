#include "pc/host_printer.h"

namespace pc {

namespace {
class NoPrinter : public Printer {
 public:
  bool Ready() override { return false; }
  std::unique_ptr<TextSink> OpenText() override { return nullptr; }
  bool WriteRaw(std::string_view) override { return false; }
  bool EndRaw() override { return false; }
};
}  // namespace

CommandRunner SpawnRunner() {
  return [](const std::vector<std::string>&, const std::string&,
            std::string*) -> std::optional<int> { return std::nullopt; };
}

std::unique_ptr<Printer> MakeHostPrinter() {
  return std::make_unique<NoPrinter>();
}
std::unique_ptr<Printer> MakeFilePrinter(std::string) {
  return std::make_unique<NoPrinter>();
}
std::unique_ptr<Printer> MakeSpoolerPrinter(CommandRunner) {
  return std::make_unique<NoPrinter>();
}

}  // namespace pc
