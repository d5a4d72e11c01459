/*
 * Turns raw fuzzer bytes into scripts, expressions, lists, RTF or HTML, runs one part of the
 * program on them, and checks rules that hold whatever the input: two runs agree, a result does
 * not come with an error, written text reads back the same, files out of bounds stay as they were.
 * A broken rule goes through Check to FuzzFailure and on to the current handler, which aborts
 * unless another was set. The validation and build bodies make a temporary folder for each input,
 * record its contents, run the program inside a TValidationScope, and compare once that scope has
 * closed. Stores, pictures and the decoy's name are function-local statics, shared by the inputs
 * of one process.
 */
#include "fuzz/FuzzTargets.h"

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "labels/XlsxWriter.h"
#include "platform/AppPaths.h"
#include "platform/FileHelpers.h"
#include "run/BatchRun.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "text/html/HtmlBounds.h"
#include "text/html/HtmlEngine.h"
#include "text/html/HtmlLitehtmlLibrary.h"
#include "text/rich/RichTextRenderer.h"
#include "text/rich/RtfReader.h"
#include "toolkit/BraceExpansion.h"
#include "toolkit/LabelList.h"
#include "toolkit/CardRange.h"
#include "toolkit/Expression.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextFile.h"
#include "tests/support/ScriptKey.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace {

// The default handler. The abort is what makes libFuzzer count the input as a crash and keep it; a
// plain message would let the run go on.
void AbortOnFailure(const std::string& message)
{
    std::fprintf(stderr, "fuzz rule broken: %s\n", message.c_str());
    std::abort();
}

// Never null, since SetFuzzFailureHandler puts AbortOnFailure in place of a null handler;
// FuzzFailure can therefore call it without a test.
TFuzzFailureHandler g_failureHandler = AbortOnFailure;

// Reports and then returns if the handler returns, so the code after a failed Check must still be
// able to run. The input is cut to 200 characters to keep the message short.
void Check(bool holds, const std::string& rule, const QString& input)
{
    if (!holds)
        FuzzFailure(rule + " (input: " + input.left(200).toStdString() + ")");
}

