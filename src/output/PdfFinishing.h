// What the PDF writer of the paint system cannot set, set afterwards with
// qpdf: the document information (title, author, creator "Quillor"), the
// author in the XMP metadata of a PDF/A file, the compression level, and
// the card pictures, which the pages draw as small stand-ins and the
// finishing writes in their place (each picture once, however many pages
// show it, packed with the fast deflate of the PNG writer).
#pragma once

#include <QString>

#include <cstddef>
#include <vector>

// A picture written in place of its stand-in: its size, and its rows as a
// PNG's pixel data holds them (PngRowStream): RGB, and the alphas as 8-bit
// grey for a picture that may have them (255 all over where it has none).
struct TPdfPicture {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Colour;
    std::vector<unsigned char> Alpha;
};

// The pictures a draft's stand-ins stand for, numbered from 0.
class TPdfPictureSource {
public:
    virtual ~TPdfPictureSource() = default;
    virtual int Count() const = 0;
    // The size the picture will have, known before it is made.
    virtual int Width(int number) const = 0;
    virtual int Height(int number) const = 0;
    // Whether the picture may have alphas: it then gets a soft mask, opaque
    // where it has none after all.
    virtual bool MayHaveAlpha(int number) const = 0;
    // The picture, made when the file is written; false when it could not
    // be made.
    virtual bool Make(int number, TPdfPicture& picture) = 0;
};

struct TPdfInfo {
    QString Title;
    QString Author;
    int Level = 2;      // 0 none, 1 fastest, 2 default, 3 maximum
    bool PdfA = false;  // keep what PDF/A-1 asks: no object streams
    // The pictures of the draft's stand-ins; none without.
    TPdfPictureSource* Pictures = nullptr;
};

// Reads draft and writes the finished file to target. False with a reason
// in error when either fails; a partly written target is removed.
bool FinishPdf(const QString& draft, const QString& target, const TPdfInfo& info, QString& error);
// Opens the finishing's module on a thread of the pool, once a program: a
// build that writes PDF files asks for it as it starts, so that the first
// file does not wait for it after the last card.
void PreparePdfFinishing();

// A stand-in is an RGB picture of kPdfStandInWidth x 1 pixels: two pixels
// of a mark no card picture is made of, then its number in the last two
// (big-endian, 48 bits).
inline constexpr int kPdfStandInWidth = 4;
inline constexpr unsigned char kPdfStandInMark[6] = {0x51, 0x4C, 0x52, 0xA7, 0x70, 0x69};

// The number of the stand-in whose RGB bytes these are; -1 for another
// picture.
inline long long PdfStandInNumber(int width, int height, const unsigned char* rgb, std::size_t size)
{
    if (width != kPdfStandInWidth || height != 1 || size != std::size_t(3 * kPdfStandInWidth))
        return -1;
    for (std::size_t i = 0; i < sizeof kPdfStandInMark; ++i)
        if (rgb[i] != kPdfStandInMark[i])
            return -1;
    long long number = 0;
    for (std::size_t i = sizeof kPdfStandInMark; i < size; ++i)
        number = (number << 8) | rgb[i];
    return number;
}
