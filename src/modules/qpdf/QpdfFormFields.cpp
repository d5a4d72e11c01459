/*
 * Carries form fields between the script's PDF modules and PDF files, in both directions.
 * WritePdfFormFields groups the modules by result and source file, opens each source, lets one
 * TFormWriter add the group's fields and writes the result. ReadPdfModule goes the other way: it
 * collects a PDF's fields, finds the page, place, font and colours of each and returns them as
 * script lines. The writer measures in screen pixels from the page's top left and the reader
 * reports centimetres from there, while PDF counts points upwards from the bottom. The helpers at
 * the top convert numbers, colours, texts and font names.
 */
#include "modules/qpdf/QpdfParts.h"

#include "deck/DeckMeasures.h"
#include "deck/RunOutputs.h"
#include "deck/TDeck.h"
#include "modules/qpdf/QpdfSupport.h"
#include "output/OutputMessages.h"
#include "shell/THost.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>

#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <set>
#include <vector>

namespace {

// A length of kScreenPixelsPerInch pixels is one inch and so becomes 72 points.
constexpr double kPointsPerPixel = 72.0 / kScreenPixelsPerInch;
// Bit 13 of a text field's /Ff flags: the field takes more than one line.
constexpr int kMultilineFlag = 1 << 12;
// Bit 3 of an annotation's /F flags; without it viewers show the field but leave it off the paper.
constexpr int kPrintFlag = 4;
constexpr double kTextInset = 2; // points between a field's edge and its text

// The standard PDF font that stands in for a font name, and the family
// whose metrics match it.
struct TStandardFont {
    // Base is written into the PDF, while Family is used with Qt to measure text widths.
    const char* Base;
    const char* Family;
};

// Looks for parts of the name in any case, and the order counts: "DejaVu Sans Mono" is Courier
// because "mono" is tested first. Bold and italic have no influence here.
TStandardFont StandardFontFor(const QString& name)
{
    const QString lower = name.toLower();
    if (lower.contains(QLatin1String("courier")) || lower.contains(QLatin1String("mono")))
        return {"Courier", "Liberation Mono"};
    // "Sans Serif" contains "serif" too, so the word "sans" sends it on to Helvetica.
    if (lower.contains(QLatin1String("times"))
        || (lower.contains(QLatin1String("serif")) && !lower.contains(QLatin1String("sans"))))
        return {"Times-Roman", "Liberation Serif"};
    return {"Helvetica", "Liberation Sans"};
}

bool IsStandardFont(const QString& base)
{
    // The names must match exactly, capitals included. A base font such as Arial is therefore not
    // standard, and FieldFontName reports it under its own name.
    static const QStringList kStandard{
        QStringLiteral("Courier"), QStringLiteral("Courier-Bold"), QStringLiteral("Courier-Oblique"),
        QStringLiteral("Courier-BoldOblique"), QStringLiteral("Helvetica"), QStringLiteral("Helvetica-Bold"),
        QStringLiteral("Helvetica-Oblique"), QStringLiteral("Helvetica-BoldOblique"), QStringLiteral("Times-Roman"),
        QStringLiteral("Times-Bold"), QStringLiteral("Times-Italic"), QStringLiteral("Times-BoldItalic"),
        QStringLiteral("Symbol"), QStringLiteral("ZapfDingbats")};
    return kStandard.contains(base);
}

// A number in a content stream: at most three decimals, "." always.
QString Num(double value)
{
    // Rounds in thousandths: 128 / 255 = 0.50196 becomes 502 and then 0.502.
    return FloatToStr(double(RoundHalfEven(value * 1000)) / 1000);
}

// Gives the three operands without an operator, so the caller has to append "rg" itself.
QString ColorOperands(TColor colour)
{
    return Num(ColorRed(colour) / 255.0) + QLatin1Char(' ') + Num(ColorGreen(colour) / 255.0) + QLatin1Char(' ')
        + Num(ColorBlue(colour) / 255.0);
}

// A text as a literal string of a content stream in the fonts' Latin
// encoding; characters it cannot hold become "?".
QString ContentString(const QString& text)
{
    QString result = QStringLiteral("(");
    for (const QChar c : text) {
        // Works on UTF-16 units, so a character beyond the basic plane turns into two question
        // marks and a line break or tab into one. Parentheses and backslashes need a backslash, as
        // they would otherwise end or alter the string.
        const char16_t u = c.unicode();
        if (u == u'(' || u == u')' || u == u'\\')
            result += QLatin1Char('\\') + c;
        else if (u < 32 || u > 255)
            result += QLatin1Char('?');
        else
            result += c;
    }
    return result + QLatin1Char(')');
}

double TextWidth(const QString& text, const char* family, double size)
{
    // Measured at 1000 pixels and scaled down, so that rounding to whole pixels hardly matters: an
    // advance of 5560 is 55.6 at size 10. If the family is not installed, Qt measures with a
    // substitute.
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(1000);
    return QFontMetricsF(font).horizontalAdvance(text) * size / 1000;
}

// Returns the array or dictionary under the key. A missing value, or one of the wrong type, is
// replaced by an empty one. The handle shares its object with the document, so what the caller
// adds to it ends up in the file.
QPDFObjectHandle NamedKey(QPDFObjectHandle dictionary, const char* key, bool array)
{
    QPDFObjectHandle value = dictionary.getKey(key);
    const bool fits = array ? value.isArray() : value.isDictionary();
    if (!fits) {
        value = array ? QPDFObjectHandle::newArray() : QPDFObjectHandle::newDictionary();
        dictionary.replaceKey(key, value);
    }
    return value;
}

// The document's form, made when it has none.
class TFormWriter {
public:
    explicit TFormWriter(QPDF& pdf) : m_pdf(pdf)
    {
        QPDFObjectHandle root = pdf.getRoot();
        m_form = root.getKey("/AcroForm");
        if (!m_form.isDictionary()) {
            m_form = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            root.replaceKey("/AcroForm", m_form);
        }
        m_fields = NamedKey(m_form, "/Fields", true);
        // Has to be set before the first call of Font, which looks up and stores its fonts here.
        m_fonts = NamedKey(NamedKey(m_form, "/DR", false), "/Font", false);
        // The default appearance names /Helv, so that font must be among the form's resources
        // first. Size 0 lets the viewer choose the size.
        if (!m_form.hasKey("/DA")) {
            Font(QStringLiteral("Helv"), "Helvetica");
            m_form.replaceKey("/DA", QPDFObjectHandle::newString("/Helv 0 Tf 0 g"));
        }
    }

