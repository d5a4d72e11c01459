// MERGEPDF and PDFMERGE: new PDF files assembled from pages of other PDF
// files, page ranges taken in turn, pages turned by a quarter, a half or
// three quarters.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TDeck;

// The pages (from 1) a range names in a document of pageCount pages: items
// n, a-b (either way round) and a- (to the last page) joined by commas, or
// a range with "#" expanded first; empty: every page. Pages beyond the
// document are left out.
std::vector<int> PdfRangePages(const QString& range, int pageCount);

// The quarter turns of a rotation text in degrees: 45 to below 135 turns
// by 90, 135 to below 225 by 180, 225 to below 315 by 270, anything else
// (and a text that is no number) not at all.
int PdfRotation(const QString& text);

// Writes every merge of the deck in order. A source that cannot be read or
// a result that cannot be written is reported and that merge skipped.
void MergePdfs(TDeck& deck);

// Every page of the files, in the order given, into one new document at
// target; the target is replaced only by the complete result. False with
// the reason in error when a file cannot be read or the target written.
bool AppendPdfFiles(const QStringList& files, const QString& target, QString& error);
