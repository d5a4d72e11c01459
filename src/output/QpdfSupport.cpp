/*
 * Reads and writes PDF files through qpdf, turning its exceptions into a false result with the
 * reason in error, and converts between Qt's texts and UTF-8 strings. Writes run one at a time,
 * because the compression level they set is shared by the whole library.
 */
#include "output/QpdfSupport.h"

#include <QFile>

#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <mutex>

namespace {

// The flate level is one setting of the whole qpdf library.
std::mutex& FlateLevelLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool ReadPdf(QPDF& pdf, const QString& file, QString& error)
{
    try {
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(file).constData());
        return true;
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

bool WritePdf(QPDF& pdf, const QString& target, int level, bool keepPdfA, QString& error)
{
    const QByteArray path = QFile::encodeName(target);
    // Every write holds the lock, so that no other one changes the level
    // underneath it.
    const std::lock_guard<std::mutex> lock(FlateLevelLock());
    // -1 is zlib's own default level; it serves level 0, 2 and unknown values alike.
    Pl_Flate::setCompressionLevel(level == 1 ? 1 : level == 3 ? 9 : -1);
    bool written = false;
    try {
        QPDFWriter writer(pdf, path.constData());
        writer.setDeterministicID(true);
        if (level == 0) {
            writer.setCompressStreams(false);
            writer.setDecodeLevel(qpdf_dl_generalized);
        } else if (level == 1 || level == 3) {
            // Without this, streams already packed with flate would be copied as they are and the
            // new level would not reach them.
            writer.setRecompressFlate(true);
            if (level == 3 && !keepPdfA)
                writer.setObjectStreamMode(qpdf_o_generate);
        }
        writer.write();
        written = true;
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // Reached after a failure too, since the exception is caught above; the next user of the
    // library finds the default level again. The writer has left its scope by now, before a
    // partial file is removed.
    Pl_Flate::setCompressionLevel(-1);
    if (!written)
        QFile::remove(target);
    return written;
}
