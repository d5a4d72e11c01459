/*
 * Turns the deck's stored cards into indexed frames and hands them one by one to a TGifAnimation,
 * which Close then completes. The first usable card settles what later frames share: their size
 * and, with SinglePalette, their colour table. Failures are judged after the loop, from the frame
 * count, Close and the added flag. The two option functions carry the same struct from and to the
 * settings keys.
 */
#include "output/AnimatedGif.h"

#include "deck/TDeck.h"
#include "output/TPageReport.h"
#include "platform/IniAccess.h"
#include "shell/THost.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/ValueChecks.h"

#include "platform/GifFile.h"

#include <QList>

namespace {

// The index of exactly that colour in the frame's table; -1 when absent.
int IndexOf(const QImage& frame, QRgb colour)
{
    const QList<QRgb> table = frame.colorTable();
    for (qsizetype i = 0; i < table.size(); ++i) {
        // The mask drops the alpha byte, so 0xFFFFFFFF and 0x00FFFFFF are the same white; of
        // duplicate entries the first wins.
        if ((table[i] & 0xFFFFFFu) == (colour & 0xFFFFFFu))
            return int(i);
    }
    return -1;
}

} // namespace

bool SaveAnimatedGif(TDeck& deck, const QString& fileName, const TAnimatedGifOptions& options, QString* error)
{
    const QString colourText = options.TransparentColor.trimmed();
    const QRgb transparent = IsColorText(colourText) ? ToQColor(HexToColor(colourText)).rgb() : qRgb(255, 255, 255);
    // Hundredths of a second by integer division: 1250 gives 125, 9 gives 0. The upper bound is
    // the most a GIF's 16-bit delay field holds.
    const int delay = qBound(0, options.DelayMs / 10, 65535);
    TGifAnimation animation(fileName, TGifAnimationOptions{0, options.SinglePalette, options.Packed});
    const Qt::ImageConversionFlags exact = Qt::ThresholdDither | Qt::AvoidDither;
    QList<QRgb> sharedTable;
    QSize size;
    int frames = 0;
    bool added = true;
    for (const int num : TPageReport::StoredCards(deck)) {
        deck.Host().ProcessEvents();
        if (num < deck.Run.RangeStart() || num > deck.Run.RangeEnd())
            continue;
        QImage card = deck.CardStore.Card(num);
        if (card.isNull())
            continue;
        // Later cards are cropped or padded, not scaled: after a first card of 800 x 600, one of
        // 900 x 500 loses 100 columns on the right and gains 100 rows below.
        if (size.isEmpty())
            size = card.size();
        // Every frame takes the size of the first.
        if (card.size() != size)
            card = card.copy(QRect(QPoint(0, 0), size));
        card = card.convertToFormat(QImage::Format_RGB32);
        const QImage frame = options.SinglePalette && !sharedTable.isEmpty()
            ? card.convertToFormat(QImage::Format_Indexed8, sharedTable, exact)
            : card.convertToFormat(QImage::Format_Indexed8, exact);
        // Later frames are matched to this table, so a colour the first card lacks becomes a near
        // one.
        if (options.SinglePalette && sharedTable.isEmpty())
            sharedTable = frame.colorTable();
        // After one failure the short circuit adds no further frame.
        added = added && animation.AddIndexedFrame(frame, delay, options.Transparent ? IndexOf(frame, transparent) : -1);
        ++frames;
    }
    if (frames == 0) {
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("No card to write"));
        return false;
    }
    QString reason;
    // Close stands first so that it runs even when a frame failed.
    if (animation.Close(&reason) && added)
        return true;
    if (error)
        *error = reason;
    return false;
}

TAnimatedGifOptions StoredAnimatedGifOptions()
{
    const QString main = QStringLiteral("main");
    TAnimatedGifOptions options;
    // The defaults repeat those of TAnimatedGifOptions; change both together.
    options.DelayMs = IniReadInt(main, QStringLiteral("output_gifmsec"), 1000);
    options.Transparent = IniReadBool(main, QStringLiteral("output_giftrans"), false);
    options.TransparentColor = IniReadStr(main, QStringLiteral("output_giftranscolor"), QStringLiteral("#FFFFFF"));
    options.Packed = IniReadBool(main, QStringLiteral("output_gifpack"), false);
    options.SinglePalette = IniReadBool(main, QStringLiteral("output_gifoptimized"), false);
    return options;
}

void StoreAnimatedGifOptions(const TAnimatedGifOptions& options)
{
    const QString main = QStringLiteral("main");
    IniWriteInt(main, QStringLiteral("output_gifmsec"), options.DelayMs);
    IniWriteBool(main, QStringLiteral("output_giftrans"), options.Transparent);
    IniWriteStr(main, QStringLiteral("output_giftranscolor"), options.TransparentColor);
    IniWriteBool(main, QStringLiteral("output_gifpack"), options.Packed);
    IniWriteBool(main, QStringLiteral("output_gifoptimized"), options.SinglePalette);
}
