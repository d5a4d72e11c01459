// The script text the editor's insert actions write: font lines, icon and
// HTML-picture lines from a label, a folder as a label sequence, missing labels
// and fonts, Lorem ipsum, chosen file names, and the conversion of FONT and
// TEXT lines to HTML lines. Lines end with "\n", the editor's line break.
#pragma once

#include "toolkit/Color.h"

#include <QString>
#include <QStringList>

struct TFontChoice {
    QString Family;
    int PointSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Colour = 0;
};

// "FONT=" (htmlCounter 0) or "HTMLFONT=font<htmlCounter>," then the quoted
// family, size, style letters and colour: FONT="Arial",12,B,#000000.
QString FontLine(const TFontChoice& font, int htmlCounter);

// A file chosen in the deck's folder is written by its bare name.
QString ChosenFileName(const QString& path, const QString& deckFolder);

// One "ICON=,key,key.png" line per key: the label's "|" items cut into pieces
// of keyLength characters (below 1 counts as 1), trimmed, without repeats,
// sorted, both without regard to case.
QString IconKeyLines(const QString& labelValue, int keyLength);
// One "HTMLIMAGE=,<open>key<close>,key.png,width,height,flags" line per key
// found between the delimiters, in order of first appearance.
QString HtmlImageLines(const QString& labelValue, const QString& opening, const QString& closing,
                       const QString& width, const QString& height, const QString& flags);

// {[name]="path1|
// path2"} for the files of a folder (sorted full paths); the first line only
// when there are none.
QString FolderLabelText(const QString& folderName, const QStringList& paths);

QString LoremIpsumText();
// "[name]=name1|...|name10" per missing label; "FONTCHANGE=name,Arial" per
// missing font; each line ended.
QString MissingLabelLines(const QStringList& names);
// The label names of the validation's "Missing: [NAME]" to-do entries, each
// once, in the order first met.
QStringList MissingLabelNames(const QStringList& todoEntries);
QString MissingFontLines(const QStringList& names);

// The script with its FONT lines as HTMLFONT and HTMLMARGINS lines and its
// TEXT lines as HTMLTEXT lines.
QString ConvertTextToHtml(const QString& script);
