/*
 * Writes card images to numbered or label-named files, in two ways that share the naming and the
 * save request. SaveCardImageFiles works from the card store after a build: it sets the range,
 * picks a name for each card and queues the writing. TCardImageWriter instead takes cards while
 * they are drawn, either itself through a queue or through shards that write on their own threads.
 * Its results gather in one shared state, keyed by card number, until Finish logs them. Finish
 * therefore has to come after the last card has been taken.
 */
#include "output/CardImageFiles.h"

#include "deck/RunOutputs.h"
#include "deck/TDeck.h"
#include "output/TPageReport.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "platform/PngFile.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/TextOps.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <mutex>

QString ImageTypeExtension(TImageType type)
{
    // Both TIFF types share an extension; what tells them apart is the Cmyk flag that
    // CardImageRequest sets.
    switch (type) {
    case TImageType::Bmp: return QStringLiteral(".bmp");
    case TImageType::Jpg: return QStringLiteral(".jpg");
    case TImageType::Png: return QStringLiteral(".png");
    case TImageType::Gif: return QStringLiteral(".gif");
    case TImageType::TiffRgb:
    case TImageType::TiffCmyk: return QStringLiteral(".tiff");
    }
    return QStringLiteral(".bmp");
}

namespace {

// Where a switch's files go: the folder (with its trailing "/") and the
// start of their names (none when a label names the files).
struct TImageFileTarget {
    QString Folder;
    QString Base;
};

// OutputFolder comes first, then a Target that is an existing folder; both take the script's name
// as base. Any other Target is read as a file: out/cards.png gives the folder out and the base
// cards, its extension giving way to that of the type. A folder that does not exist yet is read
// the same way, so out/new gives files in out whose names start with new.
TImageFileTarget ImageFileTarget(const TDeck& deck, const TCardImageOptions& options, bool labelNames)
{
    const QString scriptBase = QFileInfo(deck.Script().FileName).completeBaseName();
    TImageFileTarget target;
    if (!options.OutputFolder.isEmpty() || QFileInfo(options.Target).isDir()) {
        target.Folder = options.OutputFolder.isEmpty() ? options.Target : options.OutputFolder;
        target.Base = labelNames ? QString() : scriptBase;
    } else {
        const QFileInfo given(options.Target);
        target.Folder = given.path();
        target.Base = labelNames ? QString() : given.completeBaseName();
    }
    // File names are appended by plain concatenation, so the slash has to be there.
    target.Folder = WithTrailingSlash(FullPath(target.Folder));
    return target;
}

// The file of a card numbered counter, without a label's names.
QString NumberedImageFile(const TImageFileTarget& target, const TCardImageOptions& options, int counter, int cards)
{
    // Without padding, base deck, separator "_" and counter 7 give deck_7.png for a PNG.
    const QString number = options.PadNumbers ? PaddedCardNumber(counter, cards) : QString::number(counter);
    return target.Folder + target.Base + options.Separator + number + ImageTypeExtension(options.Type);
}

TSaveType SaveTypeOf(TImageType type)
{
    // Indexed by the number of the TImageType, so the entries must keep the order of that enum,
    // and a new type needs its entry at the same place.
    static const TSaveType types[] = {TSaveType::Bmp, TSaveType::Jpeg, TSaveType::Png,
                                      TSaveType::Gif, TSaveType::Tiff, TSaveType::Tiff};
    return types[int(type)];
}

// What the writers need to know of a card image beside its type.
TSaveRequest CardImageRequest(TImageType type, int dpi, const QList<TTransparencyItem>& transparency)
{
    TSaveRequest request;
    request.Dpi = dpi;
    request.Flags.Cmyk = type == TImageType::TiffCmyk;
    // For other types the items are dropped, even if the caller passes some.
    if (type == TImageType::Png)
        request.Transparency = transparency;
    return request;
}

} // namespace

bool WriteCardImage(const QImage& image, const QString& fileName, TImageType type, int dpi, QString* error,
                    const QList<TTransparencyItem>& transparency)
{
    if (image.isNull()) {
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("No picture"));
        return false;
    }
    // The writers replace a file only once the new one is complete: a
    // parent waiting for card files never sees half a file.
    QStringList messages;
    // The writer's messages end here; the caller gets the outcome and the error text.
    return WritePictureFile(image, fileName, SaveTypeOf(type), CardImageRequest(type, dpi, transparency), messages,
                            error);
}

