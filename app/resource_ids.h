// The program's resource table. The numbers it uses are in ui/program_ids.h.
#pragma once

#include "ui/program_ids.h"

// Registers the program's resource table; false when the layer refuses it.
bool RegisterProgramResources();
