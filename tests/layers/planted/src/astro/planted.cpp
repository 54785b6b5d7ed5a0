// A pure computation file that reaches up into the report layer: the layers check must refuse it.
#include "astro/day_times.h"
#include "timetable/report.h"
