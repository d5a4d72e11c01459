#include "output/CardImageFiles.h"

#include "deck/RunOutputs.h"
#include "deck/TDeck.h"
#include "output/TPageReport.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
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

QString ImageTypeExtension(TImageType type)
{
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

TSaveType SaveTypeOf(TImageType type)
{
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
    if (!TryStrToInt(options.StartText.trimmed(), start))
        start = 1;
    if (!TryStrToInt(options.EndText.trimmed(), end))
        end = cards;
    deck.SetRangeStart(qBound(1, start, qMax(cards, 1)));
    deck.SetRangeEnd(qBound(1, end, qMax(cards, 1)));

    QString labelValue;
    bool labelFound = false;
    // A label that may hold linked data names files in the output folder
    // only; one the script wrote with literal values names them where it says.
    std::optional<TDataPart> labelPart;
    if (!options.NameLabel.trimmed().isEmpty()) {
        const QString label = AddBrackets(options.NameLabel.trimmed().toUpper());
        labelFound = deck.Run.IsLabel(label);
        if (labelFound)
            labelValue = deck.Run.GetLabelValue(label);
        if (!deck.Script().LinkedNames.IsLiteralLabel(label))
            labelPart = TDataPart{};
    }
    const QString scriptBase = QFileInfo(deck.Script().FileName).completeBaseName();
    QString folder;
    QString base;
    if (!options.OutputFolder.isEmpty() || QFileInfo(options.Target).isDir()) {
        folder = options.OutputFolder.isEmpty() ? options.Target : options.OutputFolder;
        base = labelFound ? QString() : scriptBase;
    } else {
        const QFileInfo target(options.Target);
        folder = target.path();
        base = labelFound ? QString() : target.completeBaseName();
    }
    folder = WithTrailingSlash(FullPath(folder));
    QStringList created;
    TCardImageResult result;
    QString reason;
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
    const TSaveRequest request = CardImageRequest(options.Type, deck.Script().Dpi, transparency);
    const QString extension = ImageTypeExtension(options.Type);
    // The label's values split once: a card's name is then an index.
    const TPreparedPick names(labelFound ? labelValue : QString());
    // Card N is encoded and written on the queue's threads while card N + 1
    // is read from the store; what each file gives is reported in card order.
    TPictureWriteQueue writes;
    const auto report = [&result, &log](const QString& what, const QString& error) {
        log.Add(error);
        result.Failed << what;
        result.Errors << error;
    };
    const auto fail = [&](const QString& what, const QString& error) {
        writes.Then([report, what, error] { report(what, error); });
    };
    int counter = 0;
    for (const int num : TPageReport::StoredCards(deck)) {
        deck.Host().ProcessEvents();
        writes.Collect();
        if (num < deck.Run.RangeStart() || num > deck.Run.RangeEnd())
            continue;
        const QImage card = deck.CardStore.Card(num);
        if (card.isNull())
            continue;
        counter = options.NumberByCount ? counter + 1 : num;
        const QString number = options.PadNumbers ? PaddedCardNumber(counter, cards) : QString::number(counter);
        QString file;
        if (labelFound) {
            const QString name = NormalizeSeparators(names.At(counter)) + extension;
            const TOutputPath output = ResolveOutputPath(name, folder, labelPart);
            file = output.Path;
            QString error = RefusedFileNameMessage(name);
            if (error.isEmpty())
                error = output.Refusal;
            if (!error.isEmpty()) {
                fail(name, error);
                continue;
            }
        } else {
            file = folder + base + options.Separator + number + extension;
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
    writes.Wait();
    log.Add(QStringLiteral("Saving done"));
    return result;
}
