/*
 * Turns a draft PDF into the finished file. FinishPdf reads the draft, sets its title, creator and
 * author, swaps one-row placeholder images for real pictures and hands the document to WritePdf.
 * The swap sets sizes and colour spaces at once but leaves the picture rows to a stream provider,
 * which qpdf calls back during the write. The picture source therefore has to stay alive, with its
 * numbers and sizes unchanged, until WritePdf returns.
 */
#include "modules/qpdf/QpdfParts.h"
#include "modules/qpdf/QpdfSupport.h"
#include "output/PdfFinishing.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The stand-ins' pictures, made as qpdf writes their streams: the colour
// rows and the soft mask of a picture come from one making, whichever of
// the two is written first.
class TStandInData final : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit TStandInData(TPdfPictureSource& pictures) : m_pictures(pictures) {}

    // The object of a picture's colour rows and of its soft mask.
    void Add(QPDFObjGen colour, QPDFObjGen alpha, int number)
    {
        // The flag tells the two streams of one picture apart: false for its colour rows, true for
        // its soft mask.
        m_parts[colour] = {number, false};
        // A default QPDFObjGen is not indirect, so a picture without a mask registers its colour
        // rows alone.
        if (alpha.isIndirect())
            m_parts[alpha] = {number, true};
    }

    void provideStreamData(QPDFObjGen const& og, Pipeline* pipeline) override
    {
        const auto part = m_parts.find(og);
        if (part == m_parts.end())
            throw std::runtime_error("a picture of the PDF has no data");
        const int number = part->second.first;
        auto made = m_made.find(number);
        if (made == m_made.end()) {
            TPdfPicture picture;
            // The image dictionaries already state the source's width and height, so a picture
            // made at another size would not fit them and ends the write.
            if (!m_pictures.Make(number, picture) || picture.Width != m_pictures.Width(number)
                || picture.Height != m_pictures.Height(number))
                throw std::runtime_error("a card picture of the PDF could not be read");
            made = m_made.emplace(number, std::move(picture)).first;
        }
        std::vector<unsigned char>& data = part->second.second ? made->second.Alpha : made->second.Colour;
        // Flate data takes some bytes even for empty input, so an empty buffer cannot be a valid
        // stream.
        if (data.empty())
            throw std::runtime_error("a card picture of the PDF could not be packed");
        pipeline->write(data.data(), data.size());
        pipeline->finish();
        // A part's memory is given up once it is written, and the entry goes when both parts are
        // empty. Without alpha rows, writing the colour rows is enough to drop the picture.
        data.clear();
        data.shrink_to_fit();
        if (made->second.Colour.empty() && made->second.Alpha.empty())
            m_made.erase(made);
    }

private:
    TPdfPictureSource& m_pictures;
    std::map<QPDFObjGen, std::pair<int, bool>> m_parts;
    std::map<int, TPdfPicture> m_made;
};

// The source's rows must be packed in this layout: Predictor 15 means PNG filtering, where each
// row starts with a byte naming its filter. For 3 colours and a width of 100 that is 1 + 300 = 301
// bytes a row before Flate.
QPDFObjectHandle PngRowParameters(int colours, int width)
{
    QPDFObjectHandle parameters = QPDFObjectHandle::newDictionary();
    parameters.replaceKey("/Predictor", QPDFObjectHandle::newInteger(15));
    parameters.replaceKey("/Colors", QPDFObjectHandle::newInteger(colours));
    parameters.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    parameters.replaceKey("/Columns", QPDFObjectHandle::newInteger(width));
    return parameters;
}

