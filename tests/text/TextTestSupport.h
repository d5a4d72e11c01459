// A validated deck of 6 x 3 cm cards at 100 dots per inch (236 x 118
// pixels) and a card surface, on which single TEXT, TEXTFONT and FONT lines
// run as the build runs them; and whole builds of small scripts.
#pragma once

#include "engine/BuildSupport.h"
#include "engine/TCardContext.h"
#include "engine/TDirectiveCall.h"
#include "engine/THandlerTable.h"
#include "text/TextJob.h"
#include "text/TextLineReader.h"
#include "toolkit/CommandIds.h"

#include <QDir>
#include <QImage>

class TextDeck : public BuildRun {
protected:
    static constexpr const char* kDeck = "CARDS=4\nCARDSIZE=6,3\nDPI=100\n";

    void SetUp() override
    {
        ASSERT_TRUE(Validate(QString::fromLatin1(kDeck)));
        deck.Run.ResetDrawingState();
        deck.Run.ResetCardState();
        surface.Begin(deck.Script().CardWidthPx, deck.Script().CardHeightPx);
        surface.Painter().fillRect(surface.Image().rect(), Qt::white);
    }

    TDirectiveCall Call(int id, const QString& params) const
    {
        TDirectiveCall call;
        call.Id = id;
        call.Params = params;
        call.LineIndex = 2;
        return call;
    }

    // The line's reading for the card, as TEXT (or TEXTFONT) does it.
    TTextJob Read(const QString& params, bool textFont = false, int card = 1)
    {
        TCardContext context(engine.CardServices(), deck.Script(), deck.Run, surface, card);
        return ReadTextLine(context, Call(textFont ? Cmd::TEXTFONT : Cmd::TEXT, params), textFont);
    }

    // The directive's handler on the card.
    bool Run(int id, const QString& params, int card = 1)
    {
        TCardContext context(engine.CardServices(), deck.Script(), deck.Run, surface, card);
        const TDirectiveHandler handler = DirectiveHandlers().Find(id);
        EXPECT_NE(handler, nullptr);
        return handler != nullptr && handler(context, Call(id, params));
    }

    QImage Card() { return surface.Image().convertToFormat(QImage::Format_RGB32); }

    // A fresh white card.
    void Clear()
    {
        surface.Painter().fillRect(surface.Image().rect(), Qt::white);
    }

    // Writes the picture for a look when QUILLOR_TEXT_PNG names a folder.
    static void Save(const QImage& picture, const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUILLOR_TEXT_PNG");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    TCardSurface surface;
};

// The rectangle of the pixels darker than the threshold (sum of channels);
// an empty rectangle when there are none.
inline TRect InkBounds(const QImage& picture, int threshold = 3 * 160, const QRect& within = QRect())
{
    const QRect area = within.isNull() ? picture.rect() : within & picture.rect();
    TRect bounds{area.right() + 1, area.bottom() + 1, area.left() - 1, area.top() - 1};
    bool any = false;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) >= threshold)
                continue;
            any = true;
            bounds.Left = std::min(bounds.Left, x);
            bounds.Top = std::min(bounds.Top, y);
            bounds.Right = std::max(bounds.Right, x + 1);
            bounds.Bottom = std::max(bounds.Bottom, y + 1);
        }
    return any ? bounds : TRect();
}

inline int CountPixels(const QImage& picture, QRgb colour, const QRect& within = QRect())
{
    const QRect area = within.isNull() ? picture.rect() : within & picture.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (picture.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    return count;
}
