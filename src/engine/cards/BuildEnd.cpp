// Storing each card, and the build's end: the copy pass, the DISPLAY
// sheets, the store saves, the SAVE archives and deleted files,
// the filter, the build's time and the time of each directive, the
// deferred outputs in their order, counter warnings and the unlock.
#include "engine/TEngine.h"

#include "deck/TDeck.h"
#include "engine/ChangedCards.h"
#include "engine/TBuildHooks.h"
#include "engine/cards/TBuildRun.h"
#include "platform/CardImageSave.h"
#include "engine/handlers/SaveHandlers.h"
#include "platform/FileHelpers.h"
#include "platform/CardPixels.h"
#include "store/CardCodec.h"
#include "toolkit/CopyPlans.h"
#include "toolkit/TextFile.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "table/TTableSession.h"
#include "toolkit/CardRange.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/NumberText.h"

#include <QDir>
#include <QFileInfo>

#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {

constexpr double kNanosecondsPerDay = 86400.0 * 1e9;

// The 16 colours of a 4-bit card: the standard VGA palette, so the
// reduction is the same on every machine.
QVector<QRgb> SixteenColours()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// The card at the bits per pixel of a DEPTH code below twenty-four bits:
// 0 four, 1 eight, 2 sixteen.
QImage ToDepth(const QImage& image, int depth)
{
    const Qt::ImageConversionFlags exact = Qt::ThresholdDither | Qt::AvoidDither;
    switch (depth) {
    case 0: return image.convertToFormat(QImage::Format_Indexed8, SixteenColours(), exact);
    case 1: return image.convertToFormat(QImage::Format_Indexed8, exact);
    default: return image.convertToFormat(QImage::Format_RGB16, exact);
    }
}

// The card packed as the PDF's picture, once for all cards of the same
// colour all over.
QByteArray PdfRowsOf(TBuildRun& run, const QImage& card)
{
    QRgb colour = 0;
    if (!OneColour(card, colour))
        return CardCodec::EncodePdfRows(card);
    const auto key = std::make_tuple(card.width(), card.height(), card.dotsPerMeterX(), card.dotsPerMeterY(), colour);
    auto found = run.OneColourRows.find(key);
    if (found == run.OneColourRows.end())
        found = run.OneColourRows.emplace(key, CardCodec::EncodePdfRows(card)).first;
    return found->second;
}

} // namespace

void TEngine::StoreCard(TBuildRun& run, int card)
{
    TDeck& deck = run.Deck;
    TCardSurface& surface = card == 0 ? run.CanvasSurface : run.CardSurface;
    surface.End();
    if (card == 0 || !deck.Run.StoreEnabled || (!run.StoreCards && !run.DrawnCards))
        return;
    const QImage& drawn = surface.Image();
    QImage stored;
    const int factor = RoundHalfEvenInt(deck.Script().Oversample);
    if (deck.Script().Oversample == factor && ReducesByWhole(drawn, factor)) {
        stored = ReduceByWhole(drawn, factor);
    } else if (deck.Script().Oversample != 1) {
        const int width = qMax(1, RoundHalfEvenInt(drawn.width() / deck.Script().Oversample));
        const int height = qMax(1, RoundHalfEvenInt(drawn.height() / deck.Script().Oversample));
        stored = drawn.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        stored = drawn;
    }
    if (run.DrawnCards) {
        // As the store gives a card back: RGB32 (the surface's own pixels
        // when they are all opaque), or the card's depth; or the drawn
        // pixels for a sink that makes them so itself.
        QImage given;
        if (deck.Run.Depth >= 3 && stored.format() == QImage::Format_ARGB32_Premultiplied
            && run.DrawnCards->TakesPremultiplied())
            given = stored;
        else
            given = deck.Run.Depth >= 3 ? SharedOpaqueRgb32(stored) : ToDepth(stored, deck.Run.Depth);
        if (given.isNull())
            given = OpaqueRgb32(stored);
        run.DrawnCards->TakeCard(card, given);
    }
    if (!run.StoreCards)
        return;
    // Twenty-four bits: an opaque card is packed straight from its surface,
    // as the PDF will take it when it writes one.
    if (deck.Run.Depth >= 3) {
        const QByteArray rows = run.StoresPdfRows ? PdfRowsOf(run, stored) : QByteArray();
        if (!rows.isEmpty())
            deck.CardStore.StoreCardBytes(card, rows);
        else
            deck.CardStore.StoreOpaqueCard(card, stored);
    } else
        deck.CardStore.StoreCard(card, ToDepth(stored, deck.Run.Depth));
    ++run.Stats.PackedCards;
}

