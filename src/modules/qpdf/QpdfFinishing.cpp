#include "modules/qpdf/QpdfParts.h"
#include "modules/qpdf/QpdfSupport.h"
#include "output/PdfFinishing.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <exception>

namespace {

QString XmlEscaped(const QString& text)
{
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
    const qsizetype at = xmp.indexOf(anchor);
    if (at < 0 || xmp.contains(QStringLiteral("<dc:creator>")))
        return;
    xmp.insert(at + anchor.size(), QStringLiteral("\n      <dc:creator>\n        <rdf:Seq>\n          <rdf:li>")
                                       + XmlEscaped(author)
                                       + QStringLiteral("</rdf:li>\n        </rdf:Seq>\n      </dc:creator>"));
    metadata.replaceStreamData(Utf8(xmp), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
}

} // namespace

namespace QpdfModule {

bool FinishPdf(const QString& draft, const QString& target, const TPdfInfo& info, QString& error)
{
    QPDF pdf;
    if (!ReadPdf(pdf, draft, error))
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
        if (!info.Author.isEmpty()) {
            documentInfo.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(Utf8(info.Author)));
            if (info.PdfA)
                AddAuthorToXmp(pdf, info.Author);
        }
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
        return false;
    }
    return WritePdf(pdf, target, info.Level, info.PdfA, error);
}

} // namespace QpdfModule