QList<TTransparencyItem> ParsePngTransparency(TCardRun& run, const QString& description)
{
    return ParseTransparencyItems(description, RunColourParser(run), TTransparencyForm::PngSwitch);
}

TCardImageResult SaveCardImageFiles(TDeck& deck, TLog& log, const TCardImageOptions& options)
{
    log.AddSeparator();
    log.Add(QStringLiteral("Saving images..."));
    const int cards = deck.Script().CardCount;
    int start = 1;
    int end = cards;
    // A text that is no number, an empty one included, leaves that end of the range open.
    if (!TryStrToInt(options.StartText.trimmed(), start))
        start = 1;
    if (!TryStrToInt(options.EndText.trimmed(), end))
        end = cards;
    // With 52 cards an end of 60 becomes 52 and a start of 0 becomes 1. The inner qMax keeps the
    // bounds in order for a deck without cards, whose range is then 1 to 1. The range stays set on
    // the deck afterwards.
    deck.SetRangeStart(qBound(1, start, qMax(cards, 1)));
    deck.SetRangeEnd(qBound(1, end, qMax(cards, 1)));

    QString labelValue;
    bool labelFound = false;
    // A label that may hold linked data names files in the output folder
    // only; one the script wrote with literal values names them where it says.
    std::optional<TDataPart> labelPart;
    if (!options.NameLabel.trimmed().isEmpty()) {
        const QString label = AddBrackets(options.NameLabel.trimmed().toUpper());
        // A label that is not found is no error: the files then get numbered names.
        labelFound = deck.Run.IsLabel(label);
        if (labelFound)
            labelValue = deck.Run.GetLabelValue(label);
        // The part is set for a label that is not literal and stays empty for a literal one;
        // ResolveOutputPath receives it with each name.
        if (!deck.Script().LinkedNames.IsLiteralLabel(label))
            labelPart = TDataPart{};
    }
    const TImageFileTarget target = ImageFileTarget(deck, options, labelFound);
    const QString& folder = target.Folder;
    QStringList created;
    TCardImageResult result;
    QString reason;
    // Without the folder no card could be written, so the result names the folder as the one
    // failure and the cards are not read at all.
    if (!MakeFolderPath(folder, created, &reason)) {
        const QString error = UnableToCreate(folder, reason);
        log.Add(error);
        result.Failed << folder;
        result.Errors << error;
        return result;
    }

    const QList<TTransparencyItem> transparency = options.Type == TImageType::Png
        ? ParsePngTransparency(deck.Run, options.PngTransparency)
        : QList<TTransparencyItem>();
    TSaveRequest request = CardImageRequest(options.Type, deck.Script().Dpi, transparency);
    // Zero or less keeps the quality the request starts with.
    if (options.JpegQuality > 0)
        request.JpegQuality = options.JpegQuality;
    if (options.ScriptPngCompression && deck.Run.PngCompEnabled) {
        request.PngCompression = true;
        request.PngLevel = deck.Run.PngCompLevel;
        request.PngFilter = PngFilterOfCode(deck.Run.PngFilter);
    }
    const QString extension = ImageTypeExtension(options.Type);
    // The label's values split once: a card's name is then an index.
    const TPreparedPick names(labelFound ? labelValue : QString());
    // Card N is encoded and written on the queue's threads while card N + 1
    // is read from the store; what each file gives is reported in card order.
    TPictureWriteQueue writes;
    // Holds references to result and log, so both must live until the queue has run its last
    // callback.
    const auto report = [&result, &log](const QString& what, const QString& error) {
        log.Add(error);
        result.Failed << what;
        result.Errors << error;
    };
    // Errors found before a write starts go through the queue too. Calling report at once would
    // put them ahead of earlier cards that are still being written.
    const auto fail = [&](const QString& what, const QString& error) {
        writes.Then([report, what, error] { report(what, error); });
    };
    int counter = 0;
    for (const int num : TPageReport::StoredCards(deck)) {
        deck.Host().ProcessEvents();
        writes.Collect();
        if (num < deck.Run.RangeStart() || num > deck.Run.RangeEnd())
            continue;
        const QImage stored = deck.CardStore.Card(num);
        if (stored.isNull())
            continue;
        const QImage card = options.Picture ? options.Picture(stored, num) : stored;
        // Counting happens after the range and null checks: stored cards 3, 5 and 9 get 1, 2 and 3
        // with NumberByCount, otherwise 3, 5 and 9. A card whose name is refused below still uses
        // up its number.
        counter = options.NumberByCount ? counter + 1 : num;
        QString file;
        if (options.FileName) {
            // The callback's name takes precedence over a label and gets no extension here, so it
            // must bring its own.
            file = folder + options.FileName(num);
        } else if (labelFound) {
            // The counter picks the value from the label's list, and the extension is added to
            // whatever the value holds.
            const QString name = NormalizeSeparators(names.At(counter)) + extension;
            const TOutputPath output = ResolveOutputPath(name, folder, labelPart);
            file = output.Path;
            // A refusal of the name itself is reported ahead of one of the resolved path. Either
            // skips this card and lets the rest go on.
            QString error = RefusedFileNameMessage(name);
            if (error.isEmpty())
                error = output.Refusal;
            if (!error.isEmpty()) {
                fail(name, error);
                continue;
            }
        } else {
            file = NumberedImageFile(target, options, counter, cards);
        }
        // A label's name may hold folders.
        if (labelFound && !MakeFolderPath(QFileInfo(file).absolutePath(), created, &reason)) {
            fail(file, UnableToCreate(QFileInfo(file).absolutePath(), reason));
            continue;
        }
        writes.Write(card, file, SaveTypeOf(options.Type), request, [&result, report](const TSaveResult& written) {
            if (written.Written)
                result.Written << written.File;
            else
                report(written.File, written.Error);
        });
    }
    // The callbacks still fill result and log, so this must come before the closing line and the
    // return.
    writes.Wait();
    log.Add(QStringLiteral("Saving done"));
    return result;
}