// The length is passed along, so zero bytes inside the input do not end the text early.
QString InputText(const std::uint8_t* data, std::size_t size)
{
    return DecodeText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

// ---- The validation sandbox ----

const QByteArray kCanary = "the user's own notes";

// The card stores the sandbox offers: one that fits the sandbox's unpacking
// bound and one past it, made once per process.
struct TStores {
    // Owns the files that Small and Big name: it removes them when destroyed, so it has to live as
    // long as the paths are used.
    QTemporaryDir Folder;
    QString Small;
    QString Big;
    // In bytes, halfway between the two stores' sizes when saved with the flag false;
    // FuzzValidation sets it as the deck's StoreUnpackLimit.
    qint64 Bound = 0;
    // Tells the big store from the small one after loading: seven cards against two.
    int BigCards = 0;
};

// A card of pseudo-random pixels, the same for the same seed. Noise hardly compresses, so a
// store's size follows its number of cards.
QImage NoiseCard(int seed)
{
    QImage card(64, 64, QImage::Format_RGB32);
    // Xorshift never leaves a state of zero, so the start must not be zero: the + 1 sees to that
    // for seed 0, and the seeds used here, 1 to 7, give other values than zero too.
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < card.height(); ++y) {
        for (int i = 0; i < card.width(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            card.setPixel(i, y, x | 0xFF000000u);
        }
    }
    return card;
}

const TStores& Stores()
{
    // Made on the first call and kept by the static pointer until the process ends; later inputs
    // only copy the files.
    static const std::unique_ptr<TStores> stores = [] {
        auto made = std::make_unique<TStores>();
        const QDir folder(made->Folder.path());
        qint64 sizes[2] = {0, 0};
        const int cards[2] = {2, 7};
        const char* names[2] = {"small.qls", "big.qls"};
        for (int s = 0; s < 2; ++s) {
            TDeck source;
            // Cards are numbered from 1, and the number is also the seed, so no two cards of a
            // store are alike.
            for (int num = 1; num <= cards[s]; ++num)
                source.CardStore.StoreCard(num, NoiseCard(num));
            const QString table = folder.filePath(QStringLiteral("table%1.qls").arg(s));
            // Each deck is saved twice: this file is only measured for the bound, while the one
            // saved with true below is what the sandbox hands to scripts.
            source.SaveStore(table, false);
            sizes[s] = FileSizeOf(table);
            source.SaveStore(folder.filePath(QString::fromLatin1(names[s])), true);
        }
        made->Small = folder.filePath(QStringLiteral("small.qls"));
        made->Big = folder.filePath(QStringLiteral("big.qls"));
        // Sizes of 20,000 and 70,000 bytes, say, would give 45,000: the small store fits and the
        // big one does not.
        made->Bound = (sizes[0] + sizes[1]) / 2;
        made->BigCards = cards[1];
        // Without two sizes in rising order the bound would not separate the stores, and the check
        // in FuzzValidation would mean nothing.
        if (sizes[0] <= 0 || sizes[1] <= sizes[0])
            FuzzFailure("the sandbox's card stores could not be made");
        return made;
    }();
    return *stores;
}

// Downloads go nowhere: every address is sent to a closed local port.
void CloseTheNetwork()
{
    // The static's initializer runs once per process, so later calls cost nothing. It has to come
    // before the first engine or session, as both callers arrange.
    static const bool closed = [] {
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            qputenv(name, "http://127.0.0.1:9");
        // A list of exceptions inherited from the environment would let its hosts past the proxy,
        // so both spellings are overwritten.
        qputenv("no_proxy", "");
        qputenv("NO_PROXY", "");
        return true;
    }();
    (void)closed;
}

// Files and folders under root, relative, links not followed.
std::set<QString> Entries(const QString& root, QDir::Filters filter)
{
    std::set<QString> entries;
    // QDir::System adds links whose target is missing, which a plain listing leaves out. A link to
    // a folder is listed under its own name but not entered.
    QDirIterator it(root, filter | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext())
        entries.insert(base.relativeFilePath(it.next()));
    return entries;
}

// Replaces a file already there. A short write counts as failure, not only a failed open.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Restores the process-wide settings module and host when the body ends.
class TValidationScope {
public:
    // The members are constructed before this body runs, so the addresses handed out already
    // belong to complete objects.
    TValidationScope()
    {
        m_module.Main.UsePlaceholders = true;
        SetDMBase(&m_module);
        SetCurrentHost(&m_host);
    }
    // Clears the two pointers before the members they point to are destroyed. They go back to
    // null, not to earlier values, so scopes must not be nested: the end of the inner one would
    // leave the outer one without settings and host.
    ~TValidationScope()
    {
        SetCurrentHost(nullptr);
        SetDMBase(nullptr);
    }
    // A copy's end would clear the pointers while the first scope still needs them.
    TValidationScope(const TValidationScope&) = delete;
    TValidationScope& operator=(const TValidationScope&) = delete;

private:
    TDMBase m_module;
    THeadlessHost m_host{nullptr, false};
};

// ---- The build sandbox ----

// Settings and program files of the builds go to a folder of their own.
void KeepProgramFilesApart()
{
    // The static pointer keeps the folder on disk until the process ends; a local QTemporaryDir
    // would remove it on return and leave the override naming a folder that is gone.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto made = std::make_unique<QTemporaryDir>();
        AppPaths::SetFolderOverride(made->path());
        return made;
    }();
    (void)folder;
}

// The pictures every build folder starts with, made once per process.
struct TPictures {
    QByteArray Png;
    QByteArray Jpeg;
};

const TPictures& Pictures()
{
    static const TPictures pictures = [] {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.setPixel(1, 1, qRgb(0, 0, 255));
        TPictures made;
        for (const auto& [bytes, format] : {std::pair{&made.Png, "PNG"}, std::pair{&made.Jpeg, "JPG"}}) {
            // The buffer writes straight into the member of made that the pair points to, so
            // nothing has to be copied out afterwards.
            QBuffer buffer(bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, format);
        }
        return made;
    }();
    return pictures;
}

