// The core of the SAVE directive: an area of a card (or of the canvas, or a
// page) written to a picture file with its size, depth, rotation,
// transparency, mask and resolution. The directive's handler reads the
// line for the card and fills a TSaveRequest; everything from there on is
// here, in steps that can be tried one by one.
#pragma once

#include "platform/JpegFile.h"
#include "platform/ParallelJobs.h"
#include "platform/PathSafety.h"
#include "platform/PngFile.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The letters of the flags parameter.
struct TSaveFlags {
    bool AlternativeJpeg = false; // A
    bool Shrink = false;          // S: shrink to the content, save at the size asked
    bool ShrinkKeep = false;      // K: shrink and save at the size found
    bool DeleteAtEnd = false;     // F
    bool Cmyk = false;            // C: TIFF in CMYK
    int Rotation = 0;             // R 90, T 180, L 270: the first of them in that order
    bool WidthMinimum = false;    // W (wins over E)
    bool WidthMaximum = false;    // E
    bool HeightMinimum = false;   // B (wins over N)
    bool HeightMaximum = false;   // N
    bool Proportions = false;     // P
};

// Reads the flags (any case; other letters are ignored).
TSaveFlags ParseSaveFlags(const QString& flags);

// Pixel depths of the depth codes 0..3: 4, 8, 16 and 24 bits.
int SaveDepthBits(int depthCode);
// The code of the 4, 8, 16 or 24 given as the bitplanes parameter; -1 for
// any other value.
int SaveDepthCode(int bits);
// The code a picture's format stands for: 4, 8, 16 bits, else 24.
int DepthCodeOf(const QImage& picture);

// What a SAVE line asks for, in pixels of the (oversampled) surface.
struct TSaveSize {
    // The whole surface, or the area (left, top, right, bottom).
    bool WholeSurface = true;
    QRect Area;
    // From the width and height parameters (the surface's size for the
    // whole surface).
    double TargetWidth = 0;
    double TargetHeight = 0;
    // The width and height pixels parameters, as evaluated; missing ones
    // are computed from the other and the target's proportions.
    std::optional<double> WidthPixels;
    std::optional<double> HeightPixels;
    int Oversample = 1;
    int DepthCode = 3;
    TSaveFlags Flags;
};

// The sizes for one surface; the area is the one after shrinking.
struct TSaveSizing : TSaveSize {
    QSize Surface;
    int SurfaceDepthCode = 3;
};

struct TSaveGeometry {
    QRect Area;
    int TargetWidth = 0;
    int TargetHeight = 0;
    bool Resize = false;
    // False: the surface itself is written, without a copy.
    bool NewPicture = false;
    // The picture drawn from the area, before it is turned.
    QSize DrawnSize;
    // The picture written (turned by 90 or 270: width and height swapped).
    QSize FinalSize;
    int Rotation = 0;
};

TSaveGeometry ComputeSaveGeometry(const TSaveSizing& sizing);

// The largest size of the source's proportions that fits the target, as
// the fitting of rectangles does it (the spare side shortened by whole
// pixels, half on each side).
QSize FitSize(const QSize& source, const QSize& target);

// The bounding rectangle, within the area, of the pixels whose L*a*b*
// distance to the area's top-left pixel exceeds the level; empty when
// there is none.
QRect FindContentRect(const QImage& picture, const QRect& area, int level);

// One item of a transparency text, each beginning with "#": an alpha for
// the whole picture, a colour made transparent, a colour with its alpha, or
// a colour, its alpha and a likeness (a CIE L*a*b* distance), graded with G.
struct TTransparencyItem {
    bool Global = false;
    int Alpha = 0;
    QRgb Colour = 0;
    int Likeness = 0;
    // False: only the exact colour takes the alpha.
    bool HasLikeness = false;
    bool Graded = false;
};

