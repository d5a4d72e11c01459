// The steps of HTMLTEXT that turn its text into the document an engine
// renders: the text's preparation, the font tags around it, the two builds
// of the document with its tables, pictures and style blocks, the property
// names of the engine and the body element.
#pragma once

#include <QString>

class TCardRun;

// Character codes, the HTML expressions of the card, "#LINE#BREAK#" as
// "<br>" and the leading blanks as "&nbsp;".
QString PrepareHtmlText(TCardRun& run, const QString& text, int card, int frame);

// The secondary font (each paragraph with the next font of the list with
// perParagraph, else every paragraph with font2) and the main font around
// the whole.
QString WrapHtmlFontTags(const QString& text, const QString& font1, const QString& font2, const QString& separator,
                         bool perParagraph);

struct THtmlDocumentRequest {
    QString MainTag;
    int LayoutWidth = 0;
    double FontDelta = 0;
    bool InsideTags = false;        // HTMLIMAGE keys also inside tags (flag O)
    bool MarginsInPercent = false;  // setting html_imgmar_old
    bool ScaleImages = false;       // pictures follow the fonts' size (flag M)
    int Engine = 1;                 // whose property names the document uses
};

// What the builds found besides the document.
struct THtmlDocumentInfo {
    bool BelowZero = false;   // a font size would have fallen to 0 or below
    bool NoTagActed = false;  // the document equals the text: no font tag acted
};

// The document of the final build (after a first build that sets the base
// size), with the table pass, the pictures and both style blocks in front,
// in the engine's property names.
QString BuildHtmlDocument(TCardRun& run, const QString& text, const THtmlDocumentRequest& request,
                          THtmlDocumentInfo* info = nullptr);

// The properties written in the embedded browser's form, in the form of
// engine (0 rich text, 1 the HTML library, 2 the embedded browser, 3 the
// external browser).
QString HtmlForEngine(const QString& document, int engine);

// The body around the document for the engine: none for 0, with the
// background colour for the others.
QString HtmlBody(const QString& document, int engine, const QString& colour);
inline QString HtmlBodyForEngineA(const QString& document, const QString& colour)
{
    return HtmlBody(document, 1, colour);
}
