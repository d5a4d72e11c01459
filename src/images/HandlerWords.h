// The keyword parameters of the picture and effect directives.
#pragma once

#include <QString>

#include <initializer_list>

// The position of the upper-cased, trimmed text among the words; -1 for none.
inline int WordIndex(const QString& text, std::initializer_list<const char*> words)
{
    const QString upper = text.trimmed().toUpper();
    int i = 0;
    for (const char* word : words) {
        if (upper == QLatin1String(word))
            return i;
        ++i;
    }
    return -1;
}