    // Adds one module as a field and its widget merged into a single dictionary, with its look
    // already drawn, so a viewer need not build one. FieldType 1 makes a check box and any other
    // value a text field; the caller passes 0 or 1.
    void Add(const TModulePDF& module, const QString& name)
    {
        std::vector<QPDFObjectHandle> pages = m_pdf.getAllPages();
        if (pages.empty())
            return;
        // A page number out of range moves to the nearest page: 0 becomes 1, and 9 in a document
        // of 4 pages becomes 4.
        const int page = qBound(1, module.Page, int(pages.size()));
        QPDFPageObjectHelper pageHelper(pages[size_t(page - 1)]);
        // Without a crop box qpdf falls back to the media box. The corners of a PDF rectangle may
        // come in either order, hence the minimum and maximum below.
        const QPDFObjectHandle::Rectangle box = pageHelper.getCropBox(false, false).getArrayAsRectangle();
        const double left = qMin(box.llx, box.urx) + module.Left * kPointsPerPixel;
        // PDF's y axis points up, so Top is taken from the upper edge: one inch down a page 792
        // points high gives 792 - 72 = 720.
        const double top = qMax(box.lly, box.ury) - module.Top * kPointsPerPixel;
        // A negative size becomes 0, which keeps the rectangle from turning inside out.
        const double width = qMax(0.0, module.Width * kPointsPerPixel);
        const double height = qMax(0.0, module.Height * kPointsPerPixel);

        const bool checkBox = module.FieldType == 1;
        const QString fontName = checkBox ? QStringLiteral("ZaDb")
                                          : (module.FontName.trimmed().isEmpty() ? QStringLiteral("Helv")
                                                                                  : module.FontName.trimmed());
        // The name given in the module stays the resource name, while the font behind it is one of
        // the standard ones.
        const TStandardFont standard =
            checkBox ? TStandardFont{"ZapfDingbats", "DejaVu Sans"} : StandardFontFor(fontName);
        const QPDFObjectHandle font = Font(fontName, standard.Base);
        // The drawn look needs a real size, so 0 or less becomes 10. The /DA string below keeps
        // the module's own number, where 0 means that the viewer fits the size.
        const double size = module.FontSize > 0 ? module.FontSize : 10;
        // Unparsing escapes characters that a PDF name cannot hold as they are: "Comic Sans"
        // becomes /Comic#20Sans.
        const std::string fontToken = QPDFObjectHandle::newName(Utf8(QLatin1Char('/') + fontName)).unparse();
        const QString fontOperator = FromUtf8(fontToken) + QLatin1Char(' ') + Num(module.FontSize) + QStringLiteral(" Tf ")
            + ColorOperands(module.FontColour) + QStringLiteral(" rg");

        QPDFObjectHandle field = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        field.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        field.replaceKey("/Subtype", QPDFObjectHandle::newName("/Widget"));
        field.replaceKey("/F", QPDFObjectHandle::newInteger(kPrintFlag));
        field.replaceKey("/P", pageHelper.getObjectHandle());
        // Lower left corner first, then upper right; top is the upper edge, so the height is
        // subtracted.
        field.replaceKey("/Rect", QPDFObjectHandle::newArray(
                                      QPDFObjectHandle::Rectangle(left, top - height, left + width, top)));
        field.replaceKey("/T", QPDFObjectHandle::newUnicodeString(Utf8(name)));
        field.replaceKey("/DA", QPDFObjectHandle::newString(Utf8(fontOperator)));
        field.replaceKey("/Q", QPDFObjectHandle::newInteger(Alignment(module.Alignment)));
        QPDFObjectHandle look = QPDFObjectHandle::newDictionary();
        if (!module.Transparent)
            look.replaceKey("/BG", ColorArray(module.BackColour));
        QPDFObjectHandle border = QPDFObjectHandle::newDictionary();
        // Without this entry a viewer would assume a border one point wide.
        border.replaceKey("/W", QPDFObjectHandle::newInteger(0));
        field.replaceKey("/BS", border);

        // The look paints its own background, because /BG in /MK serves viewers that rebuild the
        // look. The two have to show the same colour.
        const QString background = module.Transparent
            ? QString()
            : ColorOperands(module.BackColour) + QStringLiteral(" rg 0 0 ") + Num(width) + QLatin1Char(' ')
                + Num(height) + QStringLiteral(" re f\n");
        QPDFObjectHandle appearances = QPDFObjectHandle::newDictionary();
        if (checkBox) {
            const bool checked = IsChecked(module.DefaultText);
            const QString state = checked ? QStringLiteral("/Yes") : QStringLiteral("/Off");
            field.replaceKey("/FT", QPDFObjectHandle::newName("/Btn"));
            // /V is the field's value and /AS the look shown now. Both must name the same state,
            // and that state must be a key of the /N dictionary below.
            field.replaceKey("/V", QPDFObjectHandle::newName(Utf8(state)));
            field.replaceKey("/AS", QPDFObjectHandle::newName(Utf8(state)));
            // In ZapfDingbats the character "4" is a tick, here and in the text drawn below.
            look.replaceKey("/CA", QPDFObjectHandle::newString("4"));
            // The tick may not be taller than the field. It is centred by taking 0.846 and 0.7 of
            // its size as its width and height: in a field of 20 by 12 with size 10 it starts at x
            // = 5.77 and y = 2.5.
            const double mark = qMin(size, height);
            const QString tick = QStringLiteral("q BT ") + FromUtf8(fontToken) + QLatin1Char(' ') + Num(mark)
                + QStringLiteral(" Tf ") + ColorOperands(module.FontColour) + QStringLiteral(" rg ")
                + Num((width - mark * 0.846) / 2) + QLatin1Char(' ') + Num((height - mark * 0.7) / 2)
                + QStringLiteral(" Td (4) Tj ET Q\n");
            QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
            states.replaceKey("/Yes", Appearance(width, height, background + tick, fontToken, font));
            // The unchecked state gets a look of its own, the bare background, so that clearing
            // the box removes the tick.
            states.replaceKey("/Off", Appearance(width, height, background, fontToken, font));
            appearances.replaceKey("/N", states);
        } else {
            field.replaceKey("/FT", QPDFObjectHandle::newName("/Tx"));
            field.replaceKey("/V", QPDFObjectHandle::newUnicodeString(Utf8(module.DefaultText)));
            // /V is the text shown at first, /DV the one a form reset brings back.
            field.replaceKey("/DV", QPDFObjectHandle::newUnicodeString(Utf8(module.DefaultText)));
            field.replaceKey("/Ff", QPDFObjectHandle::newInteger(module.Multiline ? kMultilineFlag : 0));
            // The /Tx BMC and EMC marks enclose the part a viewer replaces when the text is
            // edited. The background stands before them and so survives the edit.
            const QString content = background + QStringLiteral("/Tx BMC\nq BT ") + FromUtf8(fontToken)
                + QLatin1Char(' ') + Num(size) + QStringLiteral(" Tf ") + ColorOperands(module.FontColour)
                + QStringLiteral(" rg\n") + TextLines(module, standard, size, width, height) + QStringLiteral("ET Q\nEMC\n");
            appearances.replaceKey("/N", Appearance(width, height, content, fontToken, font));
        }
        field.replaceKey("/MK", look);
        field.replaceKey("/AP", appearances);

        // The same indirect object goes into two lists: the page's /Annots makes it visible, the
        // form's /Fields makes it part of the form.
        NamedKey(pageHelper.getObjectHandle(), "/Annots", true).appendItem(field);
        m_fields.appendItem(field);
    }

private:
    static int Alignment(const QString& text)
    {
        // The result is the PDF's /Q value: 0 left, 1 centred, 2 right. An empty or unknown text
        // counts as left.
        const QString upper = text.trimmed().toUpper();
        return upper == QLatin1String("CENTER") ? 1 : upper == QLatin1String("RIGHT") ? 2 : 0;
    }

