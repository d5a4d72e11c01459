// MODULEPDF: text fields and check boxes written into a PDF, seen by qpdf's
// own form reading and by ReadPdfModule, which turns them back into lines.
#include "OutputTestSupport.h"

#include "output/PdfFormFields.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Checks the form fields that WritePdfFormFields adds to a copy of a source PDF. The fixture first
// writes a two-page in.pdf. Each test then builds a script whose MODULEPDF lines name a result, a
// source, a page, a place in centimetres and a text, and calls WritePdfFormFields on the built
// deck. The result is judged from three sides: the objects qpdf lists, the page as drawn by
// pdftoppm, and the script lines ReadPdfModule makes from the file. The last two tests cover a
// source that is not there and a result that cannot be created.
void MakeSource(const QString& file, int pages)
{
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    // The first page exists as soon as the painter begins, so only the further ones are added: 2
    // pages take one turn of the loop.
    for (int n = 1; n < pages; ++n)
        writer.newPage();
}

// qpdf's reading of a PDF: its form fields (name, type, value, page) and its objects.
QJsonObject QpdfJson(const QString& file)
{
    // Output that is not valid JSON gives an empty object, so a failure shows up as missing values
    // in the callers' checks.
    return QJsonDocument::fromJson(RunTool(QStringLiteral("qpdf"),
                                           {QStringLiteral("--json=2"), QStringLiteral("--json-key=acroform"),
                                            QStringLiteral("--json-key=qpdf"), file}))
        .object();
}

// A missing level gives an empty array, so callers must check the size before they index it.
QJsonArray AcroFormFields(const QJsonObject& json)
{
    return json.value(QStringLiteral("acroform")).toObject().value(QStringLiteral("fields")).toArray();
}

// The /Rect of the annotation of a field, from the objects of the file.
QJsonArray FieldRect(const QJsonObject& json, const QJsonObject& field)
{
    // The field holds only a reference to its annotation, such as "7 0 R"; the object itself is
    // listed under "obj:7 0 R".
    const QString ref =
        field.value(QStringLiteral("annotation")).toObject().value(QStringLiteral("object")).toString();
    // In version 2 of qpdf's JSON this array holds a header first and the map of objects second,
    // hence index 1.
    const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    return objects.value(QStringLiteral("obj:") + ref).toObject().value(QStringLiteral("value")).toObject()
        .value(QStringLiteral("/Rect")).toArray();
}

class PdfFormFieldsTest : public OutputRun {
protected:
    void SetUp() override { MakeSource(FilePath(QStringLiteral("in.pdf")), 2); }
};

TEST_F(PdfFormFieldsTest, FieldsOfOnePairGoIntoOneFile)
{
    // The first two lines share both result and source, so they must end up as two fields of one
    // file; the third has another result and makes a file of its own. The one FONT line serves all
    // three.
    Build(QStringLiteral("CARDS=1\nFONT=Arial,12,,#0000FF,#FFFF00\n"
                         "MODULEPDF=out.pdf,in.pdf,1,1,2,5,1,Hello,CENTER,ON,OFF\n"
                         "MODULEPDF=out.pdf,in.pdf,9,2,3,0.5,0.5,X,,,ON,CHECKBOX\n"
                         "MODULEPDF=other.pdf,in.pdf,2,1,1,3,1,,RIGHT\n"),
          1);
    WritePdfFormFields(deck);
    const QString out = FilePath(QStringLiteral("out.pdf"));
    ExpectPdfClean(out);
    ExpectPdfClean(FilePath(QStringLiteral("other.pdf")));
    EXPECT_TRUE(host.Messages().isEmpty());

    const QJsonObject json = QpdfJson(out);
    const QJsonArray fields = AcroFormFields(json);
    ASSERT_EQ(fields.size(), 2);
    const QJsonObject text = fields[0].toObject();
    // Names are numbered in the order of the lines; the text Hello becomes the value of the field,
    // not its name.
    EXPECT_EQ(text.value(QStringLiteral("fullname")).toString(), QStringLiteral("field1"));
    EXPECT_EQ(text.value(QStringLiteral("fieldtype")).toString(), QStringLiteral("/Tx"));
    // The "u:" is how qpdf's JSON marks a text string; it is not part of the value in the file.
    EXPECT_EQ(text.value(QStringLiteral("value")).toString(), QStringLiteral("u:Hello"));
    EXPECT_EQ(text.value(QStringLiteral("pageposfrom1")).toInt(), 1);
    // In a PDF a quadding of 0 is left, 1 centred and 2 right, so CENTER gives 1.
    EXPECT_EQ(text.value(QStringLiteral("quadding")).toInt(), 1);
    EXPECT_TRUE(text.value(QStringLiteral("annotation")).toObject().value(QStringLiteral("appearancestate")).isString());
    const QJsonObject box = fields[1].toObject();
    EXPECT_EQ(box.value(QStringLiteral("fullname")).toString(), QStringLiteral("field2"));
    EXPECT_TRUE(box.value(QStringLiteral("ischeckbox")).toBool());
    EXPECT_EQ(box.value(QStringLiteral("pageposfrom1")).toInt(), 2) << "page 9 is the last page, 2";

    // A text field of 5 x 1 cm at 1, 2 cm from the top-left corner of A4.
    const QJsonArray rect = FieldRect(json, text);
    ASSERT_EQ(rect.size(), 4);
    // A PDF measures in points, 72 to the inch, so 1 cm is 72 / 2.54 = 28.35 points.
    EXPECT_NEAR(rect[0].toDouble(), 72 / 2.54, 0.01);
    // The rectangle is left, bottom, right, top, with y counted up from the bottom of the page.
    // The top edge 2 cm down is therefore 841.89 - 56.69 = 785.20. The wider tolerance leaves room
    // for a page height rounded to whole points.
    EXPECT_NEAR(rect[3].toDouble(), 841.89 - 2 * 72 / 2.54, 0.5);
    EXPECT_NEAR(rect[2].toDouble() - rect[0].toDouble(), 5 * 72 / 2.54, 0.01);

    // With true, each field is introduced by a line of the prefix and its name, and the name also
    // takes the place of the text: "field1" comes back, not Hello.
    const QString lines = ReadPdfModule(out, QStringLiteral(";"), true);
    // Reading back is not an exact round trip. Page 9 returns as page 2, the first ON of the text
    // field as OFF, an empty alignment as LEFT, and the check box with ZapfDingbats on white
    // instead of the script's font and background.
    EXPECT_EQ(lines, QStringLiteral(";field1\n"
                                    "FONT=Arial,12,,#0000FF,#FFFF00\n"
                                    "MODULEPDF=\"[des]\",\"[sou]\",1,1,2,5,1,\"field1\",CENTER,OFF,OFF\n"
                                    ";field2\n"
                                    "FONT=ZapfDingbats,12,,#0000FF,#FFFFFF\n"
                                    "MODULEPDF=\"[des]\",\"[sou]\",2,2,3,0.5,0.5,\"field2\",LEFT,OFF,ON,CHECKBOX"));
    const QString unnamed = ReadPdfModule(FilePath(QStringLiteral("other.pdf")), QStringLiteral("'"), false);
    EXPECT_EQ(unnamed.split('\n').last(), QStringLiteral("MODULEPDF=\"[des]\",\"[sou]\",2,1,1,3,1,,RIGHT,OFF,OFF"));
}

