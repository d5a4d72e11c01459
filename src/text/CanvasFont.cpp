#include "text/CanvasFont.h"

#include "platform/FontResolver.h"

#include <algorithm>

int FontSizeToPixels(int size)
{
    // MulDiv: the product rounded (size * 4 / 3 never ends in a half).
    const qint64 pixels = (qint64(size) * 96 * 2 + (size >= 0 ? 72 : -72)) / (72 * 2);
    return int(std::clamp<qint64>(pixels, 1, kMaxFontPixels));
}

QString ResolvedFontFamily(const QString& name)
{
    // Most decks draw with one or two faces: the last few answers of this
    // thread spare the shared resolver's lock.
    struct TEntry {
        QString Name;
        QString Family;
    };
    thread_local TEntry recent[4];
    thread_local int next = 0;
    for (const TEntry& entry : recent)
        if (!entry.Name.isNull() && entry.Name == name)
            return entry.Family;
    QString family = FontResolver::Instance().Resolve(name).Family;
    if (family.isEmpty())
        family = name.trimmed();
    recent[next] = {name, family};
    next = (next + 1) % 4;
    return family;
}

QFont CanvasQFont(const TCanvasFont& font, int size, bool smoothing)
{
    QFont q(ResolvedFontFamily(font.Name));
    q.setPixelSize(FontSizeToPixels(size));
    q.setBold(font.Bold);
    q.setItalic(font.Italic);
    q.setUnderline(font.Underline);
    q.setStrikeOut(font.StrikeOut);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(smoothing ? QFont::PreferAntialias : QFont::NoAntialias);
    return q;
}

QFont CanvasQFont(const TCanvasFont& font, bool smoothing)
{
    return CanvasQFont(font, font.Size, smoothing);
}
