// One HTMLIMAGE definition of a deck, found by its key: the picture (or
// pictures) an HTML text shows in place of the key, with its size, place,
// margins and switches.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct THImage {
    QString Key;              // upper-cased unless CaseSensitive
    QString Files;            // the resolved file, or several joined by "|"
    int FileCount = 1;
    int Width = 0;            // pixels; hundredths of the font size with FontRelative
    int Height = 0;           // 0 with FontRelative: automatic
    quint8 Align = 0;         // 0 none, 1 top, 2 middle, 3 bottom, 4 float left, 5 float right,
                              // 6 float left clear, 7 float right clear
    int Angle = 0;
    QString MarginTop = QStringLiteral("0");
    QString MarginBottom = QStringLiteral("0");
    QString MarginLeft = QStringLiteral("0");
    QString MarginRight = QStringLiteral("0");
    QString FontTag;          // the tag of the variable text
    double PosX = 50;         // the variable text's place, percent of the picture
    double PosY = 50;
    int Alpha = 100;
    QString Css;
    bool CaseSensitive = false;
    bool NoResize = false;
    bool OverText = false;
    bool AdjustMargins = false;
    bool NoSmoothing = false;
    bool VarText = false;
    bool TextUnder = false;
    bool FontRelative = false;
    quint8 RepeatMode = 0;    // 0 none, 1 stretched, 2 repeated, 3 sliced by the text's length

    // Picture n (from 1) as an img source: item (n - 1) modulo the count,
    // "'" written as "&#39;" and "\" as "/".
    QString FileForIndex(int n) const
    {
        QString file = Files;
        if (FileCount > 1) {
            const QStringList items = Files.split(QLatin1Char('|'));
            file = items[((n - 1) % items.size() + items.size()) % items.size()];
        }
        file.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return file;
    }
};
