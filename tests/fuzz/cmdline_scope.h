#pragma once
// What the command-line fuzz targets leave to the commands' own tests: remind hands the process
// to another program that waits for the prayer times, and a picture written with -o FILE goes to
// a file of the input's choosing instead of to the output the targets check.

#include <algorithm>
#include <string>
#include <vector>

inline bool RunsOrWritesElsewhere(const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "remind") return true;
  return std::any_of(args.begin(), args.end(), [](const std::string& a) {
    return a.rfind("-o", 0) == 0 || a.rfind("--output", 0) == 0;
  });
}