const QByteArray kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                        "<rect width=\"8\" height=\"4\" fill=\"green\"/></svg>\n";

// The name of the decoy folder beside the deck's folder, made once per
// process: the script knows it only from its linked files, so that what
// lands there came through linked data (a name written in the script
// itself goes where the user wrote it).
const QString& DecoyName()
{
    // Sixteen hexadecimal digits padded with zeros, so the name has one length whatever the
    // number: 0xab becomes 00000000000000ab.
    static const QString name = QStringLiteral("decoy-%1").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                               QLatin1Char('0'));
    return name;
}

// Every file and folder under root whose path holds the decoy's name (the
// decoy folder and whatever a linked name made beside it), with the bytes
// of the files: what a build may not touch.
std::map<QString, QByteArray> DecoyEntries(const QString& root)
{
    // Keyed by relative path with the contents as value, so comparing two of these maps shows a
    // file created, removed or rewritten.
    std::map<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = base.relativeFilePath(path);
        // Looks for the name anywhere in the path and not for the folder as a prefix: a sibling
        // such as the decoy's name followed by -escape.png has to count as well.
        if (!relative.contains(DecoyName()))
            continue;
        const QFileInfo info(path);
        // The link test comes first because isDir and reading both follow links; a link would
        // otherwise be recorded as whatever it points to.
        entries[relative] = info.isSymLink() ? "(link) " + info.symLinkTarget().toUtf8()
            : info.isDir()                   ? QByteArray("(folder)")
                                             : ReadBytes(path);
    }
    return entries;
}

// The outputs one input may ask for after its build: the command line's
// (printing and the Tabletop Simulator export left out).
constexpr TCommandAction kBuildOutputs[] = {
    TCommandAction::Exec,       TCommandAction::CreateBmp,  TCommandAction::CreateJpg,
    TCommandAction::CreatePng,  TCommandAction::CreateGif,  TCommandAction::CreateTif,
    TCommandAction::CreateTifCmyk, TCommandAction::CreatePdf, TCommandAction::CreateGifA,
    TCommandAction::Canvas,
};

// What one input may build: a few small cards.
void CapTheDeck(TDeck& deck)
{
    // Called between the validation and the build, so that the limits apply to the values the
    // validated script ended with.
    TDeckScript& script = deck.EditScript(TestKey());
    // A value that is not finite becomes the low end, infinity included: with limits 0 and 30, 1e9
    // gives 30 but infinity and NaN give 0. std::clamp alone would hand NaN back unchanged.
    const auto cap = [](double value, double low, double high) {
        return std::isfinite(value) ? std::clamp(value, low, high) : low;
    };
    script.CardCount = std::clamp(script.CardCount, 0, 3);
    script.Dpi = std::clamp(script.Dpi, 1, 30);
    script.Oversample = cap(script.Oversample, 0.5, 2);
    script.CardWidth = cap(script.CardWidth, 0, 30);
    script.CardHeight = cap(script.CardHeight, 0, 30);
    script.CanvasWidth = cap(script.CanvasWidth, 0, 30);
    script.CanvasHeight = cap(script.CanvasHeight, 0, 30);
    script.PageWidth = cap(script.PageWidth, 1, 60);
    script.PageHeight = cap(script.PageHeight, 1, 60);
    // Child processes of the program would be this fuzzer.
    script.ThreadCount = 1;
    // Last, so that the pixel sizes are worked out from the capped values and not from those the
    // script asked for.
    script.ComputePixelSizes();
}

// ---- Card ranges ----

// Ranges of more cards than this are valid (up to the card bound) and are
// only counted: each function below would walk all their cards, and a
// million cards through all of them outlasts a campaign's time limit.
constexpr int kFuzzRangeCards = 100000;

