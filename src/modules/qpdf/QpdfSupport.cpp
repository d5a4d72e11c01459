#include "modules/qpdf/QpdfSupport.h"

#include "toolkit/ReplacingFile.h"

#include <QFile>

#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

namespace {

// The flate level is one setting of the whole qpdf library: writers at
// the default level (Build max's workers each write theirs at once) share
// it, and one that sets another level has it alone while it writes.
std::shared_mutex& FlateLevelLock()
{
    static std::shared_mutex lock;
    return lock;
}

// qpdf's output into a device; a refusal of the device stops the writer.
class TDevicePipeline final : public Pipeline {
public:
    explicit TDevicePipeline(QIODevice& device) : Pipeline("file", nullptr), m_device(device) {}

    void write(unsigned char const* data, size_t length) override
    {
        if (m_device.write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
            throw std::runtime_error("write failed");
    }
    void finish() override {}

private:
    QIODevice& m_device;
};

} // namespace

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

namespace {

// Runs qpdf's reading of the document; false with qpdf's reason when it
// cannot.
template <typename TProcess>
bool Processed(QPDF& pdf, QString& error, TProcess process)
{
    try {
        pdf.setSuppressWarnings(true);
        process();
        return true;
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

} // namespace

bool ReadPdf(QPDF& pdf, const QString& file, QString& error)
{
    return Processed(pdf, error, [&] { pdf.processFile(QFile::encodeName(file).constData()); });
}

bool ReadPdfWhole(QPDF& pdf, const QString& file, QByteArray& bytes, QString& error)
{
    // A draft holds the pages and stand-ins of the card pictures, a few
    // megabytes; a larger one (pictures drawn into it) is read from the disk.
    constexpr qint64 kMostInMemory = qint64(64) << 20;
    QFile in(file);
    if (in.size() > kMostInMemory || !in.open(QIODevice::ReadOnly))
        return ReadPdf(pdf, file, error);
    bytes = in.readAll();
    if (bytes.size() != in.size())
        return ReadPdf(pdf, file, error);
    return Processed(pdf, error, [&] {
        pdf.processMemoryFile(QFile::encodeName(file).constData(), bytes.constData(), size_t(bytes.size()));
    });
}

bool WritePdf(QPDF& pdf, const QString& target, int level, bool keepPdfA, QString& error)
{
    TReplacingFile file(target);
    if (!file.Open()) {
        error = file.Reason();
        return false;
    }
    TDevicePipeline output(file.Device());
    const auto write = [&] {
        try {
            QPDFWriter writer(pdf);
            writer.setOutputPipeline(&output);
            // The file's identifier from the time and the document's
            // information, as the PDF format suggests: a digest of the whole
            // file would read tens of megabytes on one processor, for a file
            // whose creation date differs from run to run anyway.
            if (level == 0) {
                writer.setCompressStreams(false);
                writer.setDecodeLevel(qpdf_dl_generalized);
            } else if (level == 1 || level == 3) {
                writer.setRecompressFlate(true);
                if (level == 3 && !keepPdfA)
                    writer.setObjectStreamMode(qpdf_o_generate);
            }
            writer.write();
        } catch (const std::exception& e) {
            file.Fail(QString::fromLocal8Bit(e.what()));
        }
    };
    if (level == 1 || level == 3) {
        const std::unique_lock<std::shared_mutex> lock(FlateLevelLock());
        Pl_Flate::setCompressionLevel(level == 1 ? 1 : 9);
        write();
        Pl_Flate::setCompressionLevel(-1);
    } else {
        const std::shared_lock<std::shared_mutex> lock(FlateLevelLock());
        write();
    }
    if (file.Commit())
        return true;
    error = file.Reason();
    return false;
}
