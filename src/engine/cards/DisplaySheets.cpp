/*
 * Lays stored cards out in grids on the canvas surface and saves each filled sheet through
 * CmdSave. WriteDisplaySheets takes the script's display entries in turn: it splits the name from
 * its marks, picks the cards, paints each into its cell, and hands the sheet to SaveDisplaySheet,
 * which turns the entry into a save parameter line. One canvas serves every sheet, so a sheet has
 * to be saved before the next one is cleared onto it. Cards are read back from the store, so card
 * copies must be in place beforehand.
 */
#include "engine/cards/DisplaySheets.h"

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "engine/cards/TBuildRun.h"
#include "engine/handlers/SaveHandlers.h"
#include "platform/FileHelpers.h"
#include "shell/THost.h"
#include "toolkit/CardRange.h"
#include "toolkit/Color.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// The sizes are computed doubles, so equality allows for rounding noise.
bool SameSize(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// Removes the first occurrence of mark (any case); true when there was one.
bool TakeMark(QString& name, const char* mark)
{
    const qsizetype at = name.indexOf(QLatin1String(mark), 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    name.remove(at, qsizetype(qstrlen(mark)));
    return true;
}

QString BitplanesText(int code)
{
    static const char* const bits[] = {"4", "8", "16", "24"};
    // Codes outside 0 to 3 are clamped, so 7 gives "24" and -1 gives "4".
    return QLatin1String(bits[qBound(0, code, 3)]);
}

// The cards of the entry that the store holds, in order.
std::vector<int> SheetCards(const TDeck& deck, const TDisplayData& entry)
{
    std::vector<int> cards;
    // A card that fails this test takes no cell: the next usable card moves up, leaving no gap on
    // the sheet.
    const auto usable = [&](int card) {
        return card >= entry.FirstCard && card <= entry.LastCard && deck.CardStore.HasCard(card);
    };
    if (entry.HasRange()) {
        // The range sets the order, and a card listed twice here fills two cells. Items that are
        // not whole numbers are passed over.
        for (const QString& item : ExpandRange(entry.Range, false)) {
            int card = 0;
            if (TryStrToInt(item.trimmed(), card) && usable(card))
                cards.push_back(card);
        }
    } else {
        for (int card = qMax(1, entry.FirstCard); card <= qMin(deck.Script().CardCount, entry.LastCard); ++card) {
            if (usable(card))
                cards.push_back(card);
        }
    }
    return cards;
}

} // namespace

// The question mark counts only as the first character, while the other marks may stand anywhere.
// "?sheet(R90)(JPGA).jpg" gives the name "sheet.jpg", the flags "RA" and a question before
// overwriting.
TDisplayName ParseDisplayName(const QString& text)
{
    TDisplayName result;
    result.Name = text;
    if (result.Name.startsWith(QLatin1Char('?'))) {
        result.Name.remove(0, 1);
        result.AskBeforeOverwrite = true;
    }
    static const struct {
        const char* Mark;
        const char* Flag;
    } rotations[] = {{"(R90)", "R"}, {"(R180)", "T"}, {"(R270)", "L"}};
    // Flags is assigned, not appended to, so with several rotation marks the last in table order
    // wins: "(R270)(R90)" gives "L". The JPGA flag must therefore be added after this loop.
    for (const auto& rotation : rotations) {
        if (TakeMark(result.Name, rotation.Mark))
            result.Flags = QLatin1String(rotation.Flag);
    }
    if (TakeMark(result.Name, "(JPGA)"))
        result.Flags += QLatin1Char('A');
    return result;
}

// For sheet 2 with 6 cards, "a§_#.png" becomes "a2_6.png". A name with neither sign stays the same
// for each sheet of the entry.
QString DisplaySheetName(const QString& name, int sheet, int cards)
{
    QString result = name;
    result.replace(QChar(0x00A7), QString::number(sheet));
    result.replace(QLatin1Char('#'), QString::number(cards));
    return result;
}

QString DisplaySaveLine(const TDeck& deck, const TDisplayData& entry, const QString& name, const QString& flags)
{
    // A name holding a comma is quoted so that it stays one parameter.
    const QString file = name.contains(QLatin1Char(',')) ? AddQuotes(name) : name;
    // The short form is only for an entry that differs from the canvas defaults in nothing; a
    // single difference needs the full positional line.
    const bool resize = entry.ResizeWidth != 0 || entry.ResizeHeight != 0;
    if (SameSize(entry.TotalWidth, deck.Script().CanvasWidth) && SameSize(entry.TotalHeight, deck.Script().CanvasHeight)
        && entry.TransparentColor.isEmpty() && entry.MaskFile.isEmpty() && entry.BitPlanes == 3 && flags.isEmpty()
        && !resize)
        return QStringLiteral("0,") + file;

    // A zoom of 0 counts as 100, which also keeps the divisions below defined. A width of 20 at
    // zoom 50 is written as 40.
    const double zoomX = deck.Script().ZoomX != 0 ? deck.Script().ZoomX : 100;
    const double zoomY = deck.Script().ZoomY != 0 ? deck.Script().ZoomY : 100;
    QString line = QStringLiteral("0,") + file + QStringLiteral(",0,0,")
        + FloatToStr(CmToUnit(deck.Script().Unit, entry.TotalWidth) * 100 / zoomX) + QLatin1Char(',')
        + FloatToStr(CmToUnit(deck.Script().Unit, entry.TotalHeight) * 100 / zoomY);
    // Commas still to come before the bitplanes (parameter 12).
    int commas = 6;
    // The colour is parameter 7 and the mask parameter 9, so five or three commas remain to reach
    // parameter 12. The count must change with whatever is appended here.
    if (!entry.TransparentColor.isEmpty() && !entry.MaskFile.isEmpty()) {
        line += QLatin1Char(',') + entry.TransparentColor + QStringLiteral(",,") + entry.MaskFile;
        commas = 3;
    } else if (!entry.TransparentColor.isEmpty()) {
        line += QLatin1Char(',') + entry.TransparentColor;
        commas = 5;
    } else if (!entry.MaskFile.isEmpty()) {
        line += QStringLiteral(",,,") + entry.MaskFile;
        commas = 3;
    }
    const QString bits = BitplanesText(entry.BitPlanes);
    if (!resize)
        return line + QString(commas, QLatin1Char(',')) + bits + QLatin1Char(',') + flags;
    QString allFlags = flags;
    if (entry.ResizeWidthMode == -1)
        allFlags += QLatin1Char('W');
    else if (entry.ResizeWidthMode == 1)
        allFlags += QLatin1Char('E');
    if (entry.ResizeHeightMode == -1)
        allFlags += QLatin1Char('B');
    else if (entry.ResizeHeightMode == 1)
        allFlags += QLatin1Char('N');
    // Added only when both modes are set: flags "T" with modes -1 and 1 end as "TWNP".
    if (entry.ResizeWidthMode != 0 && entry.ResizeHeightMode != 0)
        allFlags += QLatin1Char('P');
    const auto [width, height] = entry.ResizeSize();
    // Width and height are parameters 10 and 11, so two commas of the count are spent around them.
    // The count is at least 3 here and cannot go negative.
    return line + QString(commas - 2, QLatin1Char(',')) + QString::number(width) + QLatin1Char(',')
        + QString::number(height) + QLatin1Char(',') + bits + QLatin1Char(',') + allFlags;
}

void TEngine::ClearCanvasSheet(TDeck& deck, QImage& canvas)
{
    // With a colour per page, the first page's.
    const TColor paper = deck.Run.ParseColor(deck.Script().PaperColor.section(QLatin1Char('|'), 0, 0).trimmed());
    // Covers the whole canvas, so nothing of the previous sheet shows in cells left empty.
    canvas.fill(QColor(ColorRed(paper), ColorGreen(paper), ColorBlue(paper)));
}

void TEngine::SaveDisplaySheet(TDeck& deck, const QImage& canvas, const QString& fileName, int cards, int sheet,
                               const TDisplayData& entry, const QString& flags, int lineIndex)
{
    // With an instance id set, sheets are still laid out and counted but not saved.
    if (fileName.isEmpty() || !m_settings->InstanceId.isEmpty())
        return;
    const QString name = DisplaySheetName(fileName, sheet, cards);
    CmdSave(canvas, deck, DisplaySaveLine(deck, entry, name, flags), 0, true, lineIndex);
}

void TEngine::WriteDisplaySheets(TBuildRun& run)
{
    TDeck& deck = run.Deck;
    TCardSurface& surface = run.CanvasSurface;
    // Painting must have ended before a QPainter opens on the image below, as Qt allows one active
    // painter per device.
    surface.End();
    const int oversample = qMax(1, RoundHalfEvenInt(deck.Script().Oversample));
    for (int i = 0; i < deck.Script().DisplayCount(); ++i) {
        const TDisplayData* entry = deck.Script().GetDisplay(i);
        if (!entry)
            continue;
        const TDisplayName name = ParseDisplayName(deck.Script().GetDisplayName(i));
        // The sheets' messages name the DISPLAY line.
        const QString line = deck.Script().LinkedNames.LineOf(deck.Script().GetDisplayName(i));
        // A name without a known line falls back to index 0 instead of a negative one.
        const int lineIndex = line.isEmpty() ? 0 : qMax(0, deck.Script().SourceLineNumbers.IndexOf(line));
        const QString folder = SaveOutputFolder(deck.Run);
        const QString refusal = OutputRefusal(deck.Run, deck.Script().GetDisplayName(i),
                                              FullPath(SafeOutputPath(SafeFileName(name.Name, true)), folder), folder);
        if (!refusal.isEmpty()) {
            OutputFailed(deck.Run, deck.Script().GetDisplayName(i), refusal, &m_log);
            continue;
        }
        if (name.AskBeforeOverwrite) {
            const QString file = FullPath(SafeOutputPath(SafeFileName(name.Name, true)), SaveOutputFolder(deck.Run));
            if (QFileInfo(file).isFile()
                && !m_host.AskYesNo(QStringLiteral("File <") + name.Name
                                        + QStringLiteral("> already exists, do you want to overwrite it?"),
                                    false))
                continue;
        }
        const int columns = entry->GridColumns;
        const int rows = entry->GridRows;
        // Both counts are divisors in the cell arithmetic.
        if (columns < 1 || rows < 1)
            continue;
        QRect source(0, 0, deck.Script().CardWidthPx, deck.Script().CardHeightPx);
        if (entry->AreaGiven) {
            const TRect& area = entry->AreaRect;
            const auto scaled = [&](int value) {
                return oversample != 1 ? RoundHalfEvenInt(double(value) / oversample) : value;
            };
            // The area is in oversampled pixels but stored cards are already reduced. With
            // oversample 2, Left 100 and Right 300 become pixels 50 to 149; the -1 is there
            // because QRect's corner points are inclusive.
            source = QRect(QPoint(scaled(area.Left), scaled(area.Top)),
                           QPoint(scaled(area.Right) - 1, scaled(area.Bottom) - 1));
        }
        const double sheetWidth = deck.Script().CmToPixels(entry->TotalWidth);
        const double sheetHeight = deck.Script().CmToPixels(entry->TotalHeight);
        if (surface.Image().size() != QSize(deck.Script().OversampledCanvasWidth(), deck.Script().OversampledCanvasHeight())) {
            surface.Begin(deck.Script().OversampledCanvasWidth(), deck.Script().OversampledCanvasHeight());
            surface.End();
        }
        QImage& canvas = surface.Image();

        int column = 0;
        int row = 0;
        int inFile = 0;
        int sheet = 1;
        // True while the canvas holds cards that no file has yet.
        bool pending = false;
        const auto written = [&]() {
            column = 0;
            row = 0;
            inFile = 0;
            ++sheet;
            pending = false;
        };
        for (const int card : SheetCards(deck, *entry)) {
            // Clearing waits for a sheet's first card, so an entry without cards leaves the canvas
            // untouched.
            if (!pending)
                ClearCanvasSheet(deck, canvas);
            // Each edge is rounded from the full sheet size, so neighbouring cells meet without
            // gaps or overlap: 100 pixels in 3 columns give 0-32, 33-66 and 67-99.
            const QRect cell(QPoint(RoundHalfEvenInt(sheetWidth * column / columns * oversample),
                                    RoundHalfEvenInt(sheetHeight * row / rows * oversample)),
                             QPoint(RoundHalfEvenInt(sheetWidth * (column + 1) / columns * oversample) - 1,
                                    RoundHalfEvenInt(sheetHeight * (row + 1) / rows * oversample) - 1));
            {
                // The inner scope ends the painter before the canvas is saved.
                QPainter painter(&canvas);
                painter.drawImage(cell, deck.CardStore.Card(card), source);
            }
            bool justWritten = false;
            if (++column == columns) {
                column = 0;
                if (++row == rows) {
                    SaveDisplaySheet(deck, canvas, name.Name, columns * rows, sheet, *entry, name.Flags, lineIndex);
                    written();
                    justWritten = true;
                }
            }
            if (!justWritten) {
                pending = true;
                // Reached only if the grid did not just fill, so a sheet is never saved twice. A 3
                // by 3 grid with 4 cards per file saves after the fourth card; 0 never matches,
                // and the grid alone decides.
                if (++inFile == entry->CardsPerFile) {
                    SaveDisplaySheet(deck, canvas, name.Name, inFile, sheet, *entry, name.Flags, lineIndex);
                    written();
                }
            }
            m_host.ProcessEvents();
        }
        // Saves the last, partly filled sheet. With 3 columns, row 1 and column 2 mean 5 cards.
        if (pending)
            SaveDisplaySheet(deck, canvas, name.Name, columns * row + column, sheet, *entry, name.Flags, lineIndex);
    }
}
