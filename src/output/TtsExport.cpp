/*
 * Writes decks of cards into a Tabletop Simulator save file as JSON objects. The export checks the
 * save file, makes one backup, writes the card pictures and then turns each DECK entry into a
 * front and back list with a scale, a place and texts. Each such deck is handed on to be put into
 * the save, which is read and written again for every deck, so later decks build on what earlier
 * ones left there. A GUID counter runs through the whole export, and the run's random generator
 * serves both the shuffles and the table's expressions. Failures come back as text lines, the
 * first one also being kept as the result's failure.
 */
#include "output/TtsExport.h"

#include "deck/TDeck.h"
#include "output/CardImageFiles.h"
#include "output/TtsJson.h"
#include "table/ModuleSettings.h"
#include "platform/FileHelpers.h"
#include "platform/IniAccess.h"
#include "shell/TLog.h"
#include "toolkit/CardRange.h"
#include "toolkit/Expression.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Sequence.h"
#include "toolkit/TRandom.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The grey Tabletop Simulator gives a deck it makes itself.
constexpr double kDiffuse = 0.713235259;

// A scale text: "." is the decimal point whatever the locale; 1 for a text
// that is no number.
double ScaleValue(const QString& text)
{
    // The parser also accepts texts such as "inf" and "nan" as numbers, so a successful read is
    // not enough and the finite check must stay. Zero and negative numbers pass through unchanged.
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 1.0;
}

// A DECK value of the table (height, x, y): its expression without a
// trailing "%"; fallback when empty or no number.
double TableValue(TDeck& deck, const QString& text, double fallback)
{
    // A percent sign is dropped, not applied: "2%" gives 2, not 0.02. The text is evaluated with
    // the run's own counters and random generator, so an expression sees the state the deck run is
    // in.
    QString expression = text.trimmed();
    if (expression.endsWith(QLatin1Char('%')))
        expression.chop(1);
    if (expression.isEmpty())
        return fallback;
    QString error;
    const double value =
        EvalExpr(expression, deck.Script().SpecialCardNumber, deck.Script().SpecialFrameNumber, deck.Run.Counters, deck.Run.Random, &error);
    return error.isEmpty() && std::isfinite(value) ? value : fallback;
}

// Why the file may not be written: this user may not write it, or its
// owner made it read-only (which a user allowed to write anything, root,
// respects too); empty when it may be.
QString ReadOnlyReason(const QString& file)
{
    const QFileInfo info(file);
    // No write has been attempted at this point, so errno says nothing; the system's text for
    // EACCES stands in for the message a refused open would give.
    if (!info.isWritable())
        return QString::fromLocal8Bit(std::strerror(EACCES));
    if (!info.permission(QFileDevice::WriteOwner))
        return QStringLiteral("its owner made it read-only");
    return QString();
}

// A card number or setting: its integer, 0 for a text that is none.
int IntegerOrZero(const QString& text)
{
    // Cards are numbered from 1, so the 0 for unreadable text doubles as "no such card" and
    // callers need only test for numbers below 1.
    int number = 0;
    return TryStrToInt(text.trimmed(), number) ? number : 0;
}

// The three keys are parameters because positions use x, y, z and colours r, g, b.
QJsonObject Vector(const char* a, const char* b, const char* c, const QJsonValue& x, const QJsonValue& y,
                   const QJsonValue& z)
{
    QJsonObject vector;
    vector.insert(QLatin1String(a), x);
    vector.insert(QLatin1String(b), y);
    vector.insert(QLatin1String(c), z);
    return vector;
}

// k counts from 1. Backs repeat when there are fewer than fronts: with 3 backs, k = 4 takes index
// 3 % 3 = 0, the first. The list of backs must not be empty, or the remainder divides by zero;
// ExportTtsDeck refuses such a deck beforehand. Width and height of 1 say that a picture holds a
// single card, not a sheet of them.
QJsonObject CustomDeckEntry(const TTtsDeck& deck, int k)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("FaceURL"), deck.Fronts[size_t(k - 1)].Address);
    entry.insert(QStringLiteral("BackURL"), deck.Backs[(k - 1) % deck.Backs.size()]);
    entry.insert(QStringLiteral("NumWidth"), 1);
    entry.insert(QStringLiteral("NumHeight"), 1);
    entry.insert(QStringLiteral("BackIsHidden"), true);
    entry.insert(QStringLiteral("UniqueBack"), false);
    entry.insert(QStringLiteral("Type"), 0);
    return entry;
}

