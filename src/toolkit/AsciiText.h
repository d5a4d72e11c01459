// Case changes of ASCII text without Qt's lookup per character. The names
// of directives and labels are nearly always ASCII and are read on every
// line: for ASCII text these give what toUpper and toCaseFolded give; other
// text takes Qt's own road at the caller.
#pragma once

#include <QChar>
#include <QStringView>

#include <algorithm>

inline bool IsAsciiText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

inline QChar UpperAsciiChar(QChar c)
{
    const char16_t u = c.unicode();
    return QChar((u >= u'a' && u <= u'z') ? char16_t(u - (u'a' - u'A')) : u);
}

inline QChar LowerAsciiChar(QChar c)
{
    const char16_t u = c.unicode();
    return QChar((u >= u'A' && u <= u'Z') ? char16_t(u + (u'a' - u'A')) : u);
}

// Writes text with its ASCII letters upper-cased to out, which has room
// for text.size() characters; returns the end of what it wrote.
inline QChar* CopyUpperAscii(QStringView text, QChar* out)
{
    return std::transform(text.begin(), text.end(), out, UpperAsciiChar);
}

inline QChar* CopyLowerAscii(QStringView text, QChar* out)
{
    return std::transform(text.begin(), text.end(), out, LowerAsciiChar);
}