void TEngine::CopyPass(TBuildRun& run)
{
    TDeck& deck = run.Deck;
    const std::vector<qint32> sources = ResolveCopySources(run.CopyMap);
    // Each source is read once, as the store keeps it, before any target
    // changes (a target may be another's source); a turned copy is made once
    // per source. Targets share the bytes.
    std::unordered_map<qint32, QByteArray> upright;
    std::unordered_map<qint32, QByteArray> turned;
    for (size_t k = 0; k < sources.size() && deck.Run.Building; ++k) {
        if (sources[k] != 0 && upright.find(sources[k]) == upright.end())
            upright.emplace(sources[k], deck.CardStore.CardBytes(sources[k]));
    }
    for (size_t k = 0; k < sources.size() && deck.Run.Building; ++k) {
        if (sources[k] == 0)
            continue;
        const QByteArray& bytes = upright[sources[k]];
        if (bytes.isEmpty()) {
            m_log.Add(QStringLiteral("Card ") + QString::number(k + 1) + QStringLiteral(" has no picture to copy"));
            continue;
        }
        if (k < run.Flip.size() && run.Flip[k]) {
            auto it = turned.find(sources[k]);
            if (it == turned.end()) {
                const QImage picture = CardCodec::Decode(bytes).transformed(QTransform().rotate(180));
                it = turned.emplace(sources[k], CardCodec::Encode(picture)).first;
            }
            deck.CardStore.StoreCardBytes(int(k) + 1, it->second);
        } else {
            deck.CardStore.StoreCardBytes(int(k) + 1, bytes);
        }
    }
}

void TEngine::FinishBuild(TBuildRun& run)
{
    TDeck& deck = run.Deck;
    // The card loop's files are complete before the outputs that use them;
    // later saves (sheets, the canvas) write at once.
    if (m_pictureWrites) {
        m_pictureWrites->Wait();
        m_pictureWrites = nullptr;
    }
    if (run.CopyPassNeeded && deck.Run.Building && !run.CopiesByParent)
        CopyPass(run);
    WriteDisplaySheets(run);
    for (int i = 0; i < deck.Script().StoreSaveCount(); ++i) {
        const QString name = deck.Script().GetStoreSave(i);
        const QString file = ResolveScriptPath(deck.Run.Folder(), name);
        QString error = OutputRefusal(deck.Run, name, file);
        if (error.isEmpty() && !deck.SaveStore(file, true, &error) && error.isEmpty())
            error = UnableToCreate(file, QString());
        if (!error.isEmpty())
            OutputFailed(deck.Run, name, error, &m_log);
    }
    for (const TZipFailure& failure : deck.Run.ZipSavedFiles())
        OutputFailedOnLine(deck.Run, failure.Line, failure.Message, &m_log);
    deck.Run.DeleteGeneratedFiles(true);
    if (deck.Window.GuiAttached)
        deck.SetValidatedBuilt(true, true);

    if (deck.Run.Building) {
        ApplyCompare(run);
        if (!m_settings->Main.LightBuild && !deck.CardStore.FilterRange().isEmpty() && !run.CopiesByParent) {
            for (int card = 1; card <= deck.Script().CardCount; ++card) {
                if (deck.CardStore.HasCard(card) && !CardInRange(deck.CardStore.FilterRange(), card, deck.Run.RangeLimit))
                    deck.CardStore.StoreCard(card, QImage());
            }
        }
        const qint64 elapsed = run.Clock.nsecsElapsed();
        m_log.Add(QStringLiteral("Deck built (") + ElapsedText(double(elapsed) / kNanosecondsPerDay)
                  + QLatin1Char(')'));
        for (const auto& [name, time] : run.TagTimes) {
            // Directives whose lines took less than a millisecond in all
            // show no time.
            if (RoundHalfEven(double(time) / 1e6) == 0)
                continue;
            const int share = elapsed > 0 ? RoundHalfEvenInt(double(time) * 100 / double(elapsed)) : 0;
            m_log.Add(name + QLatin1Char(' ') + ElapsedText(double(time) / kNanosecondsPerDay) + QStringLiteral(" (")
                      + QString::number(share) + QStringLiteral("%)"));
        }
        deck.Run.BuildComplete = true;
        run.Stats.Completed = true;
        run.Stats.Canvas = run.CanvasSurface.Image();
        WriteDeferredOutputs(run);
    } else {
        m_log.Add(QStringLiteral("Deck interrupted (")
                  + ElapsedText(double(run.Clock.nsecsElapsed()) / kNanosecondsPerDay) + QLatin1Char(')'));
    }
    CounterWarnings(deck);
    if (deck.CardStore.Backend() == TDMData::BackendEmbedded)
        m_log.Add(deck.FreeDiskText());
    deck.Run.DeletePlaceholders();
    deck.Run.ClearLayers();
    CloseBuild(run);
}