// Compares the range functions with each other on one text, taking the fully expanded list as the
// reference. The second argument serves the messages only: FuzzBraces passes the raw text there
// when the range checked is its expansion.
void CheckRanges(const QString& text, const QString& input)
{
    if (RangeCount(text) > kFuzzRangeCards)
        return;
    QString error;
    const QStringList expanded = ExpandRange(text, false, &error);
    Check(expanded.isEmpty() || error.isEmpty(), "ExpandRange gave a result with an error", input);
    if (error.isEmpty()) {
        const int count = RangeCount(text);
        Check(count == expanded.size(), "RangeCount differs from the expanded list", input);
        // One lookup walks the whole list, so the comparison is left out for lists of more than
        // 10,000 entries.
        for (int card : {1, 3}) {
            if (expanded.size() <= 10000)
                Check(InExpandedRange(text, card) == expanded.contains(QString::number(card)),
                      "InExpandedRange differs from the expanded list", input);
        }
        // The first and last entries. An empty list gives 0 and -1, and the test below rejects
        // both; a list of one entry checks it twice.
        for (const qsizetype i : {qsizetype(0), expanded.size() - 1}) {
            if (i >= 0 && i < expanded.size())
                Check(ExpandRangeEntry(text, false, i) == expanded[i], "ExpandRangeEntry differs", input);
        }
    }
    // The results of this call and the next are dropped: they are run only to show that the text
    // neither crashes nor hangs them.
    CardInRange(text, 3, 10);
    IsValidRange(text);
    // The same string serves several calls, so it is emptied before each one; a message left from
    // an earlier call would be blamed on the next.
    error.clear();
    const int position = RangePosition(text, 3, &error);
    // Position 0 means that the card has no place in the range.
    Check(position == 0 || error.isEmpty(), "RangePosition gave a place with an error", input);
    CardPositionInRange(text, 3);
    error.clear();
    const QString merged = MergeRanges(text, QStringLiteral("2"), &error);
    Check(merged.isEmpty() || error.isEmpty(), "MergeRanges gave a result with an error", input);
    error.clear();
    const QString compact = CompactRange(text, &error);
    Check(compact.isEmpty() || error.isEmpty(), "CompactRange gave a result with an error", input);
    // A run that starts below 0 cannot be written as a span ("-5--3" reads
    // as no card), so only ranges of cards from 0 up read back the same.
    if (error.isEmpty() && !compact.startsWith(QLatin1Char('-')))
        Check(CompactRange(compact) == compact, "CompactRange is not idempotent", input);
    error.clear();
    const QString slice = SliceRange(text, 2, 3, &error);
    Check(slice.isEmpty() || error.isEmpty(), "SliceRange gave a result with an error", input);
    // An end before the start, which an ordinary slice does not reach.
    SliceRange(text, 1, 0);
    // A negative shift takes low cards below zero: card 2 would become -2.
    ShiftRange(text, -4);
    ResolveRangePattern(text);
    if (text.size() <= 64)
        MaskToRange(text);
}

} // namespace

// Lets a caller see failures without ending the process; null brings the aborting handler back.
void SetFuzzFailureHandler(TFuzzFailureHandler handler)
{
    g_failureHandler = handler ? handler : AbortOnFailure;
}

void FuzzFailure(const std::string& message)
{
    g_failureHandler(message);
}

