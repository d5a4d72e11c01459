/*
 * Prints an editor's text through QsciPrinter and adds a header and a footer to the pages.
 * PrintScript starts the run; the base class then calls formatPage, which cuts the two bands out
 * of the text area and draws the title and the page number in them.
 */
#include "app/TScriptPrinter.h"

#include <Qsci/qsciscintilla.h>

#include <QFont>
#include <QPainter>

namespace {

constexpr double kHeaderMm = 15;
constexpr double kFooterMm = 15;
constexpr double kIndentMm = 2;
constexpr int kPrintTabWidth = 8;

int MmToPixels(const QPrinter& printer, double mm)
{
    // An inch is 25.4 mm: 15 mm at 600 dpi gives 354.3, rounded to 354 pixels.
    return qRound(mm / 25.4 * printer.resolution());
}

} // namespace

TScriptPrinter::TScriptPrinter(const QString& title, PrinterMode mode) : QsciPrinter(mode), m_title(title)
{
    setDocName(title);
    setPageMargins(QMarginsF(25, 25, 15, 25), QPageLayout::Millimeter);
    setCopyCount(1);
}

bool TScriptPrinter::PrintScript(QsciScintilla& editor)
{
    const int tabWidth = editor.tabWidth();
    editor.setTabWidth(kPrintTabWidth);
    // The highlighter's colours on white paper, whatever the editor's
    // background.
    editor.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE, QsciScintillaBase::SC_PRINT_COLOURONWHITE);
    const int printed = printRange(&editor);
    editor.setTabWidth(tabWidth);
    return printed > 0;
}

void TScriptPrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber)
{
    const int header = MmToPixels(*this, kHeaderMm);
    const int footer = MmToPixels(*this, kFooterMm);
    const int indent = MmToPixels(*this, kIndentMm);
    const QRect headerBand(area.left() + indent, area.top(), area.width() - 2 * indent, header);
    const QRect footerBand(area.left() + indent, area.bottom() - footer + 1, area.width() - 2 * indent, footer);
    // Done before the drawing test: the base class also calls with drawing false for pages it only
    // measures, and both kinds of call must leave the text the same room, or the page breaks would
    // differ.
    area.adjust(0, header, 0, -footer);
    if (!drawing)
        return;
    painter.save();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(headerBand, Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter.drawText(footerBand, Qt::AlignRight | Qt::AlignVCenter, QString::number(pageNumber));
    painter.restore();
}
