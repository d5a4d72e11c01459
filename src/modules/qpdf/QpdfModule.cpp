/*
 * Exports one C-named entry point that hands out a static table of PDF functions, whose order must
 * match the fields of TQpdfFunctions.
 */
#include "labels/QpdfLibrary.h"
#include "modules/qpdf/QpdfParts.h"

extern "C" __attribute__((visibility("default"))) const void* QuillorQpdfModule()
{
    static const TQpdfFunctions table{QpdfModule::PdfPageCount,   QpdfModule::FinishPdf,
                                      QpdfModule::MergePdfs,      QpdfModule::AppendPdfFiles,
                                      QpdfModule::WritePdfFormFields, QpdfModule::ReadPdfModule};
    return &table;
}
