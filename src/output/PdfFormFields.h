// MODULEPDF and PDFMODULE: editable text fields and check boxes added to a
// page of a PDF file, with their font, colours, alignment and appearance,
// so that any PDF reader shows and fills them; and the reverse, the fields
// of a PDF file written back as FONT and MODULEPDF lines.
#pragma once

#include <QString>

class TDeck;

// For each result and source pair in the order first met: the source with
// the pair's fields ("field1", "field2", ... in list order) written to the
// result. A missing source writes nothing; a result that cannot be
// written is reported.
void WritePdfFormFields(TDeck& deck);

// For each form field of the PDF in document order: a comment line (the
// prefix and the field's name), a FONT line when the font differs from
// the last one written, and a MODULEPDF line with the field's page,
// position and size in centimetres. Empty for a missing or unreadable file.
QString ReadPdfModule(const QString& pdfFile, const QString& commentPrefix, bool withNames);
