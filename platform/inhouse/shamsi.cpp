#include "platform/inhouse/shamsi.h"

namespace zt::inhouse::shamsi {

int fullYear(int twoDigitYear, int currentYear)
{
    int y = currentYear - currentYear % 100 + twoDigitYear;
    if (y > currentYear + 50)
        y -= 100;
    else if (y < currentYear - 50)
        y += 100;
    return y;
}

} // namespace zt::inhouse::shamsi