// The colour of a six-character colour text ("#" + 6); the callers pass
// the deck's colour parser, which knows the colour letters.
using TColourParser = std::function<QRgb(const QString& hashAndSix)>;
QRgb PlainHexColour(const QString& hashAndSix);

// The two forms a transparency text is written in. Reading stops at the
// first text that does not begin with "#"; an item of another length is
// left out.
enum class TTransparencyForm {
    // A SAVE line and the page images (the text trimmed): "#" + 2 hex
    // digits (the whole picture's alpha), "#" + 6 (a colour made
    // transparent), "#" + 2 + 6 (a colour and its alpha), "#" + 2 + 6 + 3
    // digits, optionally + "G" (with a likeness, 0 included); an alpha that
    // is no hex number, a likeness that is no number or a letter other than
    // G leaves the item out.
    SaveLine,
    // The PNG transparency of the card images and the command line: "#" + 6,
    // "#" + 8, "#" + 11 or "#" + 12 characters (no alpha of the whole
    // picture); an alpha that is no hex number counts as 0, a tolerance that
    // is no number as 0, a tolerance of 0 means the exact colour, and the
    // twelfth character grades only when it is "G".
    PngSwitch,
};

// The items in order.
QList<TTransparencyItem> ParseTransparencyItems(const QString& text, const TColourParser& parser = PlainHexColour,
                                                TTransparencyForm form = TTransparencyForm::SaveLine);

// Sets each pixel's alpha: the global alpha first, then each colour item in
// order, a later one overriding an earlier one (exact colour without
// likeness; L*a*b* distance at most the likeness with it, graded with G).
// The picture is made ARGB32.
void ApplyTransparency(QImage& picture, const QList<TTransparencyItem>& items);

// The alpha of a PNG mask (colour type 4 or 6), scaled to the picture
// (nearest pixel), becomes the picture's alpha. False, and the picture
// unchanged, when the mask has no alpha channel or cannot be read.
bool ApplyMask(QImage& picture, const QString& maskFile);

// "&#x" + four hex digits + ";" become their characters.
QString DecodeHexEntities(const QString& text);

enum class TSaveType { Bmp, Jpeg, Png, Gif, Tiff, Pdf };

// The type by the name's ending; any other ending is written as BMP with
// the extension changed to ".bmp" (in fileName).
TSaveType SaveTypeOfName(QString& fileName);

struct TSaveRequest : TSaveSize {
    QString FileName;
    int ShrinkLevel = 0;
    // The transparency items and the mask (a .png that exists), as the
    // handler found them; either switches transparency on.
    QList<TTransparencyItem> Transparency;
    QString MaskFile;
    QString ZipName;
    double Dpi = 300;
    bool SmoothScaling = true;
    // The folder a name without folder goes to: /OUTPUT=, else the deck's.
    QString OutputFolder;
    // The name holds parts from linked data: they must stay where the
    // name's literal part put them (inside the output folder when it names
    // no folder).
    std::optional<TDataPart> DataPart;
    // A premultiplied card is written opaque (PNG): each pixel's colour
    // without its alpha, as the store gives the card back.
    bool OpaqueCard = false;
    // PNGCOMP
    bool PngCompression = false;
    int PngLevel = -1;
    TPngFilter PngFilter = TPngFilter::Fast;
    // JPEG: the card's CMYK flag, the colour space setting, the quality
    // (the CMYK compression) and the profile file.
    bool CardCmyk = false;
    TJpegColorSpace JpegColorSpace = TJpegColorSpace::Auto;
    int JpegQuality = 80;
    QString CmykProfile;
};

struct TSaveResult {
    bool Written = false;
    QString File;
    // Lines for the log (problems of this save); Error when nothing was
    // written because of a failure.
    QStringList Messages;
    QString Error;
    // For the deck: the file and archive to zip at the end of the build,
    // and whether the file is deleted then (flag F).
    QString ZipName;
    bool DeleteAtEnd = false;
};

