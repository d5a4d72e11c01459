// A validated deck of 2.54 x 2.54 cm cards at 300 dots per inch (300 x 300
// pixels, so 0.254 cm is 30 pixels, 10 % of the card and 9.6 CSS pixels),
// on which the HTML directives run as the build runs them.
#pragma once

#include "TextTestSupport.h"

#include <ostream>

// Texts shown as texts when a comparison fails.
namespace testing::internal {
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
} // namespace testing::internal

class HtmlDeck : public TextDeck {
protected:
    void SetUp() override { Start(QString::fromLatin1(kHtmlDeck)); }

    static constexpr const char* kHtmlDeck = "CARDS=4\nCARDSIZE=2.54,2.54\nDPI=300\n";

    // The build takes the settings when the deck is validated: after the
    // test changed them, the deck is validated again to see them.
    void Revalidate() { Start(QString::fromLatin1(kHtmlDeck)); }

    // The deck of script on a white card.
    void Start(const QString& script)
    {
        ASSERT_TRUE(Validate(script));
        deck.Run.ResetDrawingState();
        deck.Run.ResetCardState();
        surface.Begin(deck.Script().CardWidthPx, deck.Script().CardHeightPx);
        surface.Painter().fillRect(surface.Image().rect(), Qt::white);
    }

    const THtmlFontTable& Fonts() const { return deck.Run.HtmlFonts; }
    // The tag's column, empty when the tag is unknown.
    QString Style(const QString& tag) const
    {
        const int index = Fonts().IndexOf(tag);
        return index < 0 ? QString() : Fonts().At(index).Style;
    }
    // The log lines since the last call.
    QStringList NewLogLines()
    {
        const QStringList lines = log.History().mid(m_seen);
        m_seen = log.History().size();
        return lines;
    }

private:
    qsizetype m_seen = 0;
};