// Every stand-in of the draft gets its picture: its size and colour space,
// a soft mask when the picture may have alphas, and its rows from the
// source when the file is written.
void ReplaceStandIns(QPDF& pdf, TPdfPictureSource& pictures)
{
    auto data = std::make_shared<TStandInData>(pictures);
    // Every object of the draft by its cross-reference table: asking for all
    // objects would first search the whole file for references to missing
    // ones, a third of this step's time.
    for (const auto& [objGen, entry] : pdf.getXRefTable()) {
        QPDFObjectHandle object = pdf.getObject(objGen);
        if (!object.isStream())
            continue;
        QPDFObjectHandle dictionary = object.getDict();
        if (!dictionary.getKey("/Subtype").isNameAndEquals("/Image")
            || !dictionary.getKey("/Width").isInteger() || !dictionary.getKey("/Height").isInteger())
            continue;
        const int width = int(dictionary.getKey("/Width").getIntValue());
        const int height = int(dictionary.getKey("/Height").getIntValue());
        // This cheap test spares images of other sizes the decoding below.
        if (width != kPdfStandInWidth || height != 1)
            continue;
        const std::shared_ptr<Buffer> rgb = object.getStreamData(qpdf_dl_generalized);
        const long long number = PdfStandInNumber(width, height, rgb->getBuffer(), rgb->getSize());
        if (number < 0 || number >= pictures.Count())
            continue;
        const int n = int(number);
        const int w = pictures.Width(n);
        const int h = pictures.Height(n);
        // Stays uninitialized without alphas, and the Add call below then passes an empty object
        // id.
        QPDFObjectHandle mask;
        if (pictures.MayHaveAlpha(n)) {
            mask = pdf.makeIndirectObject(QPDFObjectHandle::newStream(&pdf));
            QPDFObjectHandle maskDictionary = mask.getDict();
            maskDictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
            maskDictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
            maskDictionary.replaceKey("/Width", QPDFObjectHandle::newInteger(w));
            maskDictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(h));
            maskDictionary.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
            maskDictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
            // Mask and colour rows share one provider, which tells them apart by object id.
            mask.replaceStreamData(data, QPDFObjectHandle::newName("/FlateDecode"), PngRowParameters(1, w));
            dictionary.replaceKey("/SMask", mask);
        }
        dictionary.replaceKey("/Width", QPDFObjectHandle::newInteger(w));
        dictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(h));
        dictionary.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
        dictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        object.replaceStreamData(data, QPDFObjectHandle::newName("/FlateDecode"), PngRowParameters(3, w));
        data->Add(object.getObjGen(), mask.isInitialized() ? mask.getObjGen() : QPDFObjGen(), n);
    }
}

QString XmlEscaped(const QString& text)
{
    // Qt's HTML escaping replaces angle brackets, ampersands and double quotes with entities that
    // XML predefines too.
    return text.toHtmlEscaped();
}

// The author joins the Dublin Core part of the XMP packet, as PDF/A wants
// the packet to say what the document information says.
void AddAuthorToXmp(QPDF& pdf, const QString& author)
{
    QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
    if (!metadata.isStream())
        return;
    const std::shared_ptr<Buffer> data = metadata.getStreamData(qpdf_dl_generalized);
    QString xmp = QString::fromUtf8(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
    const QString anchor = QStringLiteral("</dc:title>");
    // The creator goes right behind the title's closing tag. A packet without that exact tag, or
    // one that already has a creator, is left alone.
    const qsizetype at = xmp.indexOf(anchor);
    if (at < 0 || xmp.contains(QStringLiteral("<dc:creator>")))
        return;
    xmp.insert(at + anchor.size(), QStringLiteral("\n      <dc:creator>\n        <rdf:Seq>\n          <rdf:li>")
                                       + XmlEscaped(author)
                                       + QStringLiteral("</rdf:li>\n        </rdf:Seq>\n      </dc:creator>"));
    // Null filter and parameters declare the new packet as plain text, whatever packing the old
    // stream had.
    metadata.replaceStreamData(Utf8(xmp), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
}

} // namespace

namespace QpdfModule {

bool FinishPdf(const QString& draft, const QString& target, const TPdfInfo& info, QString& error)
{
    // Declared before the document and so destroyed after it, in case the document still refers to
    // these bytes while it is written.
    QByteArray bytes;
    QPDF pdf;
    if (!ReadPdfWhole(pdf, draft, bytes, error))
        return false;
    try {
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle documentInfo = trailer.getKey("/Info");
        if (!documentInfo.isDictionary()) {
            documentInfo = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", documentInfo);
        }
        documentInfo.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Utf8(info.Title)));
        documentInfo.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("Quillor"));
        // An empty author leaves an /Author entry of the draft in place.
        if (!info.Author.isEmpty()) {
            documentInfo.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(Utf8(info.Author)));
            if (info.PdfA)
                AddAuthorToXmp(pdf, info.Author);
        }
        if (info.Pictures)
            ReplaceStandIns(pdf, *info.Pictures);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
        return false;
    }
    // The pictures are made within this call, outside the try above, so what the provider throws
    // passes through WritePdf first.
    return WritePdf(pdf, target, info.Level, info.PdfA, error);
}

} // namespace QpdfModule
