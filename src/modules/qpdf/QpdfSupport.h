// Small helpers around qpdf shared by every PDF operation: names and texts
// between Qt and qpdf, reading a file, writing a document at a compression
// level. qpdf reports failures with exceptions; these helpers turn them into
// false and a reason.
#pragma once

#include <QByteArray>
#include <QString>

#include <qpdf/QPDF.hh>

#include <string>

std::string Utf8(const QString& text);
QString FromUtf8(const std::string& text);

// Reads a PDF file into pdf; false with the reason when it cannot be read.
bool ReadPdf(QPDF& pdf, const QString& file, QString& error);
// The same for a file the program has just written (a draft to finish),
// read whole into bytes when it is small enough: qpdf reads a file a few
// bytes at a time, each after a seek, and that many system calls took a
// third of finishing a large deck's PDF. bytes must outlive pdf.
bool ReadPdfWhole(QPDF& pdf, const QString& file, QByteArray& bytes, QString& error);

// Writes the document to target (compression level 0 none .. 3 maximum;
// keepPdfA leaves out object streams). The target is replaced only by a
// complete new file; otherwise error gets the reason (the system's words
// when it refused) and the old file stays.
bool WritePdf(QPDF& pdf, const QString& target, int level, bool keepPdfA, QString& error);