// State shared by the writer and its shards. Options, Target and Request are const, so threads
// read them without locking; Lock guards the folder fields and Results while cards arrive. Writes
// is declared last and so destroyed first, while the members its callbacks use still exist.
struct TCardImageWriter::TState {
    TState(TDeck& deck, const TCardImageOptions& options)
        : Deck(deck), Options(options), Target(ImageFileTarget(deck, options, false)),
          Request(WriterRequest(deck, options))
    {
    }

    // PNG files without transparency items write premultiplied cards
    // themselves.
    static TSaveRequest WriterRequest(TDeck& deck, const TCardImageOptions& options)
    {
        TSaveRequest request = CardImageRequest(options.Type, deck.Script().Dpi,
                                                options.Type == TImageType::Png
                                                    ? ParsePngTransparency(deck.Run, options.PngTransparency)
                                                    : QList<TTransparencyItem>());
        request.OpaqueCard = options.Type == TImageType::Png && request.Transparency.isEmpty();
        return request;
    }
    // Read from the request itself, so what the drawing side is told and what the file writer
    // expects cannot differ.
    bool TakesPremultiplied() const { return Request.OpaqueCard; }

    // Once, before the first file; false when the folder cannot be made.
    bool MakeFolder()
    {
        // The lock is held during the attempt, so other threads wait for its outcome. A failure is
        // remembered and not tried again: later cards are dropped and Finish reports the folder
        // once.
        const std::lock_guard<std::mutex> lock(Lock);
        if (!FolderTried) {
            FolderTried = true;
            QStringList created;
            QString reason;
            if (!MakeFolderPath(Target.Folder, created, &reason))
                FolderError = UnableToCreate(Target.Folder, reason);
        }
        return FolderError.isEmpty();
    }

    // The card's own number serves as counter, which is why Serves turns down NumberByCount.
    QString FileOf(int num) const { return NumberedImageFile(Target, Options, num, Deck.Script().CardCount); }

    void Keep(int num, const TSaveResult& written)
    {
        const std::lock_guard<std::mutex> lock(Lock);
        // Assignment, not insertion: a card taken again replaces its earlier result.
        Results[num] = written;
    }

    TDeck& Deck;
    const TCardImageOptions Options;
    const TImageFileTarget Target;
    const TSaveRequest Request;
    std::mutex Lock;
    bool FolderTried = false;
    QString FolderError;
    // What each card's file gave, by card: the log and the result take
    // them in card order at the end, however the files were written.
    std::map<int, TSaveResult> Results;
    // Card N written while card N + 1 is drawn.
    TPictureWriteQueue Writes;
};

