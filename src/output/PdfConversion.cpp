/*
 * Proposes picture names for a PDF's pages, keeps the DPI in the ini file, and runs Ghostscript
 * once both the program and the PDF are found.
 */
#include "output/PdfConversion.h"

#include "platform/Ghostscript.h"
#include "platform/IniAccess.h"
#include "platform/OutsideProgram.h"

#include <QFileInfo>

namespace {

const QString kMain = QStringLiteral("main");
const QString kDpiKey = QStringLiteral("pdf_convert_dpi");

} // namespace

QString ProposedPagePattern(const QString& pdf, QChar numberCharacter)
{
    const QString suffix = QFileInfo(pdf).suffix();
    // The extra 1 takes off the dot. Only the last extension goes: "deck.v2.pdf" with "#" gives
    // "deck.v2#.png".
    const QString stem = suffix.isEmpty() ? pdf : pdf.left(pdf.size() - suffix.size() - 1);
    return stem + numberCharacter + QStringLiteral(".png");
}

int ConversionDpi(const QString& text)
{
    bool ok = false;
    const int dpi = text.trimmed().toInt(&ok);
    // Empty text or "300.5" is no whole number and gives 0.
    return ok ? dpi : 0;
}

QString StoredConversionDpi()
{
    return QString::number(IniReadInt(kMain, kDpiKey, 300));
}

QString CheckPdfConversion(const TPdfConversion& conversion)
{
    const QString program = conversion.Ghostscript.isEmpty() ? QString::fromLatin1(kGhostscriptProgram)
                                                              : conversion.Ghostscript;
    if (FindTool(program, QStringLiteral("ghostscript")).isEmpty())
        return QStringLiteral("Ghostscript executable not found");
    if (!QFileInfo(conversion.Pdf).isFile())
        return QStringLiteral("PDF file not found");
    return QString();
}

bool ConvertPdfPages(const TPdfConversion& conversion, QChar numberCharacter, QString& error)
{
    error = CheckPdfConversion(conversion);
    if (!error.isEmpty())
        return false;
    const int dpi = ConversionDpi(conversion.DpiText);
    // Stored after the checks but before the run, so a failed check leaves the old DPI while a
    // failed run still remembers the new one.
    IniWriteInt(kMain, kDpiKey, dpi);
    return PdfToImages(conversion.Ghostscript, conversion.Pdf, conversion.Pattern, dpi, numberCharacter, &error);
}