// The next GUID of the counter that no other object of the file holds.
QString NextGuid(int& guid, const QSet<QString>& taken)
{
    // The counter is raised before use, so a start of 100 gives "101", or "102" when "101" is
    // taken. New numbers need not be added to taken, because the caller's counter only rises and
    // cannot give one twice.
    QString text = QString::number(++guid);
    while (taken.contains(text))
        text = QString::number(++guid);
    return text;
}

// The members deck and card objects share.
QJsonObject BaseObject(const QString& guid, const char* name, const QJsonObject& transform, const QString& nickname,
                       const QString& description, bool hands)
{
    // Name is the kind of object the game is to create, while the title a player sees goes into
    // Nickname. Only Hands differs by kind: the deck passes false and its cards true.
    QJsonObject object;
    object.insert(QStringLiteral("GUID"), guid);
    object.insert(QStringLiteral("Name"), QLatin1String(name));
    object.insert(QStringLiteral("Transform"), transform);
    object.insert(QStringLiteral("Nickname"), nickname);
    object.insert(QStringLiteral("Description"), description);
    object.insert(QStringLiteral("GMNotes"), QString());
    object.insert(QStringLiteral("AltLookAngle"), Vector("x", "y", "z", 0, 0, 0));
    object.insert(QStringLiteral("ColorDiffuse"), Vector("r", "g", "b", kDiffuse, kDiffuse, kDiffuse));
    object.insert(QStringLiteral("LayoutGroupSortIndex"), 0);
    object.insert(QStringLiteral("Value"), 0);
    for (const char* key : {"Locked", "IgnoreFoW", "MeasureMovement", "GridProjection", "SidewaysCard"})
        object.insert(QLatin1String(key), false);
    for (const char* key : {"Grid", "Snap", "DragSelectable", "Autoraise", "Sticky", "Tooltip", "HideWhenFaceDown"})
        object.insert(QLatin1String(key), true);
    object.insert(QStringLiteral("Hands"), hands);
    object.insert(QStringLiteral("LuaScript"), QString());
    object.insert(QStringLiteral("LuaScriptState"), QString());
    object.insert(QStringLiteral("XmlUI"), QString());
    return object;
}

// The item of a names or descriptions sequence a card takes: by its number
// in the script, the items repeating.
QString CardItem(const TStringListD& items, int card)
{
    const int count = items.Count();
    if (count == 0)
        return QString();
    // With 3 items, card 5 gives 4 % 3 = 1, the second item. Adding count and taking the remainder
    // again keeps the index in range for a card below 1, where C++ leaves a negative remainder:
    // card 0 gives the last item.
    const int at = ((card - 1) % count + count) % count;
    return ReplaceLineBreakMarks(items[at], kCrLf);
}

} // namespace

QString TabletopIniFile(const QString& scriptFile)
{
    return ModuleIniFile(scriptFile, QStringLiteral("_tabletop"), QStringLiteral("mod_TTS.ini"));
}

// The two scales stay texts here and become numbers only during the export. The format is checked
// before the cast so that no value outside the enum arises: 7 becomes Png. A position setting
// other than 1 means a line.
void ReadTtsExportSettings(const QString& iniFile, TTtsExportOptions& options)
{
    const QString main = QStringLiteral("main");
    options.Scale = IniFileReadStr(iniFile, main, QStringLiteral("scale"), QStringLiteral("1"));
    options.PositionScale = IniFileReadStr(iniFile, main, QStringLiteral("pscale"), QStringLiteral("1"));
    const int format = IntegerOrZero(IniFileReadStr(iniFile, main, QStringLiteral("expformat"), QStringLiteral("0")));
    options.Format = format >= 0 && format <= 2 ? TTtsImageFormat(format) : TTtsImageFormat::Png;
    const int positions = IntegerOrZero(IniFileReadStr(iniFile, main, QStringLiteral("expposition"), QStringLiteral("0")));
    options.Positions = positions == 1 ? TTtsPositions::Grid : TTtsPositions::Line;
}

QString TtsFileAddress(const QString& path)
{
    return QUrl::fromLocalFile(path).toString();
}

QString TtsBackupName(const QString& saveFile)
{
    // Only the last extension is dropped: "game.v2.json" gives "game.v2.bak", then
    // "game.v2_1.bak", "game.v2_2.bak" and so on, so earlier backups are kept.
    const QFileInfo info(saveFile);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    QString name = stem + QStringLiteral(".bak");
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".bak");
    return name;
}

