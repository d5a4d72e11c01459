// The script's text on paper: the editor's colours on white, the script's
// file name in the header and the page number in the footer (Arial),
// margins of 25, 15, 25 and 25 mm with 15 mm for the header and the footer,
// tabs of 8 columns, one copy.
#pragma once

#include <Qsci/qsciprinter.h>

class QsciScintilla;

class TScriptPrinter : public QsciPrinter {
public:
    explicit TScriptPrinter(const QString& title, PrinterMode mode = ScreenResolution);

    // Prints the editor's whole text; the editor's own tab width comes back
    // afterwards. False when nothing could be printed.
    bool PrintScript(QsciScintilla& editor);

    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override;

private:
    QString m_title;
};
