#include "output/CardImageFiles.h"

#include "deck/TDeck.h"
#include "engine/ChildRuns.h"
#include "engine/handlers/SaveHandlers.h"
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

bool WriteCardImage(const QImage& image, const QString& fileName, TImageType type, int dpi, QString* error,
                    const QList<TTransparencyItem>& transparency)
{
    if (image.isNull()) {
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("No picture"));
        return false;
    }
    static const TSaveType types[] = {TSaveType::Bmp, TSaveType::Jpeg, TSaveType::Png,
                                      TSaveType::Gif, TSaveType::Tiff, TSaveType::Tiff};
    TSaveRequest request;
    request.Dpi = dpi;
    request.Flags.Cmyk = type == TImageType::TiffCmyk;
    if (type == TImageType::Png)
        request.Transparency = transparency;
    // The writers replace a file only once the new one is complete: a
    // parent waiting for card files never sees half a file.
    QStringList messages;
    return WritePictureFile(image, fileName, types[int(type)], request, messages, error);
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
    const QString extension = ImageTypeExtension(options.Type);
    int counter = 0;
    for (const int num : TPageReport::StoredCards(deck)) {
        deck.Host().ProcessEvents();
        if (num < deck.Run.RangeStart() || num > deck.Run.RangeEnd())
            continue;
        const QImage card = deck.CardStore.Card(num);
        if (card.isNull())
            continue;
        counter = options.NumberByCount ? counter + 1 : num;
        const QString number = options.PadNumbers ? PaddedCardNumber(counter, cards) : QString::number(counter);
        QString file;
        if (labelFound) {
            const QString name = NormalizeSeparators(PickSeqValue(QString(), labelValue, counter, true)) + extension;
            const TOutputPath output = ResolveOutputPath(name, folder, labelPart);
            file = output.Path;
            QString error = RefusedFileNameMessage(name);
            if (error.isEmpty())
                error = output.Refusal;
            if (!error.isEmpty()) {
                log.Add(error);
                result.Failed << name;
                result.Errors << error;
                continue;
            }
        } else {
            file = folder + base + options.Separator + number + extension;
        }
        // A label's name may hold folders.
        if (labelFound && !MakeFolderPath(QFileInfo(file).absolutePath(), created, &reason)) {
            const QString error = UnableToCreate(QFileInfo(file).absolutePath(), reason);
            log.Add(error);
            result.Failed << file;
            result.Errors << error;
            continue;
        }
        QString error;
        if (WriteCardImage(card, file, options.Type, deck.Script().Dpi, &error, transparency)) {
            result.Written << file;
        } else {
            log.Add(error);
            result.Failed << file;
            result.Errors << error;
        }
    }
    log.Add(QStringLiteral("Saving done"));
    return result;
}
