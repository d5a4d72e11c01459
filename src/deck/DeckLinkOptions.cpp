/*
 * Translates LINKCSV encoding names into codes and puts the script's link settings back to their
 * defaults.
 */
#include "deck/DeckLinkOptions.h"

#include "deck/TDeck.h"

#include <iterator>

bool CsvEncodingFromName(const QString& name, quint8& code)
{
    // The position is the code, so the order must match TCsvEncoding: " utf8 " is trimmed and
    // upper-cased, matches the third name and gives 2.
    static const char* const kNames[] = {"ANSI", "UTF7", "UTF8", "UTF16", "UTF16BE"};
    const QString key = name.trimmed().toUpper();
    for (quint8 i = 0; i < quint8(std::size(kNames)); ++i) {
        if (key == QLatin1String(kNames[i])) {
            code = i;
            return true;
        }
    }
    return false;
}

void TDeckScript::ResetLinkSettings()
{
    const TDeckLinkOptions defaults;
    // The escape sets stay: every validation resets them at its start.
    TLinkReadSettings read;
    read.Encode = LinkRead.Encode;
    read.EncodeCsv = LinkRead.EncodeCsv;
    // Assigning the whole struct also resets fields added to it later; the settings below need a
    // line each.
    LinkRead = read;
    LinkNoMulti = defaults.LinkNoMulti;
    LinkRandom = defaults.LinkRandom;
    LinkTrim = defaults.LinkTrim;
    LinkMultiCopy = defaults.LinkMultiCopy;
    LinkFill = defaults.LinkFill;
    LinkFillCount = defaults.LinkFillCount;
    LinkMultiColumns.Clear();
    LinkMultiUsed = true;
    LinkMulDis.clear();
    ClearLinkFileDates();
    LabelMerge = false;
}