    static bool IsChecked(const QString& text)
    {
        // Any other text, the empty one included, leaves the box unchecked.
        static const QStringList kOn{QStringLiteral("1"), QStringLiteral("ON"), QStringLiteral("YES"),
                                     QStringLiteral("TRUE"), QStringLiteral("X")};
        return kOn.contains(text.trimmed().toUpper());
    }

    static QPDFObjectHandle ColorArray(TColor colour)
    {
        return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
            QPDFObjectHandle::newReal(ColorRed(colour) / 255.0, 3),
            QPDFObjectHandle::newReal(ColorGreen(colour) / 255.0, 3),
            QPDFObjectHandle::newReal(ColorBlue(colour) / 255.0, 3)});
    }

    // The text's lines placed in the field: from the top for a multiline
    // field, centred down for a single line; across by the alignment.
    static QString TextLines(const TModulePDF& module, const TStandardFont& font, double size, double width,
                             double height)
    {
        // A single-line field keeps its text whole; a line break in it is drawn as "?" by
        // ContentString.
        const QStringList lines = module.Multiline ? module.DefaultText.split(QLatin1Char('\n'))
                                                   : QStringList{module.DefaultText};
        const int align = Alignment(module.Alignment);
        QString result;
        // For size 10, a multiline field 50 high has its first baseline at 50 - 2 - 8 = 40, and a
        // single line in a field 20 high sits at (20 - 7) / 2 = 6.5.
        double baseline = module.Multiline ? height - kTextInset - size * 0.8 : (height - size * 0.7) / 2;
        for (const QString& line : lines) {
            const double textWidth = TextWidth(line, font.Family, size);
            // In a field 100 wide, a text of 40 starts at 30 when centred, at 58 when
            // right-aligned and at 2 otherwise. Nothing is wrapped or shortened, so a longer text
            // may start left of the field.
            const double x = align == 1 ? (width - textWidth) / 2 : align == 2 ? width - kTextInset - textWidth
                                                                               : kTextInset;
            // Tm sets an absolute position, so no line depends on where the one before it ended.
            result += QStringLiteral("1 0 0 1 ") + Num(x) + QLatin1Char(' ') + Num(baseline) + QStringLiteral(" Tm ")
                + ContentString(line) + QStringLiteral(" Tj\n");
            // The line distance is 1.15 of the size: after 40 the next baseline at size 10 is
            // 28.5.
            baseline -= size * 1.15;
        }
        return result;
    }

    QPDFObjectHandle Font(const QString& name, const char* base)
    {
        const std::string key = Utf8(QLatin1Char('/') + name);
        // The first font under a name wins, whether the source document brought it or an earlier
        // field made it; base is then ignored.
        if (m_fonts.hasKey(key))
            return m_fonts.getKey(key);
        QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
        font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
        font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
        font.replaceKey("/BaseFont", QPDFObjectHandle::newName(std::string("/") + base));
        // ZapfDingbats has its own encoding, in which "4" is the tick; the Latin encoding does not
        // fit its glyphs.
        if (std::string(base) != "ZapfDingbats")
            font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
        font = m_pdf.makeIndirectObject(font);
        m_fonts.replaceKey(key, font);
        return font;
    }

    QPDFObjectHandle Appearance(double width, double height, const QString& content, const std::string& fontToken,
                                const QPDFObjectHandle& font)
    {
        // The look is a form XObject with its origin in the field's lower left corner. It carries
        // its font in its own resources, under the name that its content uses.
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&m_pdf, Utf8(content));
        QPDFObjectHandle dict = stream.getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        dict.replaceKey("/BBox",
                        QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, width, height)));
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        // Parsing turns the escaped token back into the plain name that qpdf uses for dictionary
        // keys; it is escaped again when the file is written.
        fonts.replaceKey(QPDFObjectHandle::parse(fontToken).getName(), font);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        dict.replaceKey("/Resources", resources);
        return stream;
    }

    QPDF& m_pdf;
    // These three are handles to the document's own objects, so adding to them changes the
    // document itself.
    QPDFObjectHandle m_form;
    QPDFObjectHandle m_fields;
    QPDFObjectHandle m_fonts;
};

