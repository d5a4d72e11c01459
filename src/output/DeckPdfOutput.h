// The deck's PDF files: the options of the main window's PDF output (from
// the settings) and of a SAVEPDF line (from its flags), and the SAVEPDF
// files the build writes after its last card.
#pragma once

#include "output/PdfExport.h"

class TDeck;
class TLog;
struct TPDFData;

// The main window's PDF: the script's name as title and the settings
// pdf_author, pdf_open, pdf_jpeg, pdf_compress, pdf_level, pdf_a.
TPdfOptions MainWindowPdfOptions(const TDeck& deck);

// A SAVEPDF file: its name as title, pdf_author and the line's flags.
TPdfOptions SavePdfOptions(const TDeck& deck, const QString& fileName, const TPDFData& data);

// The CMYK copy of a SAVEPDF file (flag C) beside it, "_CMYK.pdf", made by
// Ghostscript with the settings pdf_convert_exe and gscript_cmd and the
// line's ICC profile; false with the reason in error.
bool SavePdfCmykCopy(const TDeck& deck, const QString& pdf, const TPDFData& data, QString& error);

// Every SAVEPDF entry in order: "Saving PDF...", the name expanded (a
// leading "?" asks before an existing file is replaced), made safe, given
// the extension ".pdf" and the script's folder when it has none; then
// "...<file> saved." once written (and its CMYK copy with flag C), or the
// reason after the line's number and "...<file> not saved.", a failed
// output of the build.
void SaveDeckPdfs(TDeck& deck, TLog& log);
