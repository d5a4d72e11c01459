/*
 * Passes the writing and reading of form fields to the qpdf module; without it, writing reports
 * the results as failed and reading gives an empty text.
 */
#include "output/PdfFormFields.h"

#include "deck/RunOutputs.h"
#include "deck/TDeck.h"
#include "labels/QpdfLibrary.h"

void WritePdfFormFields(TDeck& deck)
{
    if (deck.Run.PdfModules.empty() && deck.Script().PdfModuleCount() == 0)
        return;
    QString reason;
    if (const TQpdfFunctions* qpdf = QpdfFunctions(&reason)) {
        qpdf->WriteFormFields(deck);
        return;
    }
    // The modules sit in two lists, the script's and the run's, so both are walked; a null entry
    // of the script is passed over.
    for (int i = 0; i < deck.Script().PdfModuleCount(); ++i)
        if (const TModulePDF* module = deck.Script().GetPdfModule(i))
            OutputFailed(deck.Run, module->ResultFile, reason, nullptr);
    for (const TModulePDF& module : deck.Run.PdfModules)
        OutputFailed(deck.Run, module.ResultFile, reason, nullptr);
}

QString ReadPdfModule(const QString& pdfFile, const QString& commentPrefix, bool withNames)
{
    const TQpdfFunctions* qpdf = QpdfFunctions();
    return qpdf ? qpdf->ReadFormFields(pdfFile, commentPrefix, withNames) : QString();
}
