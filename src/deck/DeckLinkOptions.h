// The settings of the LINK directives (LINKSEP .. LINKCSV) and the few
// stored values the deck keeps for others without reading them itself.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// LINKCSV encodings.
enum TCsvEncoding : quint8 { kCsvAnsi, kCsvUtf7, kCsvUtf8, kCsvUtf16, kCsvUtf16BE };

struct TDeckLinkOptions {
    QChar LinkSeparator = QLatin1Char(',');
    QString LinkLineBreak = QStringLiteral("#LINE#BREAK#");
    QString LinkTab;
    QString LinkTrue = QStringLiteral("True");
    QString LinkFalse = QStringLiteral("False");
    bool LinkNoMulti = true;   // cleared when LINKMULTI names a column
    bool LinkRandom = false;

    bool LinkAdo = false;      // reset by every validation
    bool LinkUni = true;
    bool LinkFont = false;
    bool LinkFill = false;
    int LinkFillCount = 0;
    bool LinkTrim = true;
    bool LinkMultiCopy = true;
    QString LinkEncode = QStringLiteral("\",;[]{}"); // reset by every validation
    QString LinkEncodeCsv;     // reset by every validation
    quint8 LinkCsvEncoding = kCsvAnsi;

    // The lists of the LINK switches: LINKMULDIS fields, LINKEXEC entries
    // and the LINKCOLOR entries "LABEL,FIELD" of the modes F, B, N, S.
    QStringList LinkMulDis;
    QStringList LinkExec;
    std::array<QStringList, 4> LinkColors;
    bool LinkMultiUsed = true;   // some LINK used the LINKMULTI entries
    // Where on-line sheets are downloaded from: the key is appended
    // URL-encoded. Empty: the sheet service's export address.
    QString SheetExportAddress;

    QString OutputFolder;      // "/OUTPUT=": where SAVE puts names without a folder
    int UserRangeStart = 0;    // the main window's Start and End boxes; 0: all
    int UserRangeEnd = 0;

    // What every validation puts back, LINK lines or not.
    void ResetForValidation()
    {
        LinkAdo = false;
        LinkEncode = TDeckLinkOptions().LinkEncode;
        LinkEncodeCsv.clear();
        LinkExec.clear();
        for (QStringList& list : LinkColors)
            list.clear();
    }
};

// The LINKCSV code of an encoding name (trimmed, any case); false for an
// unknown name.
bool CsvEncodingFromName(const QString& name, quint8& code);
