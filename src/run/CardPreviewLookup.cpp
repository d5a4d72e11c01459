/*
 * Answers questions about a built deck for windows that display it, as plain functions that keep
 * no state of their own. Points are converted from image to card measure, working lines and trace
 * lines are searched by number, and file names are derived from paths and checked against the
 * disk. What changes belongs to the caller: CardFlipTarget rewrites the deck's selected tag, while
 * StepStore and SkipIdenticalCards leave the store on another card. A lookup that finds nothing
 * returns an empty text or 0, so callers must test for these.
 */
#include "run/CardPreviewLookup.h"

#include "deck/TDeck.h"
#include "toolkit/CardRange.h"
#include "toolkit/Catalogue.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Expression.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Sequence.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <utility>


namespace {

// Most names "Save as..." tries before it gives up proposing a new one.
constexpr int kMaxClipboardNames = 100000;

} // namespace

QString FixedTwo(double value)
{
    // Rounding happens once, on whole hundredths, so a carry reaches the integer part: 1.999
    // becomes 200 and prints as "2.00".
    const qint64 hundredths = RoundHalfEven(value * 100);
    const qint64 whole = hundredths / 100;
    const qint64 rest = std::abs(hundredths % 100);
    // Integer division drops the sign when the whole part is 0: -0.25 gives -25 hundredths, whole
    // 0 and rest 25, so the minus is added here. For -1.25 the whole part -1 already carries it.
    const QString sign = (hundredths < 0 && whole == 0) ? QStringLiteral("-") : QString();
    return sign + QString::number(whole) + QLatin1Char('.') + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
}

int ImageToCardPixel(double x, double imageSize, int cardSize)
{
    // Not clamped to the card: x equal to imageSize gives cardSize, one past the last pixel index.
    // With x 50, an image 200 wide and a card of 825 pixels, 206.25 rounds to 206.
    return imageSize > 0 ? RoundHalfEvenInt(x * cardSize / imageSize) : 0;
}

QString CardPointText(const TDeckScript& script, double x, double y, double imageWidth, double imageHeight,
                      bool percent)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return QString();
    if (percent)
        return FixedTwo(x / imageWidth * 100) + QLatin1Char('%') + QLatin1Char(',') + FixedTwo(y / imageHeight * 100)
            + QLatin1Char('%');
    // The point is scaled to the card's size in centimetres first and converted to the deck's unit
    // last, so rounding is left to FixedTwo.
    const double ux = CmToUnit(script.Unit, script.CardWidth * x / imageWidth);
    const double uy = CmToUnit(script.Unit, script.CardHeight * y / imageHeight);
    return FixedTwo(ux) + QLatin1Char(',') + FixedTwo(uy);
}

QString ToggledHighlightKey(const TDeckScript& script, int editorLine, const QString& current)
{
    const QString number = QString::number(editorLine);
    // SourceLineNumbers runs parallel to Lines and holds the numbers as text. The first match
    // decides, so an editor line that produced several working lines is highlighted by its first
    // one.
    for (int index = 0; index < script.SourceLineNumbers.Count(); ++index)
        if (script.SourceLineNumbers[index] == number) {
            const QString key = UpperNoBlanks(script.Lines[index]);
            return key == current ? QString() : key;
        }
    return QString();
}

int CardFlipTarget(TDeck& deck, int entry, int selected, bool rightButton)
{
    // A reference into the deck: assigning to origin below changes the stored flip state, with 0
    // meaning that no flip is open.
    int& origin = deck.Window.SelectedTag;
    if (rightButton && !InExpandedRange(deck.CardStore.FilterRange(), entry))
        return 0;
    // Checked before the way back, so a card without a partner neither moves nor clears the
    // origin.
    const int partner = deck.Run.FlipPartner(rightButton ? entry : selected);
    if (partner == 0)
        return 0;
    // With card 3 selected and 4 as its partner, the first flip stores origin 3 and returns 4; the
    // next one, from 4, clears the origin and returns 3. A right click on an entry that isn't
    // selected skips this return and may start a new flip.
    if (origin != 0 && (!rightButton || entry == selected)) {
        const int back = origin;
        origin = 0;
        return back;
    }
    // A right click on the other side of the selected card would lead to where the selection
    // already is; the origin stays as it was.
    if (partner == selected)
        return 0;
    origin = selected;
    return partner;
}

