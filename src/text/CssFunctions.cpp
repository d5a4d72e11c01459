/*
 * Turns colours, offsets and text into CSS and HTML strings; the functions keep no state between
 * calls, so they can be called in any order. CssGradient passes its colours through RgbaCss when
 * an alpha is wanted. VerticalText and JoinListItems scan from left to right and remember whether
 * they are inside a tag, an entity or a list. The functions that take a form pick from tables of
 * four through FormName, so the order of each table is the engine numbering.
 */
#include "text/CssFunctions.h"

#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Formatting.h"
#include "toolkit/Sequence.h"

#include <array>

namespace {

int IntegerOr0(QStringView text)
{
    // Text that is not wholly an integer, the empty text included, counts as 0, so a malformed
    // number in a gradient gives 0 and not an error.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// A number of a shadow offset; never "-0".
QString Offset(double value)
{
    // Adding 0.0 turns negative zero into plain zero and leaves other values alone. The refined
    // ring negates its offsets, so x = 0 arrives here as -0.0.
    return CssNumber(value + 0.0);
}

QString FormName(int form, const std::array<const char*, 4>& names)
{
    // The range is tested before the index is used: an unknown form gives a null string.
    return form >= 0 && form < 4 ? QString::fromLatin1(names[size_t(form)]) : QString();
}

} // namespace

QString CssGradient(const QString& spec, bool useAlpha, int alpha)
{
    // "#FF0000#0000FF@90" is cut into two colours and angle 90. Without an "@" both numbers stay
    // 0, which still selects the linear gradient below.
    const qsizetype first = spec.indexOf(QLatin1Char('@'));
    const QString colourPart = first < 0 ? spec : spec.left(first);
    int angle = 0;
    int second = 0;
    if (first >= 0) {
        const qsizetype next = spec.indexOf(QLatin1Char('@'), first + 1);
        if (next < 0) {
            angle = IntegerOr0(QStringView(spec).mid(first + 1));
        } else {
            angle = IntegerOr0(QStringView(spec).mid(first + 1, next - first - 1));
            second = IntegerOr0(QStringView(spec).mid(next + 1));
        }
    }
    QStringList pieces;
    // The colours have no separator, so they are cut by length: "#RRGGBB" is 7 characters, 14
    // characters make two pieces, and a shorter tail becomes a piece of its own.
    for (qsizetype i = 0; i < colourPart.size(); i += 7)
        pieces << colourPart.mid(i, 7);
    QStringList written;
    for (const QString& piece : pieces)
        written << (useAlpha ? RgbaCss(piece, alpha) : piece);
    const QString colours = written.join(QStringLiteral(", "));
    // In CSS 0deg points up and angles turn clockwise. After the shift by 90, angle 180 is written
    // as 90deg and runs from left to right, and angle 90 is written as 0deg and runs upwards.
    if (angle >= 0 && angle <= 359)
        return QStringLiteral("background-image: linear-gradient(%1deg, %2); ").arg(angle - 90).arg(colours);
    if (angle == 360)
        return QStringLiteral("background-image: radial-gradient(circle, %1); ").arg(colours);
    if (angle == 361)
        return QStringLiteral("background-image: radial-gradient(%1); ").arg(colours);
    // The remainder keeps its sign in C++: a second number of 180 gives -90deg, which CSS takes as
    // the same direction as 270deg.
    if (angle == 364)
        return QStringLiteral("background-image: conic-gradient(from %1deg, %2); ").arg((90 - second) % 360).arg(colours);
    // This is a bare colour without a property name, taken from the uncoloured pieces, so the
    // alpha is not in it. An empty colour part gives an empty string.
    return pieces.isEmpty() ? QString() : pieces.front();
}

QString RgbaCss(const QString& colour, int alpha)
{
    const TColor c = HexToColor(colour);
    // The alpha is a percentage: 50 is passed on as 0.5. It is not clamped here.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(ColorRed(c))
        .arg(ColorGreen(c))
        .arg(ColorBlue(c))
        .arg(CssNumber(alpha / 100.0));
}

QString CssOutlineShadows(const QString& colours, bool refined, double x, double y)
{
    const TStringListD rings = SplitParams(colours);
    QString shadows;
    for (int i = 0; i < rings.Count(); ++i) {
        const QString& colour = rings[i];
        // With x = 1.5 the first ring lies at 1.5 and the second at 3. CSS paints the first shadow
        // of a list on top, so the inner rings have to be written first to stay visible over the
        // outer ones.
        const double ddx = x * (i + 1);
        const double ddy = y * (i + 1);
        // The minus signs here are text put before a formatted number, so this form expects x and
        // y to be zero or more.
        if (!refined) {
            const QString dx = CssNumber(ddx);
            const QString dy = CssNumber(ddy);
            const QString tail = colour + QStringLiteral(", ");
            shadows += QLatin1Char('-') + dx + QStringLiteral("px -") + dy + QStringLiteral("px 0 ") + tail;
            shadows += QStringLiteral(" 0px -") + dy + QStringLiteral("px 0 ") + tail;
            shadows += QLatin1Char(' ') + dx + QStringLiteral("px -") + dy + QStringLiteral("px 0 ") + tail;
            shadows += QLatin1Char('-') + dx + QStringLiteral("px  0px 0 ") + tail;
            shadows += QLatin1Char(' ') + dx + QStringLiteral("px  0px 0 ") + tail;
            shadows += QLatin1Char('-') + dx + QStringLiteral("px  ") + dy + QStringLiteral("px 0 ") + tail;
            shadows += QStringLiteral(" 0px  ") + dy + QStringLiteral("px 0 ") + tail;
            shadows += QLatin1Char(' ') + dx + QStringLiteral("px  ") + dy + QStringLiteral("px 0 ") + tail;
            continue;
        }
        const double hx = ddx / 2;
        const double hy = ddy / 2;
        // Sixteen points on the edge of a rectangle around the letter: for ddx = 2 the top and
        // bottom rows lie at -2, -1, 0, 1 and 2, and the sides add the three heights between them.
        const double offsets[16][2] = {
            {-ddx, -ddy}, {-hx, -ddy}, {0, -ddy}, {hx, -ddy}, {ddx, -ddy}, {-ddx, -hy}, {ddx, -hy}, {-ddx, 0},
            {ddx, 0},     {-ddx, hy},  {ddx, hy}, {-ddx, ddy}, {-hx, ddy}, {0, ddy},    {hx, ddy},  {ddx, ddy},
        };
        for (const auto& offset : offsets)
            shadows += Offset(offset[0]) + QStringLiteral("px ") + Offset(offset[1]) + QStringLiteral("px 0 ")
                + colour + QStringLiteral(", ");
    }
    if (shadows.endsWith(QLatin1String(", ")))
        shadows.chop(2);
    return shadows;
}

QString VerticalText(const QString& text, bool html)
{
    QString result;
    result.reserve(text.size() * (html ? 5 : 2));
    const QString lineBreak = html ? QStringLiteral("<br>") : QStringLiteral("\r");
    bool inTag = false;
    bool inEntity = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        result += c;
        // A surrogate pair is one character.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += text[++i];
        }
        // Tested after a surrogate pair has been taken whole, so a pair at the end gets no break
        // either.
        if (i + 1 >= text.size())
            break;
        if (!html) {
            result += lineBreak;
            continue;
        }
        // A tag is copied without breaks, its closing ">" included: "a<b>c" becomes "a<br><b>c".
        if (inTag) {
            inTag = c != u'>';
            continue;
        }
        if (c == u'<') {
            inTag = true;
            continue;
        }
        if (c == u'&') {
            inEntity = true;
            continue;
        }
        if (c == u'>')
            continue;
        // An entity shows as one character, so the break waits for its ";": "&amp;B" becomes
        // "&amp;<br>B".
        if (inEntity) {
            if (c != u';')
                continue;
            inEntity = false;
        }
        result += lineBreak;
    }
    return result;
}