// ---- Reading ----

TColor ColorFromArray(QPDFObjectHandle array, bool& given)
{
    // The number of values decides the colour space: 1 is grey, 3 is RGB, 4 is CMYK. Items that
    // are not numbers are skipped. For any other count, and for something that is no array, the
    // result is white with given false.
    given = false;
    if (!array.isArray())
        return 0xFFFFFF;
    std::vector<double> values;
    for (int i = 0; i < array.getArrayNItems(); ++i)
        if (array.getArrayItem(i).isNumber())
            values.push_back(array.getArrayItem(i).getNumericValue());
    // Values outside 0 to 1 are brought to the nearest limit before scaling to 0 to 255.
    const auto channel = [](double v) { return RoundHalfEvenInt(qBound(0.0, v, 1.0) * 255); };
    given = true;
    if (values.size() == 1)
        return MakeColor(channel(values[0]), channel(values[0]), channel(values[0]));
    if (values.size() == 3)
        return MakeColor(channel(values[0]), channel(values[1]), channel(values[2]));
    if (values.size() == 4) {
        // Black darkens each channel in proportion: 0 1 1 0 gives pure red, and 0 0 0 0.5 gives
        // the grey 128, from 127.5 rounded to even.
        const double k = values[3];
        return MakeColor(channel((1 - values[0]) * (1 - k)), channel((1 - values[1]) * (1 - k)),
                         channel((1 - values[2]) * (1 - k)));
    }
    given = false;
    return 0xFFFFFF;
}

