// The options in force.
#include "app/options.h"

Options g_options;
