#include "pc/keyboard.h"

#include "pc/crt.h"

namespace pc {

std::string ReadLine(Crt& crt, Keyboard& keyboard) {
  constexpr std::size_t kMax = 127;
  std::string line;
  for (;;) {
    const int k = keyboard.ReadKey();
    if (k == 0) {
      keyboard.ReadKey();
    } else if (k == key::kEnter) {
      crt.WriteLn();
      return line;
    } else if (k == key::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        crt.Write("\b \b");
      }
    } else if (k == key::kEsc) {
      for (; !line.empty(); line.pop_back()) crt.Write("\b \b");
    } else if (k >= 32 && k != 127 && line.size() < kMax) {
      line.push_back(static_cast<char>(k));
      crt.Write(std::string(1, static_cast<char>(k)));
    }
  }
}

}  // namespace pc