// A string that sets nothing leaves an empty font name, size 0 and black.
struct TAppearance {
    QString Font;
    double Size = 0;
    TColor Colour = 0;
};

// The font resource, size and colour of a default appearance string.
TAppearance ParseAppearance(const std::string& da)
{
    // Operands come before their operator, so numbers are gathered until a word uses them. In
    // "/Helv 12 Tf 0 0 1 rg" the name sets the font, Tf takes 12 as the size, and rg takes 0 0 1
    // as blue.
    TAppearance result;
    const QStringList tokens = FromUtf8(da).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    std::vector<double> numbers;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        bool isNumber = false;
        const double value = token.toDouble(&isNumber);
        if (isNumber) {
            numbers.push_back(value);
            continue;
        }
        if (token.startsWith(QLatin1Char('/'))) {
            try {
                // Parsing resolves escapes such as #20 for a space. A name that qpdf cannot parse
                // is taken as it stands, without its slash.
                result.Font = FromUtf8(QPDFObjectHandle::parse(Utf8(token)).getName()).mid(1);
            } catch (const std::exception&) {
                result.Font = token.mid(1);
            }
        } else if (token == QLatin1String("Tf") && !numbers.empty()) {
            result.Size = numbers.back();
        } else if (token == QLatin1String("g") || token == QLatin1String("rg") || token == QLatin1String("k")) {
            const size_t count = token == QLatin1String("g") ? 1 : token == QLatin1String("rg") ? 3 : 4;
            // Takes the last 1, 3 or 4 numbers before the operator; with too few the colour stays
            // as it was.
            if (numbers.size() >= count) {
                QPDFObjectHandle array = QPDFObjectHandle::newArray();
                for (size_t j = numbers.size() - count; j < numbers.size(); ++j)
                    array.appendItem(QPDFObjectHandle::newReal(numbers[j], 4));
                bool given = false;
                result.Colour = ColorFromArray(array, given);
            }
        }
        // Each word that is no number ends the operand list, unknown operators too, so old numbers
        // cannot reach a later operator.
        numbers.clear();
    }
    return result;
}