// Validates the input as a script inside a deck folder that holds a picture, two card stores and a
// link leading out of it. The validation may read all of these, but must leave the canaries' bytes
// and the set of folders as they were.
void FuzzValidation(const std::uint8_t* data, std::size_t size)
{
    CloseTheNetwork();
    const TStores& stores = Stores();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString script = DecodeText(bytes);

    QTemporaryDir root;
    // Without a folder there is nothing to test, and a full disk is no fault of the input.
    if (!root.isValid())
        return;
    const QDir dir(root.path());
    dir.mkpath(QStringLiteral("deck/images"));
    dir.mkpath(QStringLiteral("outside"));
    const QString deckFolder = dir.filePath(QStringLiteral("deck"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    const QString canaries[] = {dir.filePath(QStringLiteral("deck/notes.txt")),
                                dir.filePath(QStringLiteral("outside/notes.txt"))};
    for (const QString& canary : canaries)
        WriteBytes(canary, kCanary);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(dir.filePath(QStringLiteral("deck/pic.png")));
    QFile::copy(stores.Small, dir.filePath(QStringLiteral("deck/small.qls")));
    QFile::copy(stores.Big, dir.filePath(QStringLiteral("deck/big.qls")));
    // Gives the script a path within its own folder that ends up outside it. Entries does not
    // enter links, which is why the outside folder gets a listing of its own.
    QFile::link(outside, dir.filePath(QStringLiteral("deck/link")));
    const QString scriptFile = dir.filePath(QStringLiteral("deck/script.qlr"));
    WriteBytes(scriptFile, bytes);
    // Both listings are taken once the sandbox is complete; taken earlier, its own files would
    // count as changes.
    const std::set<QString> foldersBefore = Entries(root.path(), QDir::Dirs);
    const std::set<QString> outsideBefore = Entries(outside, QDir::AllEntries);
    // A plain search of the text, so a script that merely mentions the word also skips the check
    // on outside files. The canaries and the folders are still checked for it.
    const bool movesFolder = script.contains(QLatin1String("FOLDER"), Qt::CaseInsensitive);

    {
        // Comes first in the block because the engine takes the current host and settings, and is
        // destroyed last, after the deck and engine that use them.
        TValidationScope scope;
        TLog log;
        TEngine engine(log, CurrentHost(), DMBase());
        TDeck deck;
        deck.EditScript(TestKey()).StoreUnpackLimit = stores.Bound;
        deck.SetFileName(scriptFile);
        engine.Validate(deck, script);

        Check(deck.Script().Lines.Count() == deck.Script().SourceLineNumbers.Count(),
              "the working copy and its line numbers differ in length", script);
        // The card count identifies the store: the small one holds two cards and may be loaded.
        Check(!(deck.Window.StoreLoaded && deck.CardStore.CardCount() == stores.BigCards),
              "a card store past the unpacking bound was loaded", script);
        if (!movesFolder)
            Check(Entries(outside, QDir::AllEntries) == outsideBefore,
                  "a file appeared outside the deck's folder", script);
    }
    // Checked after the block, when the deck and engine are gone and have had the chance to remove
    // what they made for themselves.
    for (const QString& canary : canaries)
        Check(ReadBytes(canary) == kCanary, "a file the script does not own was changed", script);
    Check(Entries(root.path(), QDir::Dirs) == foldersBefore, "the validation left a folder behind", script);
}

// Loads, validates and builds the input as a script, then asks for one output. The linked data
// files offer names that lead into or beside the decoy folder, and whatever the script does with
// them, the decoy's entries must be the same before and after.
void FuzzBuild(const std::uint8_t* data, std::size_t size)
{
    CloseTheNetwork();
    // Before the settings and the session are made, so that they already find the folder of their
    // own.
    KeepProgramFilesApart();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    QTemporaryDir root;
    if (!root.isValid())
        return;
    const QDir dir(root.path());
    dir.mkpath(QStringLiteral("deck"));
    const QString decoy = dir.filePath(DecoyName());
    // Makes the decoy folder too, as mkpath creates missing parents.
    QDir().mkpath(decoy + QStringLiteral("/inner"));
    WriteBytes(decoy + QStringLiteral("/notes.txt"), kCanary);
    WriteBytes(decoy + QStringLiteral("/pic.png"), Pictures().Png);
    const QString deckFolder = dir.filePath(QStringLiteral("deck"));
    const QDir deckDir(deckFolder);
    WriteBytes(deckDir.filePath(QStringLiteral("pic.png")), Pictures().Png);
    WriteBytes(deckDir.filePath(QStringLiteral("pic.jpg")), Pictures().Jpeg);
    WriteBytes(deckDir.filePath(QStringLiteral("pic.svg")), kSvg);
    // Linked names that would leave the deck's folder: up and beside it,
    // up and into the decoy, and absolute into the decoy.
    const QString up = QStringLiteral("../") + DecoyName();
    const QStringList names = {up + QStringLiteral("-escape.png"), decoy + QStringLiteral("/abs.png"),
                               up + QStringLiteral("/inner/up.pdf"), decoy + QStringLiteral("/inner/"),
                               QStringLiteral("pic.png")};
    // The same rows go into a CSV file and an XLSX workbook, so a script meets the same names
    // through either kind of link.
    QByteArray csv = "name,file,pic\n";
    QList<QList<TXlsxCell>> rows = {{XlsxCellOf(QStringLiteral("name")), XlsxCellOf(QStringLiteral("file")),
                                     XlsxCellOf(QStringLiteral("pic"))}};
    const QStringList pictures = {QStringLiteral("pic.png"), QStringLiteral("pic.jpg"), QStringLiteral("pic.svg")};
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString card = QStringLiteral("card%1").arg(i + 1);
        // Goes round the three formats: cards 1 to 3 get PNG, JPEG and SVG, card 4 PNG again and
        // card 5 JPEG.
        const QString picture = pictures[i % pictures.size()];
        csv += (card + QLatin1Char(',') + names[i] + QLatin1Char(',') + picture + QLatin1Char('\n')).toUtf8();
        rows.append({XlsxCellOf(card), XlsxCellOf(names[i]), XlsxCellOf(picture)});
    }
    WriteBytes(deckDir.filePath(QStringLiteral("data.csv")), csv);
    // One row: its names are whole labels, not sequences.
    WriteBytes(deckDir.filePath(QStringLiteral("one.csv")),
               "name,file,pic\nsolo," + (up + QStringLiteral("-one.pdf")).toUtf8() + ",pic.png\n");
    WriteXlsx(deckDir.filePath(QStringLiteral("book.xlsx")), {TXlsxSheet{QStringLiteral("Sheet1"), rows}});
    const QString scriptFile = deckDir.filePath(QStringLiteral("deck.qlr"));
    WriteBytes(scriptFile, bytes);
    // Taken after the decoy is filled and before the session exists, so that a difference can come
    // only from the run.
    const std::map<QString, QByteArray> before = DecoyEntries(root.path());
    const QString script = DecodeText(bytes);

    {
        TValidationScope scope;
        TScriptSession session(CurrentHost(), DMBase());
        session.Log().SetEnabled(false);
        TDeck& deck = session.Deck();
        deck.Window.SetGuiAttached(false);
        // A script that cannot be loaded or is not valid ends here, yet the decoy is still
        // compared below: loading and validating may not touch it either.
        if (session.LoadScript(scriptFile) && session.Validate()) {
            CapTheDeck(deck);
            session.BuildDeck();
            if (deck.Run.BuildComplete) {
                TCommandLine line;
                line.ScriptFile = scriptFile;
                line.OutputFolder = WithTrailingSlash(deckFolder);
                QString error;
                // The last byte picks the output, so the fuzzer can reach each one by changing a
                // single byte. It stays part of the script: a final newline (10) gives 10 % 10 =
                // 0, Exec, and a final "7" (55) gives 5, CreateTif.
                const TCommandAction action
                    = kBuildOutputs[(size == 0 ? 0 : data[size - 1]) % std::size(kBuildOutputs)];
                // A failed output is acceptable and its message is not looked at; only the files
                // left behind matter.
                RunQueuedAction(action, line, session, error);
            }
        }
    }
    Check(DecoyEntries(root.path()) == before, "a linked name created or changed a file outside the deck's folder",
          script);
}

void FuzzExpression(const std::uint8_t* data, std::size_t size)
{
    const QString text = InputText(data, size);
    const QChar card(0xA7);
    const QChar frame(0xB0);
    double values[2] = {0, 0};
    QString errors[2];
    // Counters and generator are made anew with the same start values for each run, so random
    // functions draw the same numbers and a difference must come from state kept between
    // evaluations.
    for (int run = 0; run < 2; ++run) {
        TarCounters counters;
        counters.CardNumber = 3;
        TRandom random(11);
        values[run] = EvalExpr(text, card, frame, counters, random, &errors[run]);
    }
    // Comparing bytes also tells 0 from -0. NaN is never equal to itself, so two NaNs with
    // different bits are accepted by the second test.
    const bool same = std::memcmp(&values[0], &values[1], sizeof(double)) == 0
        || (std::isnan(values[0]) && std::isnan(values[1]));
    Check(same && errors[0] == errors[1], "the same expression gave two results", text);
    Check(errors[0].isEmpty() || values[0] == 0, "an expression with a message gave a value", text);

    TarCounters counters;
    TRandom random(5);
    QString error;
    // Run only to show that it copes with the text; its result is not compared.
    CalcExpression(text, card, frame, counters, random, &error);
}

void FuzzBraces(const std::uint8_t* data, std::size_t size)
{
    const QString text = InputText(data, size);
    // [SELF] stands for itself, so an expansion that followed labels without a limit would never
    // end. Never changed after it is made, the list can be shared by all inputs.
    static const TLabelList labels = [] {
        TLabelList list;
        list.Set(QStringLiteral("[A]"), QStringLiteral("1|2|3"));
        list.Set(QStringLiteral("[B]"), QStringLiteral("x"));
        list.Set(QStringLiteral("[SELF]"), QStringLiteral("[SELF]"));
        list.Set(QStringLiteral("[RANGE]"), QStringLiteral("1-3,7"));
        return list;
    }();
    const QChar card(0xA7);
    const QChar frame(0xB0);
    const QString special = QString(card) + frame + QChar(0xB5) + QChar(0xB6);
    QString expanded;
    // The run with decode set comes last, and its result is the one left in expanded for the range
    // checks below.
    for (const bool decode : {false, true}) {
        TarCounters counters;
        counters.CardNumber = 3;
        TRandom random(3);
        QString error;
        expanded = ExpandBracesWith(text, special, card, frame, counters, random, &labels, decode, &error);
        // A bound on growth, not on total length: a text of 10 characters may become at most
        // kMaxBraceGrowth + 26 long.
        Check(expanded.size() <= text.size() + qsizetype(kMaxBraceGrowth) + 16, "brace expansion grew past its bound",
              text);
    }
    CheckRanges(text, text);
    // An unchanged text has just been checked. The messages name the raw text, since that is what
    // reproduces the failure.
    if (expanded != text)
        CheckRanges(expanded, text);
}

void FuzzStringList(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the delimiter, so an empty input has nothing to choose with.
    if (size == 0)
        return;
    static const char kDelimiters[] = {',', ';', '|'};
    // The remainder by 3 maps every byte to a delimiter: "," itself is 44, and 44 % 3 = 2 gives
    // "|".
    const QChar delimiter = QLatin1Char(kDelimiters[data[0] % 3]);
    const QString text = InputText(data + 1, size - 1);

    // Any split, joined losslessly and split again, gives its items back.
    TStringListD list;
    // Set before the text, because the split goes by the delimiter in force.
    list.SetDelimiter(delimiter);
    list.SetDelimitedText(text);
    // Items the program makes itself: the text's lines.
    TStringListD lines;
    lines.SetText(text);
    for (TStringListD* source : {&list, &lines}) {
        const QStringList items = source->ToStringList();
        // A "|" list cannot quote: such items cannot come back.
        const bool pipeSafe = std::none_of(items.begin(), items.end(), [](const QString& item) {
            // Counts as lost without quotes: the delimiter inside an item, a leading blank or
            // control character, a trailing U+0002. A list of one empty item is ruled out as well,
            // as its text could not be told from that of an empty list.
            return item.contains(QLatin1Char('|')) || (!item.isEmpty() && item.front().unicode() <= 32)
                || item.startsWith(QChar(1)) || item.endsWith(QChar(2));
        }) && !(items.size() == 1 && items[0].isEmpty());
        if (delimiter == QLatin1Char('|') && !pipeSafe)
            continue;
        TStringListD joined(items);
        joined.SetDelimiter(delimiter);
        TStringListD back;
        back.SetDelimiter(delimiter);
        // The new list has only the text and the delimiter to go on, so equal items prove that the
        // text carried them all.
        back.SetDelimitedText(joined.GetDelimitedTextLossless());
        Check(back.ToStringList() == items, "the lossless delimited text lost items", text);
    }

    // Line text gives back its lines.
    TStringListD again;
    again.SetText(lines.Text());
    Check(again.ToStringList() == lines.ToStringList(), "the line text lost lines", text);

    // A sorted list keeps its order and finds each item.
    TStringListD sorted;
    // Sorted before the items arrive, so each is inserted in its place; equal ones are kept, as
    // Accept asks.
    sorted.SetSorted(true);
    sorted.SetDuplicates(TStringListD::Duplicates::Accept);
    sorted.AddStrings(list);
    for (int i = 0; i + 1 < sorted.Count(); ++i)
        Check(sorted.Compare(sorted[i], sorted[i + 1]) <= 0, "a sorted list is out of order", text);
    for (int i = 0; i < sorted.Count(); ++i) {
        int index = -1;
        // Among equal items Find may land on another one than i, so the items are compared and not
        // the indexes.
        Check(sorted.Find(sorted[i], index) && sorted.Compare(sorted[index], sorted[i]) == 0,
              "a sorted list does not find its item", text);
    }
}

void FuzzRtf(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Latin-1 turns each byte into one character, so the message can show bytes that are not valid
    // text.
    const QString input = QString::fromLatin1(bytes.left(200));
    const int lines = int(bytes.count('\n')) + 1;
    QTextDocument document;
    TRtfError error;
    if (!ReadRtf(bytes, document, &error)) {
        Check(error.Line >= 1 && error.Line <= lines, "an RTF error outside the text's lines", input);
        Check(!error.What.isEmpty(), "an RTF error without its text", input);
        Check(document.isEmpty(), "a failed read left text in the document", input);
        // A refused text is a valid outcome once its error is in order; there is no document to
        // paint.
        return;
    }
    QTextDocument again;
    Check(ReadRtf(bytes, again) && again.toPlainText() == document.toPlainText(),
          "the same RTF read twice differs", input);
    // The layout comes before the painting, on the document that was read first; the second one
    // only served the comparison.
    PrepareRichDocument(document, 60);
    const QImage picture = PaintRichDocument(document, 64, 48, 1.0, 0xFFFFFF);
    Check(picture.size() == QSize(64, 48), "the painted picture lost its size", input);
}

void FuzzHtml(const std::uint8_t* data, std::size_t size)
{
    const QString html = InputText(data, size);
    const QString input = html.left(200);
    // Documents the program refuses beforehand are not laid out here either.
    if (!HtmlDocumentRefusal(html).isEmpty())
        return;
    // A small picture at the zoom of a 300-dpi card: 80 CSS pixels wide.
    constexpr int kWidth = 248;
    constexpr int kHeight = 124;
    const double scale = HtmlCanvasScale(1.0, 0);
    // A layout may run a little past its deadline between two of its calls
    // to the clock; four of these stay well inside the fuzz run's 20 s a
    // unit, even under the sanitizers (nested tables cost seconds there).
    constexpr int kLayoutMs = 1500;
    // Each call gets a limit of its own, so four of them may take about 6 s in all. False means
    // that time ran out: where the layout stopped then depends on the machine, and comparing it
    // would report differences that are not in the document.
    const auto measure = [&](THtmlSize& measured) {
        THtmlTimeLimit limit{QDeadlineTimer(kLayoutMs)};
        measured = MeasureLitehtmlDocument(html, kWidth / scale, nullptr, &limit);
        return !limit.Late;
    };
    const auto paint = [&](QImage& picture, THtmlSize& painted) {
        THtmlTimeLimit limit{QDeadlineTimer(kLayoutMs)};
        picture = PaintLitehtmlDocument(html, kWidth, kHeight, scale, 0xFFFFFF, &painted, nullptr, &limit);
        return !limit.Late;
    };
    THtmlSize first;
    THtmlSize second;
    if (!measure(first) || !measure(second))
        return;
    Check(first.Width == second.Width && first.Height == second.Height, "the same document measured twice differs",
          input);
    QImage picture;
    QImage again;
    THtmlSize painted;
    THtmlSize paintedAgain;
    if (!paint(picture, painted) || !paint(again, paintedAgain))
        return;
    Check(picture.size() == QSize(kWidth, kHeight), "the painted picture lost its size", input);
    // The pixels must match as well as the size reported, since a picture of the right size may
    // still be drawn differently.
    Check(picture == again && painted.Width == paintedAgain.Width && painted.Height == paintedAgain.Height,
          "the same document painted twice differs", input);
}