// The returned text is a report in both cases; only added tells success from failure. All checks
// come before the write, so a deck refused by them leaves the target untouched.
QString ExportTtsDeck(const TTtsDeck& deck, const QString& source, const QString& target, TRandom& random, int& guid,
                      bool* added)
{
    if (added)
        *added = false;
    QJsonDocument document;
    QString report;
    if (!ReadTtsSave(source, document, report))
        return report;
    if (deck.Fronts.empty())
        return QStringLiteral("List of fronts is empty");
    if (deck.Backs.isEmpty())
        return QStringLiteral("List of backs is empty");
    QJsonObject root = document.object();
    if (!root.value(QStringLiteral("ObjectStates")).isArray())
        return QStringLiteral("Array \"ObjectStates\" not found in TTS file.");
    QJsonArray states = root.value(QStringLiteral("ObjectStates")).toArray();
    // The loop runs to the end, so of several objects with the deck's name the last one is
    // replaced. Exporting the same deck again therefore updates it instead of adding another.
    qsizetype replace = -1;
    for (qsizetype i = 0; i < states.size(); ++i) {
        if (states[i].toObject().value(QStringLiteral("Nickname")) == QJsonValue(deck.Name))
            replace = i;
    }
    // The GUIDs the objects that stay hold.
    QSet<QString> taken;
    // The replaced object is left out, which frees its GUIDs, so a repeated export can give the
    // deck the same ones.
    for (qsizetype i = 0; i < states.size(); ++i)
        if (i != replace)
            CollectTtsGuids(states[i], taken);

    const int count = int(deck.Fronts.size());
    std::vector<int> order; // the fronts (1 to count) in deal order
    order.reserve(size_t(count));
    if (deck.Shuffle) {
        // Each deal a uniform choice among the fronts left; the last one
        // left takes the place of the one dealt, so no deal moves the rest.
        std::vector<int> left;
        for (int k = 1; k <= count; ++k)
            left.push_back(k);
        while (!left.empty()) {
            // With 1, 2, 3, 4 left, a pick of 1 deals 2 and moves 4 into its place, leaving 1, 4,
            // 3. When the last one is picked it is copied onto itself and then removed.
            const size_t pick = size_t(random.Below(int(left.size())));
            order.push_back(left[pick]);
            left[pick] = left.back();
            left.pop_back();
        }
    } else {
        // Without a shuffle, a face-up deck is listed backwards: three fronts go in as 3, 2, 1.
        // This goes together with rotZ below, which is 0 for face up and 180 for face down.
        for (int k = 1; k <= count; ++k)
            order.push_back(deck.FaceUp ? count + 1 - k : k);
    }

    // The deck and the cards inside it share this one transform. Y is the height above the table,
    // so the deck's place lies in posX and posZ.
    const QJsonObject transform = [&] {
        QJsonObject t;
        t.insert(QStringLiteral("posX"), deck.PosX);
        t.insert(QStringLiteral("posY"), 1);
        t.insert(QStringLiteral("posZ"), deck.PosZ);
        t.insert(QStringLiteral("rotX"), 0);
        t.insert(QStringLiteral("rotY"), 180);
        t.insert(QStringLiteral("rotZ"), deck.FaceUp ? 0 : 180);
        t.insert(QStringLiteral("scaleX"), deck.Scale);
        t.insert(QStringLiteral("scaleY"), deck.Scale);
        t.insert(QStringLiteral("scaleZ"), deck.Scale);
        return t;
    }();
    QJsonObject deckObject = BaseObject(NextGuid(guid, taken), "Deck", transform, deck.Name, QString(), false);
    QJsonArray ids;
    QJsonObject customDeck;
    // The keys follow the order of the fronts, not the deal order, so a shuffle changes only the
    // lists of cards and never which picture a key means.
    for (int k = 1; k <= count; ++k)
        customDeck.insert(QString::number(k), CustomDeckEntry(deck, k));
    QJsonArray cards;
    for (const int k : order) {
        // A card's id is its CustomDeck key times 100 plus its place on the sheet, which is 0 for
        // a single picture: front 3 gets 300. DeckIDs and ContainedObjects are filled in the same
        // pass because they must agree item by item.
        ids.append(k * 100);
        // Names and descriptions go by the card's number in the script, not by k: in a deck of
        // cards 5 and 6, k = 1 takes the texts of card 5.
        const int front = deck.Fronts[size_t(k - 1)].FrontCard;
        QJsonObject card = BaseObject(NextGuid(guid, taken), "CardCustom", transform, CardItem(deck.Names, front),
                                      CardItem(deck.Descriptions, front), true);
        card.insert(QStringLiteral("CardID"), k * 100);
        // The card carries its own copy of the entry under the same key, so it still has its
        // pictures once drawn from the deck.
        QJsonObject own;
        own.insert(QString::number(k), CustomDeckEntry(deck, k));
        card.insert(QStringLiteral("CustomDeck"), own);
        cards.append(card);
    }
    deckObject.insert(QStringLiteral("DeckIDs"), ids);
    deckObject.insert(QStringLiteral("CustomDeck"), customDeck);
    deckObject.insert(QStringLiteral("ContainedObjects"), cards);
    if (replace >= 0)
        states.replace(replace, deckObject);
    else
        states.append(deckObject);
    // Qt's JSON containers are values, so states and root are copies; without putting both back
    // the document would be written unchanged.
    root.insert(QStringLiteral("ObjectStates"), states);
    document.setObject(root);

    QString error;
    if (!WriteTtsSave(target, document, error))
        return error;
    if (added)
        *added = true;
    return QStringLiteral("Added deck ") + deck.Name + QStringLiteral(" in TTS file.");
}