QStringList Utf8ToEntities(const QList<QByteArray>& lines)
{
    QStringList result;
    result.reserve(lines.size());
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray bytes = lines[n];
        if (n == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        QString line;
        const qsizetype size = bytes.size();
        for (qsizetype i = 0; i < size; ++i) {
            const quint8 b = quint8(bytes[i]);
            // Stays -1 for a byte that cannot start a sequence, such as a stray continuation byte,
            // which makes the completeness test below fail.
            int more = -1;
            quint32 code = 0;
            if (b < 0x80) {
                line += QChar(char16_t(b));
                continue;
            }
            if ((b & 0xE0) == 0xC0) {
                more = 1;
                code = b & 0x1F;
            } else if ((b & 0xF0) == 0xE0) {
                more = 2;
                code = b & 0x0F;
            } else if ((b & 0xF8) == 0xF0) {
                more = 3;
                code = b & 0x07;
            }
            // The length is tested first, so the loop never reads past the end of the line.
            bool complete = more > 0 && i + more < size;
            for (int k = 1; complete && k <= more; ++k)
                complete = (quint8(bytes[i + k]) & 0xC0) == 0x80;
            if (!complete) {
                // Just this one byte is consumed, as the character of the same code; the bytes
                // after it are judged afresh.
                line += QChar(char16_t(b)); // kept as it is
                continue;
            }
            // Each continuation byte adds six bits: E2 82 AC starts with 2, grows to 130 and then
            // to 8364, written as "&#8364;".
            for (int k = 1; k <= more; ++k)
                code = (code << 6) | (quint8(bytes[i + k]) & 0x3F);
            i += more;
            line += QStringLiteral("&#%1;").arg(code);
        }
        result << line;
    }
    return result;
}