// The font's name: the resource name the field uses, or the font's own
// name when it is no standard font or the resource has a short name.
QString FieldFontName(QPDFFormFieldObjectHelper& field, const QString& resource)
{
    static const QStringList kShortNames{QStringLiteral("Helv"), QStringLiteral("HeBo"), QStringLiteral("TiRo"),
                                         QStringLiteral("TiBo"), QStringLiteral("Cour"), QStringLiteral("CoBo"),
                                         QStringLiteral("ZaDb"), QStringLiteral("Symb")};
    QPDFObjectHandle resources = field.getDefaultResources();
    if (!resources.isDictionary() || !resources.getKey("/Font").isDictionary())
        return resource;
    QPDFObjectHandle font = resources.getKey("/Font").getKey(Utf8(QLatin1Char('/') + resource));
    if (!font.isDictionary() || !font.getKey("/BaseFont").isName())
        return resource;
    QString base = FromUtf8(font.getKey("/BaseFont").getName()).mid(1);
    // A subset's name begins with six capitals and "+".
    if (base.size() > 7 && base[6] == QLatin1Char('+'))
        base = base.mid(7);
    // Helv for Helvetica gives "Helvetica". A resource called Verdana with Helvetica behind it, as
    // TFormWriter would store it, gives "Verdana" back. ABCDEF+Arial gives "Arial".
    if (!IsStandardFont(base) || kShortNames.contains(resource))
        return base;
    return resource;
}

QString Centimetres(double points)
{
    // The pixel density cancels out, which leaves points / 72 * 2.54: 72 points are 2.54 cm and 10
    // points 0.3528 cm, after rounding to four decimals.
    const double cm = points / kPointsPerPixel * 2.54 / kScreenPixelsPerInch;
    return FloatToStr(double(RoundHalfEven(cm * 10000)) / 10000);
}

// Terminal fields in document order, each once.
void CollectFields(QPDFObjectHandle node, std::vector<QPDFObjectHandle>& fields, std::set<QPDFObjGen>& seen,
                   int depth)
{
    // A damaged file may link its fields in a circle. The set stops at an indirect object met
    // before, and the depth limit also ends chains of direct objects, which have no id to
    // remember.
    if (!node.isDictionary() || depth > 32 || (node.isIndirect() && !seen.insert(node.getObjGen()).second))
        return;
    // Kids with a name /T are fields of their own, which makes this node a mere group. Kids
    // without one are just the places where this field is shown, so the node itself is the field.
    QPDFObjectHandle kids = node.getKey("/Kids");
    bool hasFieldKids = false;
    if (kids.isArray())
        for (int i = 0; i < kids.getArrayNItems(); ++i)
            hasFieldKids = hasFieldKids || kids.getArrayItem(i).hasKey("/T");
    if (!hasFieldKids) {
        fields.push_back(node);
        return;
    }
    for (int i = 0; i < kids.getArrayNItems(); ++i)
        CollectFields(kids.getArrayItem(i), fields, seen, depth + 1);
}

} // namespace

