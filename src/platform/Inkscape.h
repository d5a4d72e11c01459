// SVG pictures converted to PNG by Inkscape (Debian package inkscape), run
// from an argument list, never through a shell, with a time limit.
#pragma once

#include <QString>

// The Inkscape program of the setting inkscape_exe ("inkscape" when it is
// empty); empty, with problem naming the Debian package, when missing.
QString InkscapeProgram(const QString& setting, QString* problem = nullptr);

// Writes the drawing area of the SVG as a PNG at 300 pixels per inch, with
// the command line of Inkscape 1 or, with oldCommandLine, that of the
// versions before it. False, with error, when Inkscape fails or writes no
// file.
bool SvgToPng(const QString& inkscape, const QString& svg, const QString& png, bool oldCommandLine,
    QString* error = nullptr);
