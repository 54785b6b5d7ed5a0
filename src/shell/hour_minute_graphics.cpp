#include <cstdlib>
#include <string>

#include "pc/bgi.h"
#include "shell/toolkit.h"

namespace vd {

void DrawHourMinute(Program& p, long double value, char positiveLetter, char negativeLetter, int gx,
                    int gy) {
  const HourMinute hm = SplitHourMinute(value);
  const long long m = std::llabs(hm.m);
  const std::string text =
      std::to_string(std::llabs(hm.h)) + ":" + (m < 10 ? "0" : "") + std::to_string(m);
  p.bgi.outtextxy(gx, gy, text);
  if (hm.h == 0 && hm.m == 0) return;
  const char letter = value > 0 ? positiveLetter : negativeLetter;
  p.bgi.outtextxy(gx + p.bgi.textwidth(text), gy, std::string(1, letter));
}

}  // namespace vd
