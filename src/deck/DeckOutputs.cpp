/*
 * Stores each PDF module under its result and source names and returns it by bounds-checked index.
 */
#include "deck/DeckOutputs.h"

void TDeckOutputs::AddPdfModule(const TModulePDF& module)
{
    PdfModules.AddObject(module.ResultFile + QLatin1Char('|') + module.SourceFile, module);
}

const TModulePDF* TDeckOutputs::GetPdfModule(int index) const
{
    return index >= 0 && index < PdfModules.Count() ? PdfModules.ObjectAs<TModulePDF>(index) : nullptr;
}