int TagEntryCard(const QString& entry)
{
    const QString trimmed = entry.trimmed();
    bool ok = false;
    // Without a blank lastIndexOf gives -1, so the whole text is read as the number.
    const int card = trimmed.mid(trimmed.lastIndexOf(QLatin1Char(' ')) + 1).toInt(&ok);
    return ok ? card : 0;
}

void StepStore(TDMData& store, int count)
{
    // The sign of count lets just one of the two loops run, and each tests for the end before it
    // moves.
    for (int k = 0; k < count && !store.IsLastCard(); ++k)
        store.NextCard();
    for (int k = 0; k > count && !store.IsFirstCard(); --k)
        store.PriorCard();
}

TNavigationState NavigationState(const TDMData* store)
{
    if (!store || store->IsEmpty())
        return {};
    // Both flags are true for a store with a single card, just as for an empty one.
    return {store->IsFirstCard(), store->IsLastCard()};
}

int SkipIdenticalCards(TDMData& store, bool forward)
{
    if (store.IsEmpty())
        return 0;
    // Pictures are compared by checksum with the starting card, not with the previous one. If none
    // differs, the store stops at the last (or first) card, though its picture is the same.
    const quint32 start = store.CardChecksum();
    while (forward ? !store.IsLastCard() : !store.IsFirstCard()) {
        if (forward)
            store.NextCard();
        else
            store.PriorCard();
        if (store.CardChecksum() != start)
            break;
    }
    return store.CardNumber();
}

QString TraceLinesOfCard(const QString& trace, int card)
{
    QString kept;
    const QStringList lines = trace.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A line such as "12) text" belongs to card 12. Lines without a ")" are dropped, even when
        // they follow a line of the wanted card.
        const qsizetype close = line.indexOf(QLatin1Char(')'));
        if (close < 0)
            continue;
        bool ok = false;
        const int number = line.left(close).trimmed().toInt(&ok);
        if (ok && number == card)
            kept += line + QLatin1Char('\n');
    }
    return kept;
}

std::vector<std::pair<QString, QString>> ScriptZipEntries(const QString& scriptFile, const QStringList& usedFiles)
{
    std::vector<std::pair<QString, QString>> entries;
    const QFileInfo script(scriptFile);
    const QDir folder = script.absoluteDir();
    QSet<QString> names;
    QSet<QString> files;
    const auto add = [&](const QString& file) {
        // Relative names are resolved against the script's folder, not the current directory;
        // absolute ones are taken as they are.
        const QFileInfo info(folder, file);
        if (!info.isFile())
            return;
        // The canonical path resolves links and "..", so one file reached by two spellings is
        // entered once.
        const QString path = info.canonicalFilePath();
        QString name = folder.relativeFilePath(path);
        if (name.startsWith(QStringLiteral("..")) || QDir::isAbsolutePath(name))
            name = info.fileName();
        // Entry names are compared in lower case, so "Art/a.png" and "art/A.png" can't both enter
        // the archive and collide where file names ignore case.
        if (files.contains(path) || names.contains(name.toLower()))
            return;
        files.insert(path);
        names.insert(name.toLower());
        entries.emplace_back(name, path);
    };
    // Added first so that no used file can take the script's entry name.
    add(script.absoluteFilePath());
    for (const QString& file : usedFiles)
        add(file);
    return entries;
}

QString ScriptZipName(const QString& scriptFile)
{
    const QFileInfo info(scriptFile);
    // Only the last extension is replaced: "my.deck.txt" gives "my.deck.zip".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".zip"));
}

QString PictureSaveFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The reported desktop location need not exist, hence the check on disk.
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return desktop;
    return QDir::homePath();
}

QString FreeClipboardName(const QString& folder)
{
    const QDir dir(folder);
    for (int n = 1; n <= kMaxClipboardNames; ++n) {
        const QString name = dir.filePath(QStringLiteral("Clipboard%1.png").arg(n));
        if (!QFileInfo::exists(name))
            return name;
    }
    // Reached when every numbered name is taken; this name isn't checked, so it may belong to an
    // existing file.
    return dir.filePath(QStringLiteral("Clipboard.png"));
}