QString SecondaryFontTags(const QString& text, const QString& fonts, const QString& separator)
{
    QStringList pieces;
    if (separator.isEmpty()) {
        pieces << text;
    } else {
        pieces = text.split(separator);
        // A separator at the end closes the last piece and does not open an empty one: "a;b;" cut
        // at ";" gives two pieces, not three.
        if (pieces.size() > 1 && text.endsWith(separator))
            pieces.removeLast();
    }
    QString result;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Fonts are counted from 1, hence the + 1.
        const QString tag = PickSeqValue(QString(), fonts, int(i) + 1, true) + QStringLiteral("_secondary_font");
        result += QLatin1Char('<') + tag + QLatin1Char('>') + pieces[i] + QStringLiteral("</") + tag
            + QLatin1Char('>');
    }
    return result;
}

QString JoinListItems(const QString& text, const QString& name)
{
    QString result = text;
    // Left without its ">" so that an opening tag with attributes is found too.
    const QString open = QLatin1Char('<') + name;
    const QString close = QStringLiteral("</") + name + QLatin1Char('>');
    qsizetype opened = -1;
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (QStringView(result).mid(i).startsWith(open)) {
            // A later opening tag replaces an earlier one, so the closing tag pairs with the
            // nearest list. After that nothing is open, and the outer list's own breaks stay as
            // they are.
            opened = i;
        } else if (opened >= 0 && QStringView(result).mid(i).startsWith(close)) {
            QString inside = result.mid(opened, i - opened);
            inside.replace(QLatin1String("<br>"), QLatin1String("</li><li>"), Qt::CaseInsensitive);
            result.replace(opened, i - opened, inside);
            // Each "<br>" replaced adds five characters, so the position is worked out again from
            // the new length. It lands on the closing tag's last character, and the loop steps
            // past it.
            i = opened + inside.size() + close.size() - 1;
            opened = -1;
        }
    }
    return result;
}

QString CssHyphensName(int form)
{
    return FormName(form, {"hyphens", "hyphens", "-ms-hyphens", "-webkit-hyphens"});
}

QString CssTransformName(int form)
{
    // CSS transforms do not act on plain inline boxes, so two of the forms set the display first.
    // The result ends in a property name, for the caller to add the value.
    return FormName(form, {"transform", "display: inline-block; transform", "-ms-transform",
                           "display: inline-block; -webkit-transform"});
}

QString CssTransformOriginName(int form)
{
    return FormName(form, {"transform-origin", "transform-origin", "-ms-transform-origin",
                           "-webkit-transform-origin"});
}

QString CssNoSmoothing(int form)
{
    // Unlike the name functions above, this gives whole declarations, ready to be joined to
    // others.
    return FormName(form, {"image-rendering: crisp-edges; ", "image-rendering: crisp-edges; ",
                           "-ms-interpolation-mode: nearest-neighbor; ", "image-rendering: crisp-edges; "});
}

double EngineSizeFactor(int engine)
{
    // Any number other than 1 gets the second factor: a size of 1000 becomes 1002, and 1008.012
    // for engine 1.
    return engine == 1 ? 1.008012 : 1.002;
}
