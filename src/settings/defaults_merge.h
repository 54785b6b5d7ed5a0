#pragma once
// Two programs saving the defaults of one folder: a save writes the settings this program changed
// since it last read the file or saved over what the file holds now, so a setting another program
// saved in the meantime stays. A setting both changed, to different values, keeps the other
// program's value and is said so.

#include <string>
#include <vector>

#include "settings/defaults_file.h"

namespace vd {

struct DefaultsMerge {
  DefaultsRecord record;               // what to write
  std::vector<std::string> conflicts;  // one line for the user per setting left as it was
};

// base: the settings this program last read from the file or last saved; wanted: what it would
// save now; now: the file as it is. The settings go as the editor asks them: the summer-time start
// and end rules (month, day and number) and the Fajr and Isha options each as one setting.
DefaultsMerge MergeDefaults(const DefaultsRecord& base, const DefaultsRecord& wanted,
                            const DefaultsRecord& now);

}  // namespace vd