TSaveResult SaveCardImage(const QImage& surface, const TSaveRequest& request);

// SAVE with the file written off the drawing thread: the picture is made
// here (a copy when it is the surface itself, which the card's next lines
// go on drawing on) and filtered, deflated and written by the queue's
// thread while the build draws on. Files get the same names and bytes as
// SaveCardImage gives; writes follow each other in the order given, so a
// file saved twice ends as the later save. The result arrives through done
// on this thread, in the order of the saves, when the queue collects it.
// At most bound files wait or are written at once. The card image files
// of the output actions go the same way (Write), card N written while
// card N + 1 is read from the store.
class TPictureWriteQueue {
public:
    static constexpr int kDefaultBound = 4;
    // For a build that is one of many at once: each waiting picture holds
    // a card's memory that the system first has to clear. With a build on
    // every processor, they keep the processors busy: the files are written
    // on the build's own thread, and only the card being drawn holds such
    // memory.
    static constexpr int kBesideOthersBound = 2;
    static constexpr int kProcessorsBusyBound = 0;
    // The bound for a build: the default alone (its parts on helper
    // threads), else as above for the builds at once on the processors.
    static int BoundFor(bool oneOfMany, int buildsAtOnce, int processors);
    explicit TPictureWriteQueue(int bound = kDefaultBound);
    ~TPictureWriteQueue();
    TPictureWriteQueue(const TPictureWriteQueue&) = delete;
    TPictureWriteQueue& operator=(const TPictureWriteQueue&) = delete;

    void Save(const QImage& surface, const TSaveRequest& request, std::function<void(const TSaveResult&)> done);
    // As Save, for a card's surface whose painter stays open, without
    // copying it at once: the save is held, its picture not yet made, until
    // the caller says which comes first. The surface object stays, and
    // nothing draws on it, until then. SurfaceChanges: the surface is about
    // to be drawn on; the held pictures are made (copies) and go.
    // SurfaceDone: the painters are closed and nothing draws on that memory
    // again (the surface takes memory of its own before it is drawn on); the
    // pictures are made from the surface's own pixels where those serve.
    // Every other call of the queue lets held saves go first, as copies.
    void SaveHolding(const QImage& surface, const TSaveRequest& request,
                     std::function<void(const TSaveResult&)> done);
    void SurfaceChanges();
    void SurfaceDone();
    // A picture made already (not drawn on afterwards) written to the file
    // as WritePictureFile writes it, in its turn among the saves.
    void Write(const QImage& picture, const QString& file, TSaveType type, const TSaveRequest& request,
               std::function<void(const TSaveResult&)> done);
    // Runs finish on this thread in its turn: after the results of the
    // saves and writes given before it, before those given after it.
    void Then(std::function<void()> finish);
    // The results of the files written so far, without waiting.
    void Collect();
    // Every file written and its result handed over.
    void Wait();
    int Pending() const;
    // The most files that waited or were written at once.
    int MostPending() const;

private:
    struct THeld;
    void Release(bool copy);

    std::unique_ptr<TJobQueue> m_jobs;
    std::vector<THeld> m_held;
};

// Waits while the queue of some build still writes that file, so that a
// picture read back in the same build is the one saved.
void WaitForPictureWrite(const QString& fileName);

// The picture written to the file as the type says, as SAVE writes it once
// the picture is made: the request's resolution (dpi), depth, transparency
// and mask, PNG compression, JPEG and TIFF settings. The card images of the
// output actions are written here too. Problems that still let the file be
// written go to messages; false, error saying why, when it is not written.
bool WritePictureFile(const QImage& picture, const QString& file, TSaveType type, const TSaveRequest& request,
                      QStringList& messages, QString* error = nullptr);

// The picture SAVE writes for a surface: the steps up to the file, without
// writing it (transparency aside). For tests and for previews.
QImage SavePicture(const QImage& surface, const TSaveRequest& request, TSaveGeometry* geometry = nullptr);
