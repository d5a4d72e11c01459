// TIFF files through libtiff: RGB or CMYK at 8 bits a sample, LZW with the
// horizontal predictor, strips of about 256 KB, the resolution in dots per
// inch, one page or many (each page marked with its number); and TIFF files
// read into 32-bit pictures.
//
// libtiff (with the libraries it brings) lives in a module of its own,
// libquillor_tiff.so beside the program, opened the first time a script
// reads or writes a TIFF file: it then stays out of every start. Programs
// that link the module's code in (the tests) use it directly.
#pragma once

#include "toolkit/ReplacingFile.h"

#include <QImage>
#include <QString>

#include <memory>

struct TCmyk {
    int C = 0;
    int M = 0;
    int Y = 0;
    int K = 0;
};

// K = min(255 - R, 255 - G, 255 - B); C = 255 - R - K, M = 255 - G - K,
// Y = 255 - B - K: no profile, no under-colour removal.
TCmyk RgbToCmyk(int red, int green, int blue);

// 262,144 div (width x 3), at most the height, at least 1 (also for CMYK).
int TiffRowsPerStrip(int width, int height);

// Writes a one-page TIFF of the picture (any format: pictures of 1, 8 or 16
// bits a pixel are converted first). On failure the previous file is kept
// and error says "Unable to create file '...'" or "Failed to write '...'",
// followed by the system's reason.
bool SaveTiff(const QImage& picture, const QString& fileName, bool rgb, double dpi, QString* error = nullptr,
              TWriteSync sync = TWriteSync::NoSync);

// A TIFF of many pages, one picture each, with their page numbers.
class TTiffPages {
public:
    TTiffPages(const QString& fileName, bool rgb, double dpi, int pageCount);
    ~TTiffPages();
    TTiffPages(const TTiffPages&) = delete;
    TTiffPages& operator=(const TTiffPages&) = delete;

    // Adds the next page; false (and error) when the file cannot be made or
    // written. The file is opened with the first page, so no page, no file.
    bool AddPage(const QImage& picture, QString* error = nullptr);
    // Finishes the file, which replaces an older one only now; false when a
    // page failed or it cannot be closed (the older file then stays).
    bool Close(QString* error = nullptr);
    int PagesWritten() const { return m_page; }

private:
    struct TState;
    std::unique_ptr<TState> m_state;
    QString m_fileName;
    bool m_rgb;
    double m_dpi;
    int m_pageCount;
    int m_page = 0;
    bool m_failed = false;
};

// The picture of a TIFF file as opaque or transparent 32-bit pixels
// (ARGB32); a null picture and error "Unable to open file '...'" when it
// cannot be read.
QImage LoadTiff(const QString& fileName, QString* error = nullptr);

// The module's work: a TIFF (an opaque libtiff handle) written into a file
// that replaces its target when finished, page by page, and TIFF files read.
struct TTiffFunctions {
    // Opens the file and starts a TIFF in it; null when either fails.
    void* (*OpenWriting)(TReplacingFile& file);
    // Writes one page: page and pages 0 for a file of one page, else its
    // number from 1 and the count.
    bool (*WritePage)(void* tiff, const QImage& picture, bool rgb, double dpi, int page, int pages);
    // Ends a page of many: the next one starts after it.
    bool (*EndPage)(void* tiff);
    // Flushes and closes the TIFF, then puts the file in place of its target
    // when written holds and the flush went well; false otherwise.
    bool (*Finish)(void* tiff, TReplacingFile& file, bool written);
    // Closes the TIFF without finishing the file.
    void (*Close)(void* tiff);
    QImage (*Load)(const QString& fileName, QString* error);
};

// The module's functions, or null when it cannot be opened, with the reason
// in reason.
const TTiffFunctions* TiffFunctions(QString* reason = nullptr);

// The file name of the module; its extern "C" function QuillorTiffModule
// gives the table.
inline constexpr const char* kTiffModuleFile = "libquillor_tiff.so";