// The written fields show their text to a reader that draws only the
// appearance streams.
TEST_F(PdfFormFieldsTest, FieldsCarryTheirAppearance)
{
    // The field covers 1 to 9 cm across and 1 to 3 cm down; the pixel checks below depend on these
    // numbers.
    Build(QStringLiteral("CARDS=1\nFONT=Arial,20,,#000000,#FF0000\nMODULEPDF=out.pdf,in.pdf,1,1,1,8,2,Quillor\n"), 1);
    WritePdfFormFields(deck);
    const QString prefix = FilePath(QStringLiteral("shown"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), FilePath(QStringLiteral("out.pdf")), prefix});
    // pdftoppm adds the page number to the prefix, padded to the digits of the page count; a
    // two-page file gives "-1".
    const QImage page(prefix + QStringLiteral("-1.png"));
    ASSERT_FALSE(page.isNull());
    page.save(QDir::temp().filePath(QStringLiteral("quillor-output-form.png")));
    // At 50 DPI a centimetre is 19.69 pixels, so the point 8.5, 1.3 cm is pixel 167, 25: inside
    // the field but right of the word.
    const double perCm = 50 / 2.54;
    // The red background fills the field; the text is dark inside it.
    EXPECT_EQ(QColor(page.pixel(int(8.5 * perCm), int(1.3 * perCm))).rgb(), QColor(Qt::red).rgb());
    int dark = 0;
    // The scan stays 1 mm inside the field's left, top and bottom edges. Pure red has a qGray of
    // 87, so the limit of 60 counts the black text and not the background.
    for (int x = int(1.1 * perCm); x < int(4 * perCm); ++x)
        for (int y = int(1.1 * perCm); y < int(2.9 * perCm); ++y)
            dark += qGray(page.pixel(x, y)) < 60;
    EXPECT_GT(dark, 10);
    const QByteArray words = RunTool(QStringLiteral("pdftotext"), {FilePath(QStringLiteral("out.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(words.contains("Quillor")) << words.toStdString();
}

TEST_F(PdfFormFieldsTest, MissingSourceWritesNothing)
{
    // SetUp writes only in.pdf. A source that is missing is passed over without a message here,
    // and reading such a file back gives an empty text.
    Build(QStringLiteral("CARDS=1\nMODULEPDF=out.pdf,missing.pdf,1,1,1,5,1\n"), 1);
    WritePdfFormFields(deck);
    EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("out.pdf"))));
    EXPECT_TRUE(host.Messages().isEmpty());
    EXPECT_TRUE(ReadPdfModule(FilePath(QStringLiteral("missing.pdf")), QStringLiteral(";"), true).isEmpty());
}

TEST_F(PdfFormFieldsTest, UnwritableResultIsReported)
{
    Build(QStringLiteral("CARDS=1\nMODULEPDF=none/out.pdf,in.pdf,1,1,1,5,1\n"), 1);
    WritePdfFormFields(deck);
    ASSERT_EQ(host.Messages().size(), 1);
    // The line, the file and the system's reason.
    EXPECT_EQ(host.Messages()[0], QStringLiteral("2: Unable to create <") + FilePath(QStringLiteral("none/out.pdf"))
                                      + QStringLiteral(">: No such file or directory"));
    // The failure is also recorded in the run, apart from the message to the user.
    EXPECT_EQ(deck.Run.FailedOutputs.size(), 1);
}

} // namespace
