/*
 * Writes pictures as TIFF files, of one page or many, and reads them back, through a table of
 * functions that TiffFunctions fetches from a module. SaveTiff does a single page in one call,
 * while TTiffPages keeps the file and the TIFF handle open from the first AddPage until Close.
 * Both write into a TReplacingFile, and only a Finish told that the pages were written puts it in
 * place of the target. Once a page fails, TTiffPages stays failed: later pages are refused and
 * Close reports the failure.
 */
#include "platform/TiffFile.h"

#include "platform/LazyLibrary.h"
#include "toolkit/ErrorOut.h"
#include "toolkit/ReplacingFile.h"

// Defined when the module's code is linked into the program.
extern "C" const void* QuillorTiffModule() __attribute__((weak));

namespace {

constexpr int kStripBytes = 262144;

QString CannotCreate(const QString& fileName)
{
    return QStringLiteral("Unable to create file '") + fileName + QLatin1Char('\'');
}

QString CannotWrite(const QString& fileName)
{
    return QStringLiteral("Failed to write '") + fileName + QLatin1Char('\'');
}

// The file's failure: the message given with the system's reason when it
// gave one.
bool FailWith(QString* error, const QString& message, const TReplacingFile& file)
{
    return FailWith(error, file.Reason().isEmpty() ? message : message + QStringLiteral(": ") + file.Reason());
}

} // namespace

const TTiffFunctions* TiffFunctions(QString* reason)
{
    // The weak symbol has a null address when the module's code is not linked in, so it is tested
    // before the call; calling it then would crash.
    static TProgramModule module("TIFF files", kTiffModuleFile, "QuillorTiffModule",
                                 QuillorTiffModule ? QuillorTiffModule() : nullptr);
    // Said once: a TIFF picture then reads as unreadable (a TIFF output
    // fails with the reason).
    return static_cast<const TTiffFunctions*>(module.TableSayingWhyOnce(reason));
}

TCmyk RgbToCmyk(int red, int green, int blue)
{
    TCmyk cmyk;
    // K is the smallest of the three complements, so C, M and Y cannot fall below 0: (200, 100,
    // 50) has the complements 55, 155 and 205 and gives K 55, C 0, M 100, Y 150.
    cmyk.K = qMin(255 - red, qMin(255 - green, 255 - blue));
    cmyk.C = 255 - red - cmyk.K;
    cmyk.M = 255 - green - cmyk.K;
    cmyk.Y = 255 - blue - cmyk.K;
    return cmyk;
}

int TiffRowsPerStrip(int width, int height)
{
    // The product is taken in 64 bits so that a large width cannot overflow it. A width of 1000
    // takes 3000 bytes a row and gives 87 rows; a width above 87381 gives 0, which the next line
    // raises to 1.
    const qint64 rows = width > 0 ? kStripBytes / (qint64(width) * 3) : 1;
    return int(qMax<qint64>(1, qMin<qint64>(rows, height)));
}

bool SaveTiff(const QImage& picture, const QString& fileName, bool rgb, double dpi, QString* error, TWriteSync sync)
{
    if (picture.isNull())
        return FailWith(error, CannotWrite(fileName));
    QString why;
    const TTiffFunctions* tiffs = TiffFunctions(&why);
    if (!tiffs)
        return FailWith(error, CannotCreate(fileName) + QStringLiteral(": ") + why);
    TReplacingFile file(fileName, sync);
    void* tiff = tiffs->OpenWriting(file);
    if (!tiff)
        return FailWith(error, CannotCreate(fileName), file);
    const bool written = tiffs->WritePage(tiff, picture, rgb, dpi, 0, 0);
    // Finish is called after a failed page too: it closes the handle and, with written false,
    // leaves the target alone.
    if (!tiffs->Finish(tiff, file, written))
        return FailWith(error, CannotWrite(fileName), file);
    return true;
}

// Tiff is set only between the first page and Close, and never without Tiffs, so testing Tiff
// alone is enough before using both.
struct TTiffPages::TState {
    explicit TState(const QString& fileName) : File(fileName, TWriteSync::Sync) {}
    TReplacingFile File;
    const TTiffFunctions* Tiffs = nullptr;
    void* Tiff = nullptr;
};

TTiffPages::TTiffPages(const QString& fileName, bool rgb, double dpi, int pageCount)
    : m_state(std::make_unique<TState>(fileName)), m_fileName(fileName), m_rgb(rgb), m_dpi(dpi),
      m_pageCount(pageCount)
{
}

TTiffPages::~TTiffPages()
{
    // The TIFF writes into File, so its handle is closed while File is still there, before the
    // file is cancelled.
    if (m_state->Tiff) {
        m_state->Tiffs->Close(m_state->Tiff);
        m_state->Tiff = nullptr;
    }
    m_state->File.Cancel();
}

bool TTiffPages::AddPage(const QImage& picture, QString* error)
{
    if (m_failed)
        return FailWith(error, CannotWrite(m_fileName), m_state->File);
    if (!m_state->Tiff) {
        QString why;
        m_state->Tiffs = TiffFunctions(&why);
        if (!m_state->Tiffs) {
            m_failed = true;
            return FailWith(error, CannotCreate(m_fileName) + QStringLiteral(": ") + why);
        }
        m_state->Tiff = m_state->Tiffs->OpenWriting(m_state->File);
        if (!m_state->Tiff) {
            m_failed = true;
            return FailWith(error, CannotCreate(m_fileName), m_state->File);
        }
    }
    ++m_page;
    if (picture.isNull() || !m_state->Tiffs->WritePage(m_state->Tiff, picture, m_rgb, m_dpi, m_page, m_pageCount)
        || !m_state->Tiffs->EndPage(m_state->Tiff)) {
        m_failed = true;
        return FailWith(error, CannotWrite(m_fileName), m_state->File);
    }
    return true;
}

bool TTiffPages::Close(QString* error)
{
    if (m_state->Tiff) {
        void* tiff = m_state->Tiff;
        // Cleared before Finish, which closes the handle whatever its result, so that neither the
        // destructor nor a second Close uses it again.
        m_state->Tiff = nullptr;
        if (!m_state->Tiffs->Finish(tiff, m_state->File, !m_failed))
            m_failed = true;
    }
    return m_failed ? FailWith(error, CannotWrite(m_fileName), m_state->File) : true;
}

QImage LoadTiff(const QString& fileName, QString* error)
{
    QString why;
    const TTiffFunctions* tiffs = TiffFunctions(&why);
    if (!tiffs) {
        FailWith(error, QStringLiteral("Unable to open file '") + fileName + QStringLiteral("': ") + why);
        return QImage();
    }
    return tiffs->Load(fileName, error);
}
