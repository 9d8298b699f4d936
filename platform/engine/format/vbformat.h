#pragma once
// The output formats of report fields are the runtime's Format (platform/runtime/vb_format.h).
#include "platform/runtime/vb_format.h"
namespace zt::engine { using com::formatValue; }
