#pragma once
// The fonts the system asks for by name ("Tahoma", the Persian faces of the layouts) are not
// free; they are substituted by name, once per process, for every widget, grid and report.

namespace zt::controls {

// "Tahoma" is drawn with DejaVu Sans (close to Tahoma's proportions and line spacing, with
// the Persian letters), Noto Sans Arabic covering what it lacks; the Persian display faces
// (Nazanin, Titr, Traffic, ...) with Noto Naskh Arabic. Safe to call any number of times.
void installFontSubstitutions();

} // namespace zt::controls