void TEngine::CloseBuild(TBuildRun& run)
{
    TDeck& deck = run.Deck;
    deck.Run.RunBatchHooks(QLatin1Char('E'), deck.Script().CardCount);
    deck.Run.Building = false;
    deck.Run.Frames.RestoreConsumed();
    deck.Run.Frames.KeepConsumed(false);
    if (!run.Request.KeepCreatedImages)
        deck.Run.ClearCreatedImages();
    if (m_settings->Main.StoreAdjust)
        deck.Run.SavePrecomputedSizes();
    m_lastBuild = run.Stats;
    const qint64 allTime = qint64(m_settingsSource.Main.CardCount) + run.Stats.BuiltCards;
    m_settingsSource.SetCardCount(int(qMin<qint64>(allTime, std::numeric_limits<int>::max())));
    if (run.CanvasHidden)
        deck.ShowCanvasAfterBuild();
    // The tab's table refreshes its pictures from the store once the build
    // is over, and opens when the script asks for it.
    if (TTableSession* table = TableSessionOf(deck))
        table->BuildEnded(m_lastBuild.Canvas, deck.Script().OpenTableAfterBuild);
    if (BuildHooks().BuildEnded)
        BuildHooks().BuildEnded(*this, deck);
}

bool TEngine::DiskHoldsDeck(const TDeck& deck)
{
    if (deck.CardStore.Backend() != TDMData::BackendEmbedded)
        return true;
    m_log.Add(deck.FreeDiskText());
    if (deck.CardStore.FreeDiskSpace() >= deck.Script().DeckBytes())
        return true;
    m_log.Add(QStringLiteral("There is not enough free space on this disk, try moving the program to another disk..."));
    m_log.Add(QStringLiteral("Building aborted."));
    return false;
}

void TEngine::ApplyCompare(TBuildRun& run)
{
    TDeck& deck = run.Deck;
    // A child of the comparison (it has an /ID=) compares nothing, and a
    // Build max worker's store is dropped anyway.
    if (!m_settings->InstanceId.isEmpty() || !deck.Script().PrintCompare || deck.Script().CompareScript.isEmpty() || !run.Interactive)
        return;
    const QString range = ChangedCards(deck.Script().CompareScript, m_validatedText, deck.Run.Folder(), deck.Script().FileName);
    if (range.isEmpty())
        m_log.Add(QStringLiteral("COMPARE: no difference, printing full deck"));
    else
        m_log.Add(QStringLiteral("COMPARE: printing range ") + range);
    deck.CardStore.SetFilterRange(range);
}

void TEngine::WriteDeferredOutputs(TBuildRun& run)
{
    TDeck& deck = run.Deck;
    const TBuildHooks& hooks = BuildHooks();
    // A child that hands its cards back leaves the sheets, page images and
    // animation to its parent, which writes them from the whole deck over
    // whatever the child would write of its slice. Where a PDF merge or form
    // field may read those files, the child writes them as before.
    if (run.CopiesByParent && deck.Run.PdfMerges.empty() && deck.Run.PdfModules.empty()
        && deck.Script().PdfModuleCount() == 0)
        return;
    if (deck.Script().SavePagesCount() > 0 && hooks.SaveCardImages)
        hooks.SaveCardImages(*this, deck);
    if (deck.Script().SavePdfCount() > 0 && hooks.SavePdfs)
        hooks.SavePdfs(*this, deck);
    if (!deck.Script().AnimatedGifFile.isEmpty()) {
        m_log.Add(QStringLiteral("Saving GIFa..."));
        // A relative name lies in the script's folder, never in the
        // process's current one.
        const QString file = FullPath(deck.Script().AnimatedGifFile, deck.Run.Folder());
        QString error = OutputRefusal(deck.Run, deck.Script().AnimatedGifFile, file);
        QStringList created;
        QString reason;
        if (error.isEmpty() && !MakeFolderPath(QFileInfo(file).absolutePath(), created, &reason))
            error = UnableToCreate(file, reason);
        if (error.isEmpty() && hooks.SaveAnimatedGif && !hooks.SaveAnimatedGif(*this, deck, file, error)
            && error.isEmpty())
            error = UnableToCreate(file, QString());
        if (error.isEmpty()) {
            m_log.Add(QStringLiteral("...<") + file + QStringLiteral("> saved."));
        } else {
            OutputFailed(deck.Run, deck.Script().AnimatedGifFile, error, &m_log);
            m_log.Add(QStringLiteral("...<") + file + QStringLiteral("> not saved."));
        }
    }
    if (!deck.Run.PdfMerges.empty() && hooks.MergePdfs)
        hooks.MergePdfs(*this, deck);
    if (deck.Script().PdfModuleCount() > 0 && hooks.WritePdfFormFields)
        hooks.WritePdfFormFields(*this, deck);
}

void TEngine::CounterWarnings(TDeck& deck)
{
    for (int i = 0; i < 10; ++i) {
        const TarCounter& counter = deck.Run.Counters.IntCounters[size_t(i)];
        if (counter.Used && !counter.Initialized)
            m_log.Add(QStringLiteral("Warning: counter ") + QChar(u'A' + i)
                      + QStringLiteral(" used without initialization: ") + counter.FirstUse);
    }
    for (int i = 0; i < 10; ++i) {
        const TarCountfl& counter = deck.Run.Counters.RealCounters[size_t(i)];
        if (counter.Used && !counter.Initialized)
            m_log.Add(QStringLiteral("Warning: counter ") + QString(2, QChar(u'A' + i))
                      + QStringLiteral(" used without initialization: ") + counter.FirstUse);
    }
}
