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

// How a linked source is read (LINKSEP, LINKNEW, LINKTAB, LINKBOOL, LINKUNI,
// LINKFONT, LINKENCODE, LINKENCCSV, LINKCSV): the readers take it as the
// script keeps it.
struct TLinkReadSettings {
    QChar Separator = QLatin1Char(',');   // of text and CSV files
    QString LineBreak = QStringLiteral("#LINE#BREAK#");
    QString Tab;
    QString TrueWord = QStringLiteral("True");
    QString FalseWord = QStringLiteral("False");
    bool Uni = true;
    bool Font = false;
    QString Encode = QStringLiteral("\",;[]{}"); // cell characters written as codes; reset by every validation
    QString EncodeCsv;                           // the same for text files; reset by every validation
    quint8 CsvEncoding = kCsvAnsi;
};

struct TDeckLinkOptions {
    TLinkReadSettings LinkRead;
    bool LinkNoMulti = true;   // cleared when LINKMULTI names a column
    bool LinkRandom = false;

    bool LinkAdo = false;      // reset by every validation
    bool LinkFill = false;
    int LinkFillCount = 0;
    bool LinkTrim = true;
    bool LinkMultiCopy = true;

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

    // What every validation puts back, LINK lines or not.
    void ResetForValidation()
    {
        LinkAdo = false;
        LinkRead.Encode = TLinkReadSettings().Encode;
        LinkRead.EncodeCsv.clear();
        LinkExec.clear();
        for (QStringList& list : LinkColors)
            list.clear();
    }
};

// The LINKCSV code of an encoding name (trimmed, any case); false for an
// unknown name.
bool CsvEncodingFromName(const QString& name, quint8& code);
