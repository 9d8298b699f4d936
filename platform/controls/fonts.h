#pragma once
// The fonts the system asks for by name ("Tahoma", the Persian faces of the layouts), once per
// process, for every widget, grid and report.

#include <QString>
#include <QStringList>

namespace zt::controls {

// "Tahoma" is drawn with Tahoma itself when its file is installed (Debian's fonts-wine:
// Tahoma's advance widths and line spacing, with the Arabic and Persian letters), loaded for
// the process from tahomaFiles() (bold emboldened from the regular face; the engine draws
// bold Tahoma in reports with DejaVu Sans Bold); without them with DejaVu Sans (close to Tahoma's proportions,
// with the Persian letters). Either way Noto Sans Arabic covers what the face lacks, and the
// Persian display faces (Nazanin, Titr, Traffic, ...) are drawn with Noto Naskh Arabic. Safe to
// call any number of times.
void installFontSubstitutions();

// Where Tahoma's regular and bold files are looked for.
QStringList tahomaFiles();

// Loads the given font files for the process and answers the family that "Tahoma" is then
// drawn with: "Tahoma" when one of them loaded, "DejaVu Sans" when none exists or loads.
QString loadTahoma(const QStringList& files);

// The family "Tahoma" is drawn with in this process (after installFontSubstitutions()).
QString tahomaFace();

} // namespace zt::controls
