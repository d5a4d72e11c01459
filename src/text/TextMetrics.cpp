#include "text/TextMetrics.h"

#include "toolkit/NumberText.h"

namespace {

QString CodeText(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

} // namespace

TTextMetrics::TTextMetrics(const QFont& font) : m_font(font), m_float(font), m_int(font)
{
    m_ascent = m_int.ascent();
    m_height = m_int.ascent() + m_int.descent();
    m_space = Width(QStringLiteral(" "));
}

int TTextMetrics::Width(const QString& text) const
{
    return text.isEmpty() ? 0 : RoundHalfEvenInt(m_float.horizontalAdvance(text));
}

int TTextMetrics::CharWidth(char32_t code) const
{
    if (code <= 0xFFFF)
        return RoundHalfEvenInt(m_float.horizontalAdvance(QChar(char16_t(code))));
    return Width(CodeText(code));
}

int TTextMetrics::LeftBearing(char32_t code) const
{
    return code <= 0xFFFF ? m_int.leftBearing(QChar(char16_t(code))) : 0;
}

int TTextMetrics::RightBearing(char32_t code) const
{
    return code <= 0xFFFF ? m_int.rightBearing(QChar(char16_t(code))) : 0;
}