namespace QpdfModule {

// Writes one result file for each pair of result and source. A failure is reported for that
// result, and the loop goes on with the next.
void WritePdfFormFields(TDeck& deck)
{
    // The validation's placements, then those the build's lines made; one
    // result file per source, its fields in that order.
    std::vector<const TModulePDF*> modules;
    for (int i = 0; i < deck.Script().PdfModuleCount(); ++i)
        if (const TModulePDF* module = deck.Script().GetPdfModule(i))
            modules.push_back(module);
    // The list points into the deck's own modules, so these must not be added to or removed while
    // it is in use.
    for (const TModulePDF& module : deck.Run.PdfModules)
        modules.push_back(&module);
    // Compares the texts as written in the modules, before trimming, unquoting and resolving the
    // path.
    const auto keyOf = [](const TModulePDF& module) { return module.ResultFile + QLatin1Char('|') + module.SourceFile; };
    QStringList keys;
    for (const TModulePDF* module : modules)
        if (!keys.contains(keyOf(*module)))
            keys << keyOf(*module);
    for (const QString& key : keys) {
        // The search cannot fail, since each key was taken from one of these modules. The first
        // module speaks for the group's file names.
        const TModulePDF* first = *std::find_if(modules.begin(), modules.end(),
                                                [&](const TModulePDF* module) { return keyOf(*module) == key; });
        const QString source = ResolveScriptPath(deck.Run.Folder(), Unquote(first->SourceFile.trimmed()));
        const QString result = ResolveScriptPath(deck.Run.Folder(), Unquote(first->ResultFile.trimmed()));
        // Asked before the source is opened, so a refused result costs no reading.
        const QString refusal = OutputRefusal(deck.Run, first->ResultFile, result);
        if (!refusal.isEmpty()) {
            OutputFailed(deck.Run, first->ResultFile, refusal, nullptr);
            continue;
        }
        // A missing source is passed over without a message, unlike one that exists but cannot be
        // read.
        if (!QFileInfo(source).isFile())
            continue;
        QPDF pdf;
        QString error;
        if (!ReadPdf(pdf, source, error)) {
            OutputFailed(deck.Run, first->ResultFile, QStringLiteral("Unable to read <") + source + QLatin1Char('>'), nullptr);
            continue;
        }
        try {
            TFormWriter form(pdf);
            // Counts within one result file, so each begins with field1. Modules of types 0, 5 and
            // 1 give field1 and field3.
            int number = 0;
            for (const TModulePDF* module : modules) {
                if (keyOf(*module) != key)
                    continue;
                ++number;
                // Other types take a number but add nothing.
                if (module->FieldType == 0 || module->FieldType == 1)
                    form.Add(*module, QStringLiteral("field") + QString::number(number));
            }
        } catch (const std::exception& e) {
            // This leaves before WritePdf is called, so a half-made form is not written.
            OutputFailed(deck.Run, first->ResultFile, UnableToCreateMessage(result, QString::fromLocal8Bit(e.what())),
                         nullptr);
            continue;
        }
        // The result replaces an older file only once it is complete.
        if (!WritePdf(pdf, result, 2, false, error))
            OutputFailed(deck.Run, first->ResultFile, UnableToCreateMessage(result, error), nullptr);
    }
}

// Returns the fields as script lines: a comment with the name, a FONT line where the font changes,
// and a MODULEPDF line. A missing or unreadable file and a PDF without fields all give an empty
// string.
QString ReadPdfModule(const QString& pdfFile, const QString& commentPrefix, bool withNames)
{
    if (!QFileInfo(pdfFile).isFile())
        return QString();
    QPDF pdf;
    QString error;
    if (!ReadPdf(pdf, pdfFile, error))
        return QString();
    QStringList lines;
    try {
        const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        // Two ways from a widget to its page: through the page's /Annots list, or through the
        // widget's own /P entry, which is optional in PDF.
        std::map<QPDFObjGen, int> pageOfAnnotation;
        std::map<QPDFObjGen, int> pageNumber;
        for (size_t p = 0; p < pages.size(); ++p) {
            pageNumber[pages[p].getObjGen()] = int(p) + 1;
            QPDFObjectHandle annots = QPDFObjectHandle(pages[p]).getKey("/Annots");
            if (annots.isArray())
                for (int i = 0; i < annots.getArrayNItems(); ++i)
                    if (annots.getArrayItem(i).isIndirect())
                        pageOfAnnotation[annots.getArrayItem(i).getObjGen()] = int(p) + 1;
        }
        QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
        QPDFObjectHandle top = form.isDictionary() ? form.getKey("/Fields") : QPDFObjectHandle::newNull();
        std::vector<QPDFObjectHandle> fields;
        // Shared by all top-level entries, so a field listed twice is reported once.
        std::set<QPDFObjGen> seen;
        if (top.isArray())
            for (int i = 0; i < top.getArrayNItems(); ++i)
                CollectFields(top.getArrayItem(i), fields, seen, 0);
        QString lastFont;
        for (QPDFObjectHandle node : fields) {
            QPDFObjectHandle widget = node;
            // A field shown in one place often has its widget merged into it. Otherwise its first
            // kid gives the position, and a field with no kids has no place to report.
            if (!widget.hasKey("/Rect")) {
                QPDFObjectHandle kids = node.getKey("/Kids");
                if (!kids.isArray() || kids.getArrayNItems() == 0)
                    continue;
                widget = kids.getArrayItem(0);
            }
            QPDFFormFieldObjectHelper field(node);
            const QString name = FromUtf8(field.getFullyQualifiedName());
            // Page 1 remains when neither the /Annots lists nor /P leads to a page.
            int page = 1;
            if (widget.isIndirect() && pageOfAnnotation.count(widget.getObjGen()))
                page = pageOfAnnotation[widget.getObjGen()];
            else if (widget.getKey("/P").isIndirect() && pageNumber.count(widget.getKey("/P").getObjGen()))
                page = pageNumber[widget.getKey("/P").getObjGen()];
            const QPDFObjectHandle::Rectangle rect = widget.getKey("/Rect").getArrayAsRectangle();
            const QPDFObjectHandle::Rectangle box =
                QPDFPageObjectHelper(pages.empty() ? widget : pages[size_t(page - 1)])
                    .getCropBox(false, false)
                    .getArrayAsRectangle();
            // The distances mirror those in TFormWriter::Add: with the page's upper edge at 792
            // and the field's at 720, the 72 points between them are reported as 2.54 cm from the
            // top.
            const double boxLeft = qMin(box.llx, box.urx);
            const double boxTop = qMax(box.lly, box.ury);
            const double left = qMin(rect.llx, rect.urx);
            const double top = qMax(rect.lly, rect.ury);

            const TAppearance appearance = ParseAppearance(field.getDefaultAppearance());
            const QString fontName = FieldFontName(field, appearance.Font);
            bool hasBackground = false;
            QPDFObjectHandle look = widget.getKey("/MK");
            // Without an /MK dictionary the missing value itself is passed on; being no array, it
            // gives white and leaves hasBackground false.
            TColor background = ColorFromArray(look.isDictionary() ? look.getKey("/BG") : look, hasBackground);
            // Text would vanish on a background of its own colour, so white is reported instead.
            // hasBackground keeps its value, so the last ON or OFF below does not change.
            if (background == appearance.Colour)
                background = 0xFFFFFF;
            lines << commentPrefix + name;
            const QString font = QStringLiteral("FONT=") + fontName + QLatin1Char(',') + FloatToStr(appearance.Size)
                + QStringLiteral(",,") + ColorToHex(appearance.Colour) + QLatin1Char(',') + ColorToHex(background);
            // A FONT line holds for the fields after it, so it is repeated only when something in
            // it differs from the last one.
            if (font != lastFont) {
                lines << font;
                lastFont = font;
            }
            static const char* const kAlign[] = {"LEFT", "CENTER", "RIGHT"};
            const int quadding = field.getQuadding();
            // The order of the items carries their meaning. Without names the eighth item stays
            // empty, so that the ones after it keep their places. An alignment outside 0 to 2 is
            // given as LEFT.
            QStringList items{QStringLiteral("\"[des]\""),
                              QStringLiteral("\"[sou]\""),
                              QString::number(page),
                              Centimetres(left - boxLeft),
                              Centimetres(boxTop - top),
                              Centimetres(std::abs(rect.urx - rect.llx)),
                              Centimetres(std::abs(rect.ury - rect.lly)),
                              withNames ? QLatin1Char('"') + name + QLatin1Char('"') : QString(),
                              QString::fromLatin1(kAlign[quadding >= 0 && quadding <= 2 ? quadding : 0]),
                              QStringLiteral("OFF"),
                              hasBackground ? QStringLiteral("OFF") : QStringLiteral("ON")};
            if (field.isCheckbox())
                items << QStringLiteral("CHECKBOX");
            lines << QStringLiteral("MODULEPDF=") + items.join(QLatin1Char(','));
        }
    } catch (const std::exception&) {
        // Lines gathered before the error are dropped, so the caller gets the whole list or
        // nothing.
        return QString();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace QpdfModule
