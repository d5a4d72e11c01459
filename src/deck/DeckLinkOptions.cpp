#include "deck/DeckLinkOptions.h"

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
