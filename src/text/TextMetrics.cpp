#include "text/TextMetrics.h"

#include "platform/FontResolver.h"
#include "toolkit/NumberText.h"

namespace {

// A deck measures the same words in the same fonts on every card; shaping
// them is most of the cost of laying text out. Each thread keeps its own
// tables, bounded, and starts afresh when the program's fonts change.
constexpr size_t kMaxFonts = 64;
constexpr size_t kMaxTexts = 8192;
constexpr qsizetype kMaxTextLength = 256;

struct TThreadAdvances {
    int Generation = -1;
    std::unordered_map<QString, std::shared_ptr<TTextMetrics::TAdvances>> Fonts;
};

std::shared_ptr<TTextMetrics::TAdvances> AdvancesOf(const QFont& font)
{
    thread_local TThreadAdvances tables;
    if (FontResolver::FontsChangedSince(tables.Generation))
        tables.Fonts.clear();
    // What the key leaves out but the advances depend on.
    const QString key = font.key() + QLatin1Char('|') + QString::number(int(font.hintingPreference()))
        + QLatin1Char('|') + QString::number(int(font.styleStrategy())) + (font.kerning() ? u'k' : u'-');
    auto found = tables.Fonts.find(key);
    if (found == tables.Fonts.end()) {
        if (tables.Fonts.size() >= kMaxFonts)
            tables.Fonts.clear();
        found = tables.Fonts.emplace(key, std::make_shared<TTextMetrics::TAdvances>()).first;
    }
    return found->second;
}

QString CodeText(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

} // namespace

TTextMetrics::TTextMetrics(const QFont& font)
    : m_font(font), m_advances(AdvancesOf(font)), m_thread(std::this_thread::get_id()), m_float(font), m_int(font)
{
    m_ascent = m_int.ascent();
    m_height = m_int.ascent() + m_int.descent();
    m_space = Width(QStringLiteral(" "));
}

double TTextMetrics::Advance(const QString& text) const
{
    // The tables belong to the thread that made these metrics.
    if (text.size() > kMaxTextLength || std::this_thread::get_id() != m_thread)
        return m_float.horizontalAdvance(text);
    const auto found = m_advances->find(text);
    if (found != m_advances->end())
        return found->second;
    const double advance = m_float.horizontalAdvance(text);
    if (m_advances->size() >= kMaxTexts)
        m_advances->clear();
    m_advances->emplace(text, advance);
    return advance;
}

int TTextMetrics::Width(const QString& text) const
{
    return text.isEmpty() ? 0 : RoundHalfEvenInt(Advance(text));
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
