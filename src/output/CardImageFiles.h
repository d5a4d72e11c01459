// The deck's cards as picture files, one per card: the output of "Save
// images" and of the command line's image switches, and the card files of
// the children of a build over several processes.
#pragma once

#include "engine/TBuildRequest.h"
#include "platform/CardImageSave.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>


class TCardRun;
class TDeck;
class TLog;

// The picture types by their codes: the command line, the image dialogs
// and the writer share them.
enum class TImageType { Bmp = 0, Jpg = 1, Png = 2, Gif = 3, TiffRgb = 4, TiffCmyk = 5 };

// ".bmp", ".jpg", ".png", ".gif", ".tiff".
QString ImageTypeExtension(TImageType type);

// Writes one picture file with the resolution stamped in it (GIF has
// none), through the writers SAVE uses; a PNG gets an alpha channel, opaque
// unless transparency items say otherwise. An existing file is replaced
// only by a complete new one. True on success; otherwise error, when given,
// says why.
bool WriteCardImage(const QImage& image, const QString& fileName, TImageType type, int dpi,
                    QString* error = nullptr, const QList<TTransparencyItem>& transparency = {});

// The transparency entries of Save images and /PNGTRANS= (their own form),
// colours read by the deck's colour parser.
QList<TTransparencyItem> ParsePngTransparency(TCardRun& run, const QString& description);

struct TCardImageOptions {
    // A folder, or a file whose name without extension starts the names;
    // unused when an output folder is given.
    QString Target;
    QString OutputFolder;
    TImageType Type = TImageType::Png;
    QString PngTransparency;
    // A label whose per-card value names the files (no separator, no number).
    QString NameLabel;
    bool PadNumbers = true;
    // Numbered by position among the cards written, not by card number.
    bool NumberByCount = false;
    QString Separator = QStringLiteral("_");
    // The range as the main window's Start and End boxes give it: a text
    // that is no integer means 1 and the card count.
    QString StartText;
    QString EndText;

    // An export's own files (The Game Crafter's): the picture written for
    // a card, made from the stored one; the file's name in the folder of
    // Target; the JPEG quality, and the script's PNGCOMP level and filter.
    // None: the stored picture, numbered names, the writers' defaults.
    std::function<QImage(const QImage& card, int number)> Picture;
    std::function<QString(int number)> FileName;
    int JpegQuality = 0;
    bool ScriptPngCompression = false;
};

struct TCardImageResult {
    QStringList Written; // in order
    QStringList Failed;  // files (or names) that could not be written
    QStringList Errors;  // why, one message each, in the same order
};

// Writes every stored card of the range: "Saving images..." before and
// "Saving done" after; a file that cannot be written is logged.
TCardImageResult SaveCardImageFiles(TDeck& deck, TLog& log, const TCardImageOptions& options);

// The same files written as the build draws the cards (each handed over in
// the form the store gives it back, as a build's TDrawnCardSink), card N
// while card N + 1 is drawn: the names and bytes SaveCardImageFiles gives
// for those cards, and, from Finish after the build, its log lines and
// result. Only for what the drawn cards alone name: the whole deck,
// numbered by card, without a label's names (Serves).
class TCardImageWriter final : public TDrawnCardSink {
public:
    static bool Serves(const TCardImageOptions& options);
    TCardImageWriter(TDeck& deck, const TCardImageOptions& options);
    ~TCardImageWriter() override;
    TCardImageWriter(const TCardImageWriter&) = delete;
    TCardImageWriter& operator=(const TCardImageWriter&) = delete;

    void TakeCard(int num, const QImage& picture) override;
    std::unique_ptr<TDrawnCardSink> Shard() override;
    void Forget() override;
    bool TakesPremultiplied() const override;
    TCardImageResult Finish(TLog& log);

    struct TState;

private:
    std::unique_ptr<TState> m;
};
