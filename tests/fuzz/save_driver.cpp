// Saves a file over and over through the program's save code until it is killed: DEFAULTS.VLD
// ("defaults"), a file of 56-byte records ("records") or a timetable written as text lines
// ("report"), each save alternating between two contents. The crash test kills it at random moments
// and checks what is left on the disk.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "crash_contents.h"
#include "pc/disk.h"
#include "pc/exit.h"
#include "settings/defaults_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER defaults|records|report\n", argv[0]);
    return 2;
  }
  pc::Disk disk(argv[1]);
  const std::string mode = argv[2];
  try {
    for (unsigned i = 0;; ++i) {
      const bool second = (i % 2) == 0;  // the first save writes the second content
      if (mode == "defaults") {
        const auto bytes = crash::DefaultsContent(second);
        vd::DefaultsImage image;
        std::memcpy(image.data(), bytes.data(), image.size());
        if (vd::WriteDefaultsFile(disk, image) != 0) return 3;
      } else if (mode == "report") {
        pc::TextFile f;
        if (disk.RewriteText(f, crash::kReportFileName) != 0) return 3;
        for (const std::string& line : crash::ReportLines(second)) f.WriteLn(line);
        if (!f.Close()) return 4;
      } else {
        pc::RecordFile f;
        if (disk.Rewrite(f, crash::kRecordFileName, crash::kRecordSize) != 0) return 3;
        const auto bytes = crash::RecordContent(second);
        for (std::size_t at = 0; at < bytes.size(); at += crash::kRecordSize) {
          f.Write(std::span(bytes).subspan(at, crash::kRecordSize));
        }
        f.Close();
      }
    }
  } catch (const pc::RuntimeError& e) {
    std::fprintf(stderr, "Runtime error %d: %s\n", e.code, e.text.c_str());
    return e.code;
  }
}
