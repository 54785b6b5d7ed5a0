#include "app/graph_command.h"

#include "app/command_place.h"
#include "app/screen_picture.h"
#include "graph/prayer_graph.h"
#include "shell/modes.h"

namespace vd {

int GraphCommand(const CommandArgs& a, const CommandContext& context, pc::TextOut&,
                 pc::TextOut& err) {
  const bool onTerminal = a.output.empty() && context.showOnTerminal;
  if (a.output.empty() && !onTerminal)
    throw UsageError{
        "graph writes a PNG file: give -o FILE.png (on a terminal it shows the graph)"};
  const PictureSize size = ParsePictureSize(a.size);  // a bad size is said before any file is read
  const std::optional<Date> given = DateOperand(a, 1);
  PlaceRun run(a, context, err);
  const int year = given ? given->year : Today(run.place(), context).year;
  const auto draw = [year](Program& p) {
    p.g.MenuChoice = MainChoice::kYearGraph;
    p.g.Year = static_cast<std::int16_t>(year);
    RunPrayerGraph(p);
  };
  if (onTerminal) return context.showOnTerminal(run, draw);
  const std::optional<pc::Bgi> screen = DrawCommandScreen(run, draw);
  if (!screen) {
    err << "valdrune: the graph could not be drawn\n";
    return 1;
  }
  return WriteScreenPng(*screen, size, a.output, err);
}

}  // namespace vd
