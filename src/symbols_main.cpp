// valdrune-symbols: draws the cells of the terminal's symbol pictures with chafa, for valdrune,
// which starts it when it first shows one. Requests come on standard input and the cells go to
// standard output, each as a 32-bit little-endian length and that many bytes
// (term::EncodeSymbolRequest, term::EncodeSymbolCells); it ends at the end of its input. A
// program of its own, so that chafa and GLib (their start-up code included) stay out of
// valdrune's, whose reports start in well under a millisecond.

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "symbols/chafa_cells.h"
#include "term/symbols.h"

namespace {

bool ReadAll(int fd, char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t got = read(fd, data, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t put = write(fd, data, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

// The largest request: 4096 x 4096 cells of 2 x 2 samples would be 64 MB; no terminal is that big.
constexpr std::uint32_t kMaxRequest = 16u << 20;

}  // namespace

int main(int argc, char**) {
  if (argc != 1) {
    static constexpr char kUsage[] =
        "valdrune-symbols: valdrune starts this program itself; it takes no arguments\n";
    WriteAll(2, kUsage, sizeof kUsage - 1);
    return 2;
  }
  for (;;) {
    char head[4];
    if (!ReadAll(0, head, 4)) return 0;
    const std::uint32_t length = term::Le32(std::string_view(head, 4));
    if (length > kMaxRequest) return 1;
    std::string request(length, '\0');
    if (!ReadAll(0, request.data(), length)) return 1;
    const std::optional<term::SymbolRequest> q = term::DecodeSymbolRequest(request);
    const std::string reply =
        term::Framed(q ? term::EncodeSymbolCells(symbols::ChafaCells(*q)) : std::string());
    if (!WriteAll(1, reply.data(), reply.size())) return 1;
  }
}
