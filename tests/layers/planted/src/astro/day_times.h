#pragma once
// Stand-in for the real header; only the include lines matter to the check.
#include "shell/program.h"