TExportResult TTtsExport::Export(const TExportInput& input)
{
    TDeck& deck = input.Deck;
    const std::vector<TTableDeckEntry>& entries = deck.Script().Table.Decks;
    const TTtsExportOptions& options = m_options;
    TExportResult result;
    // For failures that end the whole export. A failure of a single deck is recorded inside the
    // loop instead, so the remaining decks still get their turn.
    const auto failed = [&result](const QString& line) {
        result.Lines << line;
        result.Failure = line;
        return result;
    };
    if (entries.empty())
        return failed(QStringLiteral("No active DECK lines."));
    const QString saveFile = options.SaveFile;
    if (saveFile.isEmpty() || !QFileInfo(saveFile).isFile())
        return failed(QStringLiteral("TTS file not found."));
    // A file that may not be written stays as it is, though its folder
    // would let a new file take its place.
    if (const QString reason = ReadOnlyReason(saveFile); !reason.isEmpty())
        return failed(QStringLiteral("TTS file is read-only. ") + UnableToCreate(saveFile, reason));
    QString error;
    // The backup comes before the pictures and the first write to the save, and one serves all
    // decks: taken inside the loop, later ones would already hold new decks.
    if (!CopyFileOverwrite(saveFile, TtsBackupName(saveFile), &error))
        return failed(QStringLiteral("Unable to create backup for TTS file. ") + error);

    // A full path is needed because the save stores the pictures' addresses, which must not depend
    // on the program's current folder.
    const QString folder = WithTrailingSlash(options.ImageFolder.trimmed().isEmpty()
                                                 ? FullPath(deck.Run.Folder())
                                                 : FullPath(options.ImageFolder.trimmed()));
    const bool png = options.Format == TTtsImageFormat::Png;
    const QString extension = png ? QStringLiteral(".png") : QStringLiteral(".jpg");
    TCardImageOptions images;
    images.Type = png ? TImageType::Png : TImageType::Jpg;
    images.Target = folder + QStringLiteral("card") + extension;
    // No padding and no separator make the written names match those the address function below
    // builds, such as "card12.png". Changing one without the other would leave the save pointing
    // at files that do not exist.
    images.PadNumbers = false;
    images.Separator.clear();
    const TCardImageResult pictures = SaveCardImageFiles(deck, input.Log, images);
    // One picture that could not be written ends the export here, before the save is touched, so
    // no deck refers to a missing file.
    if (!pictures.Failed.isEmpty())
        return failed(pictures.Errors.value(0, UnableToCreate(pictures.Failed.first(), QString())));
    const auto address = [&](int card) {
        return TtsFileAddress(folder + QStringLiteral("card") + QString::number(card) + extension);
    };

    const int n = int(entries.size());
    // Five decks give 3 columns and (5 + 2) / 3 = 2 rows. There is at least one entry here, so
    // cols is never 0.
    const int cols = int(std::ceil(std::sqrt(double(n))));
    const int rows = (n + cols - 1) / cols;
    const double positionScale = ScaleValue(options.PositionScale);
    const double scaleText = ScaleValue(options.Scale);
    const bool grid = options.Positions == TTtsPositions::Grid;
    const double aspect = deck.Script().CardWidth > 0 ? deck.Script().CardHeight / deck.Script().CardWidth : 1.0;
    // The decks of one export go on counting, so their GUIDs never meet.
    int guid = kTtsFirstGuid;
    const int cardCount = deck.Script().CardCount;
    for (int i = 0; i < n; ++i) {
        const TTableDeckEntry& entry = entries[size_t(i)];
        // The validation refuses a deck of cards the script does not have;
        // entries made otherwise are not expanded past the cards either.
        const auto past = [&](const QString& range) {
            return !range.trimmed().isEmpty() && deck.Run.RangeMaxCard(range) > cardCount;
        };
        if (past(entry.Range) || past(entry.BackRange)) {
            const QString line = QStringLiteral("Range <") + (past(entry.Range) ? entry.Range : entry.BackRange)
                + QStringLiteral("> goes past the ") + QString::number(cardCount) + QStringLiteral(" cards of the deck");
            result.Lines << line;
            // Only the first failure is kept, while Lines collects them all. The skipped deck's
            // place in the row or grid stays empty, as i goes on counting.
            if (result.Failure.isEmpty())
                result.Failure = line;
            continue;
        }
        const QStringList fronts = ExpandRange(entry.Range, false);
        const QStringList backRange = entry.BackRange.isEmpty() ? QStringList() : ExpandRange(entry.BackRange, false);
        TTtsDeck out;
        out.Name = entry.Name;
        bool missingFront = false;
        bool missingBack = false;
        for (qsizetype j = 0; j < fronts.size(); ++j) {
            const int front = IntegerOrZero(fronts[j]);
            // A back range wins over the single back card and repeats along the fronts: with backs
            // 8 and 9, the third front gets 8 again.
            const int back = backRange.isEmpty() ? entry.BackCard : IntegerOrZero(backRange[j % backRange.size()]);
            // Cards are numbered from 1: a deck without a back (-1) misses
            // its backs like a back of 0.
            missingFront = missingFront || front < 1;
            missingBack = missingBack || back < 1;
            // The pair is dropped as a whole, so Fronts and Backs stay equally long and each front
            // keeps its own back.
            if (front < 1 || back < 1)
                continue;
            out.Fronts.push_back({address(front), front, back});
            out.Backs << address(back);
        }
        // This is only a prefix to the deck's report. A deck with some pairs left is still added;
        // one with no back at all reads "Missing back, List of fronts is empty".
        QString line;
        if (missingFront && missingBack)
            line = QStringLiteral("Missing front and back, ");
        else if (missingFront)
            line = QStringLiteral("Missing front, ");
        else if (missingBack)
            line = QStringLiteral("Missing back, ");

        out.Scale = scaleText * TableValue(deck, entry.Height, 1.0);
        const double step = out.Scale * 2 * positionScale;
        // The exact comparisons below work because TableValue returns the fallback unchanged. X
        // and Y are tested separately, so a deck may have one given and the other laid out.
        constexpr double kNotGiven = -999999;
        const double x = TableValue(deck, entry.X, kNotGiven);
        const double y = TableValue(deck, entry.Y, kNotGiven);
        // Both layouts are centred on 0. With a step of 2, three decks in a line stand at -2, 0
        // and 2, and two grid columns at -1 and 1.
        if (x != kNotGiven)
            out.PosX = x;
        else if (grid)
            out.PosX = ((i % cols) + 0.5 - cols / 2.0) * step;
        else
            out.PosX = (i - n / 2.0 + 0.5) * step;
        // The integer division i / cols is the row: with 2 columns, entry 2 is in row 1. Rows are
        // spaced by the step times the card's height to width ratio, so tall cards get more room.
        if (y != kNotGiven)
            out.PosZ = y;
        else if (grid)
            out.PosZ = ((i / cols) + 0.5 - rows / 2.0) * step * aspect;
        else
            out.PosZ = 0;
        out.Shuffle = entry.Shuffled;
        out.FaceUp = entry.FaceUp;
        out.Names = SplitParams(entry.Names);
        out.Descriptions = SplitParams(entry.Descriptions);
        bool added = false;
        // Source and target are the same file, so each call reads back the decks written before
        // it. Those stay in the save even when a later deck fails.
        line += ExportTtsDeck(out, saveFile, saveFile, deck.Run.Random, guid, &added);
        result.Lines << line;
        if (added)
            ++result.Added;
        else if (result.Failure.isEmpty())
            result.Failure = line;
    }
    return result;
}
