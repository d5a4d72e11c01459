// Texts in tests: literals as QString, QString as std::string for gtest's
// comparisons, and QString values printed as text in failures.
#pragma once

#include <QString>

#include <ostream>
#include <string>

inline QString S(const char* text)
{
    return QString::fromUtf8(text);
}

inline std::string Str(const QString& text)
{
    return text.toStdString();
}

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
