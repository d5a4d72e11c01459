#include "deck/DeckLinkOptions.h"

#include "deck/TDeck.h"

#include <iterator>

bool CsvEncodingFromName(const QString& name, quint8& code)
{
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
    LinkSeparator = defaults.LinkSeparator;
    LinkLineBreak = defaults.LinkLineBreak;
    LinkTab = defaults.LinkTab;
    LinkTrue = defaults.LinkTrue;
    LinkFalse = defaults.LinkFalse;
    LinkNoMulti = defaults.LinkNoMulti;
    LinkRandom = defaults.LinkRandom;
    LinkUni = defaults.LinkUni;
    LinkTrim = defaults.LinkTrim;
    LinkMultiCopy = defaults.LinkMultiCopy;
    LinkFont = defaults.LinkFont;
    LinkFill = defaults.LinkFill;
    LinkFillCount = defaults.LinkFillCount;
    LinkCsvEncoding = defaults.LinkCsvEncoding;
    LinkMultiColumns.Clear();
    LinkMultiUsed = true;
    LinkMulDis.clear();
    ClearLinkFileDates();
    LabelMerge = false;
}