namespace {

// The files of the cards one thread of a build draws, written there at once:
// every processor has a thread.
class TCardImageShard final : public TDrawnCardSink {
public:
    // Keeps a reference to the writer's state, so a shard must not outlive its writer.
    explicit TCardImageShard(TCardImageWriter::TState& state) : m_state(state) {}

    void TakeCard(int num, const QImage& picture) override
    {
        if (picture.isNull() || !m_state.MakeFolder())
            return;
        TSaveResult written;
        written.File = m_state.FileOf(num);
        // Encoding and writing run on the calling thread, outside the lock and without the queue;
        // threads meet just in MakeFolder and Keep.
        written.Written = WritePictureFile(picture, written.File, SaveTypeOf(m_state.Options.Type), m_state.Request,
                                           written.Messages, &written.Error);
        m_state.Keep(num, written);
    }
    std::unique_ptr<TDrawnCardSink> Shard() override { return std::make_unique<TCardImageShard>(m_state); }
    // Nothing to drop here: the results lie in the shared state, which the writer's own Forget
    // clears.
    void Forget() override {}
    bool TakesPremultiplied() const override { return m_state.TakesPremultiplied(); }

private:
    TCardImageWriter::TState& m_state;
};

} // namespace

bool TCardImageWriter::Serves(const TCardImageOptions& options)
{
    // Cards may arrive in any order from several threads, so a file name must follow from the
    // card's number alone. A running count would depend on the cards before it, and a label or a
    // range needs the work SaveCardImageFiles does.
    return options.NameLabel.trimmed().isEmpty() && !options.NumberByCount && options.StartText.trimmed().isEmpty()
        && options.EndText.trimmed().isEmpty();
}

TCardImageWriter::TCardImageWriter(TDeck& deck, const TCardImageOptions& options)
    : m(std::make_unique<TState>(deck, options))
{
}

// Defaulted here, where TState is complete, as the unique_ptr needs that to delete it.
TCardImageWriter::~TCardImageWriter() = default;

void TCardImageWriter::TakeCard(int num, const QImage& picture)
{
    TState& s = *m;
    // A null picture leaves no result, so Finish reports neither a file nor an error for it.
    if (picture.isNull() || !s.MakeFolder())
        return;
    // The callback refers to the state, which must stay alive until the queue is done.
    s.Writes.Write(picture, s.FileOf(num), SaveTypeOf(s.Options.Type), s.Request,
                   [&s, num](const TSaveResult& written) { s.Keep(num, written); });
}

bool TCardImageWriter::TakesPremultiplied() const
{
    return m->TakesPremultiplied();
}

std::unique_ptr<TDrawnCardSink> TCardImageWriter::Shard()
{
    return std::make_unique<TCardImageShard>(*m);
}

void TCardImageWriter::Forget()
{
    // Waiting comes first, or a pending write could store its result after the clear. It must also
    // happen before the lock is taken, because the callbacks need that lock in Keep. Files already
    // written stay on disk.
    m->Writes.Wait();
    const std::lock_guard<std::mutex> lock(m->Lock);
    m->Results.clear();
}

TCardImageResult TCardImageWriter::Finish(TLog& log)
{
    TState& s = *m;
    // From here on FolderError and Results are read without the lock, so the shards must have
    // finished as well.
    s.Writes.Wait();
    // The folder is made even for a deck without cards.
    s.MakeFolder();
    log.AddSeparator();
    log.Add(QStringLiteral("Saving images..."));
    const int cards = s.Deck.Script().CardCount;
    // Serves admits no start or end text, so the range is the whole deck, or 1 to 1 when it is
    // empty.
    s.Deck.SetRangeStart(1);
    s.Deck.SetRangeEnd(qMax(cards, 1));
    TCardImageResult result;
    if (!s.FolderError.isEmpty()) {
        log.Add(s.FolderError);
        result.Failed << s.Target.Folder;
        result.Errors << s.FolderError;
        return result;
    }
    // The map runs by ascending card number, which gives card order even if card 9 was finished
    // before card 2.
    for (const auto& [num, written] : s.Results) {
        if (written.Written) {
            result.Written << written.File;
            continue;
        }
        log.Add(written.Error);
        result.Failed << written.File;
        result.Errors << written.Error;
    }
    log.Add(QStringLiteral("Saving done"));
    return result;
}
