#include "platform/engine/document.h"

namespace zt::engine {

int Document::fontIndex(const FontSpec& f)
{
    // Layouts use a handful of fonts; a linear search from the end finds the recent one first.
    for (int i = int(fonts.size()) - 1; i >= 0; --i)
        if (fonts[size_t(i)] == f)
            return i;
    fonts.push_back(f);
    return int(fonts.size()) - 1;
}

} // namespace zt::engine
