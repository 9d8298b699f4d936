#pragma once
// The output formats of report fields are the runtime's Format (platform/com/vb_format.h).
#include "platform/com/vb_format.h"
namespace zt::engine { using com::formatValue; }
