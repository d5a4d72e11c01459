// Work handed to Ghostscript (Debian package ghostscript): the CMYK copy of
// a PDF and pictures of a PDF's pages. Ghostscript runs from an argument
// list (see CommandTemplate.h), never through a shell or a batch file, and
// a run that fails is reported.
#pragma once

#include <QChar>
#include <QString>

// The default of the setting gscript_cmd.
extern const char* const kGhostscriptCmykTemplate;

// The program of the setting pdf_convert_exe when it is empty.
inline constexpr char kGhostscriptProgram[] = "gs";

// Writes the CMYK copy beside the PDF (its name + "_CMYK.pdf") from the
// command template, with Ghostscript's output and errors in the files the
// template names ("gscript_log.txt" and "gscript_err.txt" beside the PDF in
// the default). The template's "{...}" group is kept, without its braces,
// when an ICC profile is given, and dropped otherwise. False, with error,
// when Ghostscript is missing, fails or writes no copy.
bool PdfToCmyk(const QString& commandTemplate, const QString& ghostscript, const QString& iccProfile,
    const QString& rgbPdf, QString* error = nullptr);

// The path of the CMYK copy of a PDF.
QString CmykPdfPath(const QString& rgbPdf);

// Renders every page of the PDF to a picture file: the device by the
// pattern's extension (.png png16m, .bmp bmp16m, .jpeg jpeg, .tiff
// tiff24nc, anything else png16m), each number character in the pattern
// replaced by the page number. False, with error, when Ghostscript is
// missing or fails.
bool PdfToImages(const QString& ghostscript, const QString& pdf, const QString& pattern, int dpi,
    QChar numberCharacter, QString* error = nullptr);

// Renders one page (1-based) of the PDF to a 24-bit BMP file at the
// resolution. False, with error, when Ghostscript is missing, fails or
// writes no file.
bool PdfPageToBmp(const QString& ghostscript, const QString& pdf, int page, int dpi, const QString& bmpFile,
    QString* error = nullptr);

// The Ghostscript program of the setting pdf_convert_exe ("gs" when it is
// empty); empty, with problem naming the Debian package, when missing.
QString GhostscriptProgram(const QString& setting, QString* problem = nullptr);

// The device PdfToImages uses for an output pattern.
QString GhostscriptDevice(const QString& pattern);
