// The measures of one font as the text layout counts them: whole pixels for
// the line height (ascent plus descent, the distance between two lines) and
// for the widths of lines and characters, fractional advances while words
// are summed into a line.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

#include <memory>
#include <thread>
#include <unordered_map>

class TTextMetrics {
public:
    explicit TTextMetrics(const QFont& font);

    const QFont& Font() const { return m_font; }
    int Height() const { return m_height; }
    int Ascent() const { return m_ascent; }
    // The advance of the text, unrounded.
    double Advance(const QString& text) const;
    // The advance rounded to whole pixels.
    int Width(const QString& text) const;
    int SpaceWidth() const { return m_space; }
    // The advance of one character (a code point) in whole pixels.
    int CharWidth(char32_t code) const;
    // Signed distances of the ink from the character's origin and advance;
    // negative where the ink reaches beyond them.
    int LeftBearing(char32_t code) const;
    int RightBearing(char32_t code) const;

    // The advances this thread measured in the same font, by text.
    using TAdvances = std::unordered_map<QString, double>;

private:
    QFont m_font;
    std::shared_ptr<TAdvances> m_advances;
    std::thread::id m_thread;
    QFontMetricsF m_float;
    QFontMetrics m_int;
    int m_height = 0;
    int m_ascent = 0;
    int m_space = 0;
};
