// The module's own forms of the PDF operations the program reaches through
// labels/QpdfLibrary.h (their meaning is told where the program declares
// them: labels/PdfPages.h, output/PdfFinishing.h, output/PdfMerge.h,
// output/PdfFormFields.h).
#pragma once

#include <QString>
#include <QStringList>

class TDeck;
struct TPdfInfo;

namespace QpdfModule {

int PdfPageCount(const QString& fileName);
bool FinishPdf(const QString& draft, const QString& target, const TPdfInfo& info, QString& error);
void MergePdfs(TDeck& deck);
bool AppendPdfFiles(const QStringList& files, const QString& target, QString& error);
void WritePdfFormFields(TDeck& deck);
QString ReadPdfModule(const QString& pdfFile, const QString& commentPrefix, bool withNames);

} // namespace QpdfModule
