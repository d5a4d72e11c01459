/*
 * Reads one sheet of a workbook archive into rows of typed cells and writes edits back by splicing
 * them into the original part. Reading uses an XML stream reader and records what forbids moving
 * rows. Saving checks that the parts still have the checksums seen at reading, turns Origin and
 * Dirty into a row plan, and copies untouched rows by byte position while changed ones are rebuilt
 * as small node trees. Texts new to an .xlsx workbook are collected during the sheet rewrite, so
 * that step must come before the shared strings are written.
 */
#include "labels/WorkbookSheetFile.h"

#include "labels/FunctionSupport.h"
#include "labels/LinkReader.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/TextOps.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TKind = TSheetCellKind;

// A zip entry larger than this is not taken into memory.
constexpr qint64 kMaxEntryBytes = 512LL * 1024 * 1024;

// ---- A small element tree for the rows that change ----

struct TXmlNode {
    // One element or one run of text. Children stay in document order, and elements and attributes
    // the code does not know are carried along, so rebuilding a row keeps them. The stream reader
    // reports namespace declarations apart from attributes, hence the list of their own.
    QString Name; // qualified; empty for a text node
    QString Text;
    QXmlStreamAttributes Attributes;
    QXmlStreamNamespaceDeclarations Namespaces;
    QList<TXmlNode> Children;

    bool IsText() const { return Name.isEmpty(); }
    // Without a colon indexOf gives -1, so Mid starts at 0 and the whole name is returned:
    // "table:table-row" gives "table-row", and "row" stays "row".
    QString Local() const { return Name.mid(Name.indexOf(u':') + 1); }
    QString Attr(const QString& name) const
    {
        for (const auto& a : Attributes)
            if (a.qualifiedName() == name)
                return a.value().toString();
        return QString();
    }
    // Needed beside Attr, which returns an empty string both for a missing attribute and for one
    // written as empty.
    bool HasAttr(const QString& name) const
    {
        return std::any_of(Attributes.begin(), Attributes.end(),
                           [&](const QXmlStreamAttribute& a) { return a.qualifiedName() == name; });
    }
    void RemoveAttr(const QString& name)
    {
        Attributes.removeIf([&](const QXmlStreamAttribute& a) { return a.qualifiedName() == name; });
    }
    void SetAttr(const QString& name, const QString& value)
    {
        // An existing attribute is replaced where it stands, which keeps the attribute order of
        // the file; a new one goes to the end.
        for (auto& a : Attributes)
            if (a.qualifiedName() == name) {
                a = QXmlStreamAttribute(name, value);
                return;
            }
        Attributes.append(name, value);
    }
    static TXmlNode Element(const QString& name) { return TXmlNode{name, {}, {}, {}, {}}; }
    static TXmlNode TextNode(const QString& text) { return TXmlNode{{}, text, {}, {}, {}}; }
};

// The element the reader stands on (a start element), read to its end.
TXmlNode ReadNode(QXmlStreamReader& r)
{
    TXmlNode node = TXmlNode::Element(r.qualifiedName().toString());
    node.Attributes = r.attributes();
    node.Namespaces = r.namespaceDeclarations();
    // Recurses for child elements, and each call consumes its own end tag. The caller's reader is
    // therefore left on the end of this element and will not report that end again, which matters
    // to callers that count depth. Comments and processing instructions inside the element are not
    // kept.
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement)
            node.Children.append(ReadNode(r));
        else if (token == QXmlStreamReader::Characters)
            node.Children.append(TXmlNode::TextNode(r.text().toString()));
        else if (token == QXmlStreamReader::EndElement)
            break;
    }
    return node;
}

// Writes a tree back with the qualified names exactly as read. The writer is given plain names,
// not namespace addresses, so it does not invent prefixes that would differ from the ones used
// around the row in the file.
void WriteNode(QXmlStreamWriter& w, const TXmlNode& node)
{
    if (node.IsText()) {
        w.writeCharacters(node.Text);
        return;
    }
    w.writeStartElement(node.Name);
    for (const auto& ns : node.Namespaces)
        w.writeAttribute(ns.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + ns.prefix().toString(),
                         ns.namespaceUri().toString());
    for (const auto& a : node.Attributes)
        w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
    for (const TXmlNode& child : node.Children)
        WriteNode(w, child);
    w.writeEndElement();
}

// Gives a bare fragment without an XML declaration, as it is pasted into the middle of an existing
// part. An empty list gives an empty string, which callers use as "nothing to insert".
QString NodesXml(const QList<TXmlNode>& nodes)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    for (const TXmlNode& node : nodes)
        WriteNode(w, node);
    return xml;
}

// A part rewritten by copying its text and putting new text in place of
// some ranges, in order.
class TSplice {
public:
    // Holds a reference, so the source must outlive the splice. Replacements must come in
    // ascending order and must not overlap, because the text between the last position and the new
    // one is copied at that moment. Equal from and to insert without removing.
    explicit TSplice(const QString& source) : m_source(source) { m_out.reserve(source.size() + 1024); }
    // The text from where the last copy ended up to from, then with; the
    // copy goes on at to.
    void Replace(qsizetype from, qsizetype to, const QString& with)
    {
        m_out += QStringView(m_source).mid(m_copied, from - m_copied);
        m_out += with;
        m_copied = to;
    }
    QString Finish()
    {
        m_out += QStringView(m_source).mid(m_copied);
        return m_out;
    }

private:
    const QString& m_source;
    QString m_out;
    qsizetype m_copied = 0;
};

// ---- Tags found without parsing ----
//
// Saving copies every row that does not change as it stands: all it needs
// is where each element begins and ends. This finds the tags of UTF-8 XML
// text (comments, CDATA sections, processing instructions and declarations
// passed over whole), so that only the rows that change go through the XML
// reader.

struct TTag {
    // Name and Text are views into the scanned bytes, not copies: they hold only while the byte
    // array given to the scanner lives unchanged. Start and End are byte offsets, so they fit
    // TByteSplice but not a decoded QString.
    qsizetype Start = -1;  // at '<'
    qsizetype End = -1;    // after '>'
    std::string_view Name; // qualified
    std::string_view Text; // the whole tag
    bool Closing = false;  // </name>
    bool Empty = false;    // <name ... />

    std::string_view Local() const
    {
        const size_t colon = Name.find(':');
        return colon == std::string_view::npos ? Name : Name.substr(colon + 1);
    }
    // The value of an attribute of a start tag, as written; found false
    // when the tag has no such attribute.
    std::string_view Attr(std::string_view name, bool* found = nullptr) const
    {
        // Starts right after '<' and the name, which suits start tags only. Entities in the value
        // are not decoded; that does for the row numbers and repeat counts read through it.
        size_t i = 1 + Name.size();
        if (found)
            *found = false;
        while (i < Text.size()) {
            while (i < Text.size() && IsXmlSpace(Text[i]))
                ++i;
            const size_t nameStart = i;
            while (i < Text.size() && Text[i] != '=' && !IsXmlSpace(Text[i]) && Text[i] != '>' && Text[i] != '/')
                ++i;
            const std::string_view attr = Text.substr(nameStart, i - nameStart);
            while (i < Text.size() && IsXmlSpace(Text[i]))
                ++i;
            // An empty name means that '/' or '>' was reached, the normal end of the search. A
            // name without '=' or a value without quotes also ends it, with found still false.
            if (attr.empty() || i >= Text.size() || Text[i] != '=')
                return {};
            ++i;
            while (i < Text.size() && IsXmlSpace(Text[i]))
                ++i;
            if (i >= Text.size() || (Text[i] != '"' && Text[i] != '\''))
                return {};
            const size_t close = Text.find(Text[i], i + 1);
            if (close == std::string_view::npos)
                return {};
            if (attr == name) {
                if (found)
                    *found = true;
                return Text.substr(i + 1, close - i - 1);
            }
            // Jumping past the closing quote keeps text inside another attribute's value from
            // being taken for the attribute looked for.
            i = close + 1;
        }
        return {};
    }
    static bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
};

// An attribute's whole number (blanks around it allowed), 0 when it is
// none: row numbers and repeat counts, read without making a string.
qint64 WholeNumberOf(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && TTag::IsXmlSpace(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const size_t digits = i;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The limit is tested before multiplying, so the value stays far below what 64 bits hold.
        // A number with too many digits counts as none and gives 0.
        if (value > (qint64(1) << 40))
            return 0;
        value = value * 10 + (text[i] - '0');
    }
    const bool none = i == digits;
    while (i < text.size() && TTag::IsXmlSpace(text[i]))
        ++i;
    // Anything after the digits other than blanks rejects the whole text: " 12 " gives 12, but
    // "12x" and "-" give 0.
    if (none || i < text.size())
        return 0;
    return negative ? -value : value;
}

class TTagScanner {
public:
    // Keeps a view of the bytes, so the array must outlive the scanner and the tags it fills, and
    // must not be changed meanwhile.
    explicit TTagScanner(const QByteArray& text) : m_text(text.constData(), size_t(text.size())) {}

    std::string_view Text() const { return m_text; }
    qsizetype Position() const { return m_pos; }
    void JumpTo(qsizetype pos) { m_pos = pos; }

    // The next element tag from the position on; false at the end or at
    // text that is no XML (then Broken()).
    bool Next(TTag& tag)
    {
        while (true) {
            const size_t lt = m_text.find('<', size_t(m_pos));
            if (lt == std::string_view::npos) {
                m_pos = qsizetype(m_text.size());
                return false;
            }
            const size_t skip = SkipOther(lt);
            if (skip == std::string_view::npos)
                return Fail();
            // A nonzero result is the position after a comment, CDATA section or the like.
            // Searching goes on there, so a '<' within it is not taken for a tag.
            if (skip) {
                m_pos = qsizetype(skip);
                continue;
            }
            // Callers reuse one TTag for a whole scan, so the flags of the previous tag have to be
            // cleared.
            tag = TTag();
            tag.Start = qsizetype(lt);
            size_t i = lt + 1;
            tag.Closing = i < m_text.size() && m_text[i] == '/';
            if (tag.Closing)
                ++i;
            const size_t nameStart = i;
            while (i < m_text.size() && !TTag::IsXmlSpace(m_text[i]) && m_text[i] != '>' && m_text[i] != '/')
                ++i;
            tag.Name = m_text.substr(nameStart, i - nameStart);
            // Attribute values may hold '>': the tag ends at the first one
            // outside quotes.
            char quote = 0;
            for (; i < m_text.size(); ++i) {
                const char c = m_text[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (i >= m_text.size() || tag.Name.empty())
                return Fail();
            tag.End = qsizetype(i + 1);
            // The '/' directly before '>' marks an element without content. Such a tag has no
            // closing tag to follow, so code that counts open elements must not count it.
            tag.Empty = !tag.Closing && m_text[i - 1] == '/';
            tag.Text = m_text.substr(lt, i + 1 - lt);
            m_pos = tag.End;
            return true;
        }
    }

    // Where the element whose start tag this is ends (after its end tag),
    // the position then there; -1 when it does not end. Only tags of the
    // element's own name are looked at closely.
    qsizetype ElementEnd(const TTag& start)
    {
        // Counts only elements of the same name: a nested one raises the depth and its end tag
        // lowers it, so the end tag found at depth 0 is the right one. An element without content
        // ends with its own start tag.
        m_pos = start.End;
        if (start.Empty)
            return start.End;
        int depth = 1;
        size_t at = size_t(start.End);
        while (true) {
            const size_t lt = m_text.find('<', at);
            if (lt == std::string_view::npos || lt + 1 >= m_text.size())
                return Fail(), -1;
            const size_t skip = SkipOther(lt);
            if (skip == std::string_view::npos)
                return Fail(), -1;
            if (skip) {
                at = skip;
                continue;
            }
            const bool closing = m_text[lt + 1] == '/';
            // Moving just past '<' or '</' is enough for a tag of another name: well-formed XML
            // has no bare '<' in attribute values, so the next '<' found starts new markup.
            at = lt + (closing ? 2 : 1);
            if (!NameAt(at, start.Name))
                continue;
            // Next reads the tag in full from its '<', which finds its true end even with '>'
            // inside a quoted value and tells whether it is empty.
            m_pos = qsizetype(lt);
            TTag tag;
            if (!Next(tag))
                return -1;
            at = size_t(tag.End);
            if (!tag.Empty)
                depth += tag.Closing ? -1 : 1;
            if (depth == 0)
                return tag.End;
        }
    }

    bool Broken() const { return m_broken; }

private:
    // After a comment, CDATA section, processing instruction or declaration
    // that starts at '<'; 0 at an element's tag; npos when it does not end.
    size_t SkipOther(size_t lt) const
    {
        // Zero can serve as "an element's tag" because a position after skipped markup is greater
        // than lt and so at least 1.
        if (lt + 1 >= m_text.size() || (m_text[lt + 1] != '!' && m_text[lt + 1] != '?'))
            return 0;
        const std::string_view rest = m_text.substr(lt);
        // The search for the end starts behind the opening mark, so that the dashes of "<!--" are
        // not counted as part of "-->".
        if (rest.starts_with("<!--"))
            return After(lt + 4, "-->");
        if (rest.starts_with("<![CDATA["))
            return After(lt + 9, "]]>");
        if (rest.starts_with("<?"))
            return After(lt + 2, "?>");
        return After(lt + 2, ">");
    }
    // Whether the tag name at pos is name.
    bool NameAt(size_t pos, std::string_view name) const
    {
        // The first and last characters are compared before the memory compare, which rejects most
        // other names cheaply. The character after the name must end it: looking for "row", the
        // tag "rowBreaks" is refused because 'B' follows.
        const size_t end = pos + name.size();
        if (end >= m_text.size() || m_text[pos] != name[0] || m_text[end - 1] != name.back() ||
            std::memcmp(m_text.data() + pos, name.data(), name.size()) != 0)
            return false;
        const char next = m_text[end];
        return next == '>' || next == '/' || TTag::IsXmlSpace(next);
    }
    size_t After(size_t from, std::string_view end) const
    {
        const size_t at = m_text.find(end, from);
        return at == std::string_view::npos ? at : at + end.size();
    }
    bool Fail()
    {
        // Moving to the end of the text makes a further Next return false too, so a loop over the
        // tags stops. Callers test Broken() afterwards to tell damaged text from the normal end.
        m_broken = true;
        m_pos = qsizetype(m_text.size());
        return false;
    }

    std::string_view m_text;
    qsizetype m_pos = 0;
    bool m_broken = false;
};

// The start tags around an element that declare namespaces, so that the
// element can be read on its own.
class TNamespaceScope {
public:
    void Open(const TTag& tag)
    {
        // An entry is made for a start tag even when it declares no namespace, with an empty text,
        // so that one Close per end tag keeps the stack in step. Tags without content are left out
        // as no end tag follows them. The entries are views into the scanned bytes.
        if (!tag.Empty)
            m_open.push_back(
                {tag.Name, tag.Text.find("xmlns") != std::string_view::npos ? tag.Text : std::string_view()});
    }
    void Close() { if (!m_open.empty()) m_open.pop_back(); }
    size_t Depth() const { return m_open.size(); }

    // The element's text (one element) read as a node, inside copies of
    // the start tags that declare namespaces; false when it does not read.
    bool Read(std::string_view element, TXmlNode& node) const
    {
        // A row cut out of its part uses prefixes declared further up, which a namespace-aware
        // reader would reject. With a root declaring xmlns and a sheetData without declarations,
        // only the root's start tag is put before the row and its end tag after it, giving a small
        // document of one wrapper.
        QByteArray xml;
        int wrappers = 0;
        for (const auto& [name, text] : m_open)
            if (!text.empty()) {
                xml.append(text.data(), qsizetype(text.size()));
                ++wrappers;
            }
        xml.append(element.data(), qsizetype(element.size()));
        // End tags are added from the innermost outward, in reverse of the order in which the
        // start tags were put before the element.
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
            if (!it->second.empty())
                xml.append("</").append(it->first.data(), qsizetype(it->first.size())).append('>');
        QXmlStreamReader r(xml);
        int depth = 0;
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            // The first start elements are the wrappers; the next one is the element asked for.
            // With two wrappers, depth is 2 when it is reached.
            if (depth++ < wrappers)
                continue;
            node = ReadNode(r);
            return !r.hasError();
        }
        return false;
    }

private:
    std::vector<std::pair<std::string_view, std::string_view>> m_open;
};

// A part rewritten by copying its bytes and putting new text in place of
// some ranges, in order.
class TByteSplice {
public:
    // The byte counterpart of TSplice, for offsets that come from TTagScanner. The same rules
    // hold: ascending ranges without overlap, and a source that outlives the object. New text is
    // encoded as UTF-8, the encoding the scanner works on.
    explicit TByteSplice(const QByteArray& source) : m_source(source) { m_out.reserve(source.size() + 1024); }
    void Replace(qsizetype from, qsizetype to, const QString& with)
    {
        m_out.append(m_source.constData() + m_copied, from - m_copied);
        m_out += with.toUtf8();
        m_copied = to;
    }
    QByteArray Finish()
    {
        m_out.append(m_source.constData() + m_copied, m_source.size() - m_copied);
        return m_out;
    }

private:
    const QByteArray& m_source;
    QByteArray m_out;
    qsizetype m_copied = 0;
};

// ---- Zip entries ----

bool ReadEntry(QuaZip& zip, const QString& name, QByteArray& bytes)
{
    // Makes the named entry the archive's current one, so a caller stepping through the entries
    // has to return to its own place afterwards.
    if (!zip.setCurrentFile(name, QuaZip::csInsensitive))
        return false;
    QuaZipFileInfo64 info;
    // The size is taken from the archive's directory and tested before anything is unpacked, so an
    // oversized entry costs no memory.
    if (!zip.getCurrentFileInfo(&info) || qint64(info.uncompressedSize) > kMaxEntryBytes)
        return false;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    file.close();
    // The error is asked for after closing, since closing an entry that was read to its end is
    // what compares its checksum. The length test also refuses an entry that broke off early.
    return file.getZipError() == UNZ_OK && qint64(bytes.size()) == qint64(info.uncompressedSize);
}

QString Decoded(const QByteArray& bytes, bool& bom)
{
    // The byte order mark is taken off so that the positions the XML reader reports agree with
    // those in the string. The flag lets the caller put it back.
    bom = bytes.startsWith("\xef\xbb\xbf");
    return QString::fromUtf8(bom ? bytes.mid(3) : bytes);
}

// What an entry holds, told by its checksum; 0 for no such entry.
quint64 EntryStamp(QuaZip& zip, const QString& name)
{
    QuaZipFileInfo64 info;
    if (name.isEmpty() || !zip.setCurrentFile(name, QuaZip::csInsensitive) || !zip.getCurrentFileInfo(&info))
        return 0;
    // Bit 32 is set for an entry that exists, so one whose checksum happens to be 0 still differs
    // from a missing entry.
    return (quint64(1) << 32) | info.crc;
}

quint64 StampOf(const QByteArray& bytes)
{
    // Gives the value EntryStamp will find once these bytes are in the archive, because a zip
    // entry records the CRC-32 of its uncompressed content. A later save can therefore be checked
    // without reading the new file again.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
    return (quint64(1) << 32) | quint32(crc);
}

// ---- Cell references ----

// "B12" as (11, 1); false when it is no cell reference.
bool ParseReference(QStringView ref, int& row, int& column)
{
    qsizetype i = 0;
    column = 0;
    while (i < ref.size() && (ref[i] == u'$'))
        ++i;
    const qsizetype letters = i;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        // Letters are digits of base 26 that run from 1 to 26: "AA" gives 1 * 26 + 1 = 27, which
        // becomes column 26 counted from 0. The limit is tested at each letter, so a long word
        // cannot overflow the number.
        column = column * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (column > kMaxSheetColumns)
            return false;
        ++i;
    }
    if (i == letters)
        return false;
    if (i < ref.size() && ref[i] == u'$')
        ++i;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (!ok || r < 1 || r > kMaxSheetRows)
        return false;
    row = int(r - 1);
    --column;
    return true;
}

// The last row a range list ("A1:C4 E7") reaches; -1 when none reads.
int LastRowOf(const QString& ranges)
{
    // Rows count from 0 here: "A1:C4 E7" reaches row 6. Both ends of a range are looked at, so
    // their order does not matter. A part that is no cell reference, such as the "A" of "A:A",
    // counts as reaching the end of the sheet, which errs towards refusing a row move.
    int last = -1;
    for (const QString& range : ranges.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts))
        for (const QString& part : range.split(u':')) {
            int row = 0;
            int column = 0;
            const QString ref = part.mid(part.lastIndexOf(u'.') + 1); // "Sheet1.A1" in .ods
            if (ParseReference(ref, row, column))
                last = std::max(last, row);
            else if (ParseReference(ref + QStringLiteral("1"), row, column) || !ref.isEmpty())
                last = kMaxSheetRows; // whole columns or names: every row
        }
    return last;
}

// ---- Values ----

double NumberOfText(QString text, bool& ok)
{
    // Drops currency signs and blanks before reading, so "$ 1 200" is read as 1200. A text that
    // was nothing but such signs is empty by then and is reported as no number.
    text = text.trimmed();
    for (const QChar c : {QChar(u'$'), QChar(u'\u20ac'), QChar(u'\u00a3'), QChar(u'\u00a5'), QChar(u' ')})
        text.remove(c);
    double value = 0;
    ok = !text.isEmpty() && ReadNumber(text, value);
    return value;
}

QString NumberText(double value)
{
    return NumberCellText(value);
}

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A typed value: its kind, its number (dates as serials), its text.
struct TValue {
    // What the text of a cell means once read as its kind. For Date and DateTime only Moment is
    // filled and Number stays 0: the .xlsx writer takes the serial from SerialOf. Time fills both,
    // as a fraction of a day and as a clock time.
    TKind Kind = TKind::Empty;
    double Number = 0;
    QString Text;
    QDateTime Moment; // dates and times
};

TValue ValueOfText(const QString& text, TKind kind)
{
    // The one place where a text is turned into a typed value, used both when a cell is edited and
    // again when it is written. Because Text comes back in the standard form of its kind, reading
    // that form a second time gives the same kind. An empty text is an Empty value whatever the
    // kind.
    TValue v;
    v.Text = text;
    if (text.isEmpty())
        return v;
    bool ok = false;
    switch (kind) {
    case TKind::Number:
    case TKind::Currency:
    case TKind::Empty:
        v.Number = NumberOfText(text, ok);
        if (ok) {
            // An Empty cell has no kind to keep, so a text that reads as a number makes it a
            // Number. Dates typed into an empty cell are not looked for and stay text.
            v.Kind = kind == TKind::Empty ? TKind::Number : kind;
            v.Text = NumberText(v.Number);
            return v;
        }
        break;
    case TKind::Percentage: {
        QString t = text.trimmed();
        if (t.endsWith(u'%'))
            t.chop(1);
        // The stored number is the fraction while the text shows the percentage: "12.5%" gives
        // 0.125 and the text "12.5%". The sign may be left out, so "12.5" means the same.
        v.Number = NumberOfText(t, ok) / 100.0;
        if (ok) {
            v.Kind = kind;
            v.Text = NumberText(v.Number * 100.0) + QLatin1Char('%');
            return v;
        }
        break;
    }
    case TKind::Date:
    case TKind::DateTime: {
        const QString t = text.trimmed();
        // Three forms are tried in turn: date with time separated by a blank, the ISO form with
        // 'T', and the bare date, which gets midnight as its time.
        QDateTime moment = QDateTime::fromString(t, kDateTimeFormat);
        if (!moment.isValid())
            moment = QDateTime::fromString(t, Qt::ISODate);
        if (!moment.isValid() && QDate::fromString(t, kDateFormat).isValid())
            moment = QDateTime(QDate::fromString(t, kDateFormat), QTime(0, 0));
        if (moment.isValid()) {
            // Keeps the date and clock time as they are and only marks them as UTC. In local time,
            // a change to or from summer time between the origin and this day would shift the
            // serial computed from it.
            moment.setTimeSpec(Qt::UTC);
            v.Kind = kind;
            v.Moment = moment;
            v.Text = moment.toString(kind == TKind::Date ? kDateFormat : kDateTimeFormat);
            return v;
        }
        break;
    }
    case TKind::Time: {
        QTime time = QTime::fromString(text.trimmed(), kTimeFormat);
        if (!time.isValid())
            time = QTime::fromString(text.trimmed(), QStringLiteral("H:mm"));
        if (time.isValid()) {
            v.Kind = kind;
            // The day is the origin of serial numbers, so the moment stands for a pure time.
            // 18:00:00 gives 64800000 / 86400000 = 0.75.
            v.Moment = QDateTime(QDate(1899, 12, 30), time, Qt::UTC);
            v.Number = time.msecsSinceStartOfDay() / 86400000.0;
            v.Text = time.toString(kTimeFormat);
            return v;
        }
        break;
    }
    case TKind::Boolean: {
        const QString t = text.trimmed().toUpper();
        if (t == u"TRUE" || t == u"1" || t == u"FALSE" || t == u"0") {
            v.Kind = kind;
            v.Number = (t == u"TRUE" || t == u"1") ? 1 : 0;
            v.Text = v.Number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            return v;
        }
        break;
    }
    case TKind::Text:
        break;
    }
    // Reached when the text does not read as the kind asked for, and for Text itself. The text is
    // then kept exactly as given, blanks included.
    v.Kind = TKind::Text;
    return v;
}

// The kind a number format code shows its number as.
TKind KindOfFormatCode(QString code)
{
    // Quoted and escaped characters are literal text and would be mistaken for date letters: in
    // 0.0" days" the 'd', 'y' and 's' must not count. With the quoted part removed, 0.0 is left
    // and the result is Number.
    code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\\\.")));
    // Looked for before the bracketed parts are removed, because a currency may be given only
    // inside brackets, as in [$EUR-407] #,##0.00.
    const bool currency = code.contains(QLatin1String("[$")) || code.contains(u'$') || code.contains(u'\u20ac') ||
                          code.contains(u'\u00a3') || code.contains(u'\u00a5');
    code.remove(QRegularExpression(QStringLiteral("\\[[^\\]]*\\]")));
    code = code.toLower();
    if (code.contains(u'%'))
        return TKind::Percentage;
    const bool date = code.contains(u'y') || code.contains(u'd');
    const bool time = code.contains(u'h') || code.contains(u's');
    if (date && time)
        return TKind::DateTime;
    // An 'm' means months unless hours or seconds stand beside it, where it means minutes. So
    // "mmm" is a Date, while "hh:mm" goes on to Time. Digit placeholders beside date letters speak
    // for a number.
    if (date || (code.contains(u'm') && !time))
        return code.contains(u'0') || code.contains(u'#') ? TKind::Number : TKind::Date;
    if (time)
        return TKind::Time;
    return currency ? TKind::Currency : TKind::Number;
}

TKind KindOfBuiltInFormat(int id)
{
    // Built-in formats are used by number alone, without a format code in the styles part, so
    // their kinds come from this fixed table. An id not listed counts as a plain number.
    if (id == 9 || id == 10)
        return TKind::Percentage;
    if ((id >= 14 && id <= 17))
        return TKind::Date;
    if (id == 22)
        return TKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return TKind::Time;
    if ((id >= 5 && id <= 8) || (id >= 41 && id <= 44))
        return TKind::Currency;
    return TKind::Number;
}

QString TimeText(double fraction)
{
    // A fraction just below 1 can round up to a full day, which is outside the range of a QTime;
    // the remainder turns it into 00:00:00. As a plain case, 0.75 gives 64800000 ms and the text
    // 18:00:00.
    const qint64 ms = qint64(std::nearbyint(fraction * 86400000.0)) % 86400000;
    return QTime::fromMSecsSinceStartOfDay(int(ms)).toString(kTimeFormat);
}

// The cell of a number shown as kind.
TSheetCell NumberCell(double value, TKind kind, bool base1904)
{
    // Produces the same text forms that ValueOfText reads, so a cell that was not typed into still
    // converts back at the save. A Percentage of 0.125 becomes "12.5%"; a Time drops the whole
    // days and keeps the fraction.
    switch (kind) {
    case TKind::Percentage:
        return {kind, NumberText(value * 100.0) + QLatin1Char('%'), false};
    case TKind::Date:
        return {kind, TWorkbookSheetFile::DateTimeOfSerial(value, base1904).toString(kDateFormat), false};
    case TKind::DateTime:
        return {kind, TWorkbookSheetFile::DateTimeOfSerial(value, base1904).toString(kDateTimeFormat), false};
    case TKind::Time:
        return {kind, TimeText(value - std::floor(value)), false};
    default:
        return {kind, NumberText(value), false};
    }
}

QString OdsTimeValue(const QTime& time)
{
    // Two digits with leading zeros in each field: 09:05:07 gives PT09H05M07S.
    return QStringLiteral("PT%1H%2M%3S")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

QTime TimeOfOdsValue(const QString& value)
{
    // The expression wants hours, minutes and seconds; a duration written otherwise gives an
    // invalid time, and the caller then falls back to the displayed text. PT01H02M03.5S gives
    // 3600000 + 120000 + 3500 = 3723500 ms after midnight.
    static const QRegularExpression re(QStringLiteral("^-?P(?:\\d+D)?T(\\d+)H(\\d+)M(\\d+(?:\\.\\d+)?)S$"));
    const auto m = re.match(value);
    if (!m.hasMatch())
        return QTime();
    return QTime(0, 0).addMSecs(qint64(m.captured(1).toLongLong() * 3600000 + m.captured(2).toLongLong() * 60000 +
                                       m.captured(3).toDouble() * 1000));
}

// The text of an .ods paragraph element and its children.
void AppendOdsText(const TXmlNode& node, QString& text)
{
    // Walks down through spans and links so that formatted text is read as one string. The .xlsx
    // reader uses it as well, for the text below its value and string elements.
    for (const TXmlNode& child : node.Children) {
        if (child.IsText()) {
            text += child.Text;
        } else if (child.Local() == u"s") {
            // Runs of blanks are stored as one element with a count, and a missing count means one
            // blank. The clamp keeps a huge count from building a huge string.
            const int count = child.HasAttr(QStringLiteral("text:c")) ? child.Attr(QStringLiteral("text:c")).toInt() : 1;
            text += QString(std::clamp(count, 1, 1000), u' ');
        } else if (child.Local() == u"tab") {
            text += u'\t';
        } else if (child.Local() == u"line-break") {
            // An annotation is a note attached to the cell and not part of its value, so its text
            // is left out.
            text += u'\n';
        } else if (child.Local() != u"annotation") {
            AppendOdsText(child, text);
        }
    }
}

int RepeatOf(const TXmlNode& node, const QString& attr, int limit)
{
    // A missing, unreadable or small count gives 1, so callers can loop or add without a test of
    // their own. The limit is applied in 64 bits before narrowing to int.
    bool ok = false;
    const qint64 n = node.Attr(attr).toLongLong(&ok);
    return ok && n > 1 ? int(std::min<qint64>(n, limit)) : 1;
}

enum class TFormat { Xlsx, Ods };

} // namespace

struct TWorkbookSheetFile::TState : TSheetRows {
    // Everything known about the open sheet. It derives from TSheetRows, and Rows() hands out this
    // very object, so edits made through that reference are what the save sees. An empty File
    // means that no workbook is open.
    QString File;
    QString Sheet;
    QStringList Sheets;
    TFormat Format = TFormat::Xlsx;
    QString Entry; // the zip entry the sheet lives in
    int SheetIndex = -1;
    // The sheet's part and the shared strings as read: a file whose parts
    // another program changed since is not written over (the rows and
    // string numbers kept here would no longer be its own).
    quint64 SheetStamp = 0;
    quint64 StringsStamp = 0;
    // Set while the new archive is being built and taken over as the current stamps only after the
    // file has been replaced. A failed save thus leaves the stamps describing the file that is
    // still there.
    quint64 WrittenSheetStamp = 0;
    quint64 WrittenStringsStamp = 0;
    bool Base1904 = false;

    // What keeps rows from moving.
    bool HasFormulas = false;
    bool HasTables = false;
    bool NamesReferToSheet = false;
    bool OtherSheetsReferToIt = false;
    // Counts from 0, with -1 for no range. A row above or at this one cannot be moved, since the
    // addresses of these ranges are not rewritten.
    int LastRangeRow = -1; // merged cells and other ranges of the sheet

    // .xlsx
    QStringList SharedStrings;
    QString StringsEntry;
    // Index of each shared string, new texts appended at the save.
    mutable QHash<QString, int> StringIndex;
    // Texts first used by the save in progress. The list is empty between saves; it is mutable,
    // like the index, because the rewriting methods are const but assign numbers on the way.
    mutable QStringList NewStrings;
    // Positions match the format numbers that cells carry, so an entry has to be added even for a
    // format of no special kind.
    QList<TKind> StyleKinds; // per cell format
    // .ods prefixes
    QString Table = QStringLiteral("table:");
    QString Office = QStringLiteral("office:");
    QString TextNs = QStringLiteral("text:");
    QString Prefix; // of the .xlsx sheet's elements

    void Place(int row, int column, const TSheetCell& cell)
    {
        if (row < 0 || column < 0 || row >= kMaxSheetRows || column >= kMaxSheetColumns)
            return;
        // Empty cells are not stored, so long runs of formatted but empty rows at the end of a
        // sheet do not make it longer. An empty cell with a formula is kept, as it must be known
        // as one.
        if (cell.Kind == TKind::Empty && !cell.Formula)
            return;
        while (Rows.size() <= row)
            Rows.append(QList<TSheetCell>());
        // Rows may have different lengths while the sheet is read; Columns collects the widest,
        // and Read brings the rows to that length at the end.
        if (Rows[row].size() <= column)
            Rows[row].resize(column + 1);
        Rows[row][column] = cell;
        Columns = std::max(Columns, column + 1);
    }

    TKind StyleKind(const QString& s) const
    {
        // A cell without a format number, or with one outside the list, is shown as a plain
        // Number.
        bool ok = false;
        const int index = s.toInt(&ok);
        return ok && index >= 0 && index < StyleKinds.size() ? StyleKinds[index] : TKind::Number;
    }

    // The index of the sheet asked for (the last of that name, any case,
    // or the first), its name taken as the workbook spells it; -1 with a
    // reason when there is none.
    int PickSheet(QString& error)
    {
        // The test depends on whether a name was given: without one, only the first sheet finds
        // index still below 0; with one, a later match replaces an earlier one.
        int index = -1;
        for (int i = 0; i < Sheets.size(); ++i)
            if (Sheet.isEmpty() ? index < 0 : Sheets[i].compare(Sheet, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0)
            error = QStringLiteral("it has no sheet <") + Sheet + QLatin1Char('>');
        else
            Sheet = Sheets[index];
        SheetIndex = index;
        return index;
    }
    bool OpenXlsx(QuaZip& zip, QString& error);
    bool OpenOds(QuaZip& zip, QString& error);
    void ReadXlsxRow(const TXmlNode& row, int index);
    void ReadOdsRow(const TXmlNode& row, int index, int repeat);
    bool Write(QIODevice& device, QString& reason);
    // The sheet's part with the edits, untouched rows copied as they
    // stand; false with a reason when the part does not read.
    bool RewriteXlsx(const QByteArray& src, QByteArray& result, QString& reason) const;
    bool RewriteOds(const QByteArray& src, QByteArray& result, QString& reason) const;
    // The file's rows that inserted copies start from, by their new row.
    std::map<int, TXmlNode> TemplateRows(const QByteArray& src) const;
    // The shared strings part with the new texts appended; existing
    // strings keep their places, so other sheets' cells stay right.
    QString AppendStrings(const QString& src) const;
    int StringNumber(const QString& text) const
    {
        auto found = StringIndex.constFind(text);
        if (found != StringIndex.cend())
            return *found;
        // New numbers follow those of the file: with 40 strings read and 2 new ones waiting, the
        // next text gets 42. Adding it to the index at once gives equal texts in the same save one
        // shared number.
        const int number = int(SharedStrings.size() + NewStrings.size());
        NewStrings << text;
        StringIndex.insert(text, number);
        return number;
    }
};

// ---- Reading ----

bool TWorkbookSheetFile::TState::OpenXlsx(QuaZip& zip, QString& error)
{
    // The parts are read in the order of their dependence: relationships give the entry names, the
    // workbook part the sheets, and then strings and styles follow, which the cells refer to by
    // number. The chosen sheet comes last because its rows are converted as they are read.
    QByteArray book;
    QByteArray rels;
    if (!ReadEntry(zip, QStringLiteral("xl/workbook.xml"), book) ||
        !ReadEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels)) {
        error = QStringLiteral("the archive holds no readable workbook part");
        return false;
    }
    std::map<QString, QString> targets; // id -> entry
    QString stringsEntry;
    QString stylesEntry;
    // Targets are relative to the folder of the workbook part unless they start with a slash:
    // "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" name the same entry.
    auto entryOf = [](QString target) {
        return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
    };
    {
        QXmlStreamReader r(rels);
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship") {
                const QString type = r.attributes().value(QLatin1String("Type")).toString();
                const QString target = entryOf(r.attributes().value(QLatin1String("Target")).toString());
                targets[r.attributes().value(QLatin1String("Id")).toString()] = target;
                if (type.endsWith(u"/sharedStrings"))
                    stringsEntry = StringsEntry = target;
                else if (type.endsWith(u"/styles"))
                    stylesEntry = target;
            }
        }
    }
    QStringList entries;
    QStringList definedNames;
    {
        QXmlStreamReader r(book);
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == u"sheet") {
                Sheets << r.attributes().value(QLatin1String("name")).toString();
                QString id;
                // Compared by local name, as the prefix of the relationship id is up to the file.
                // The sheetId attribute has another local name and is not caught.
                for (const auto& a : r.attributes())
                    if (a.name() == u"id")
                        id = a.value().toString();
                entries << targets[id];
            } else if (r.name() == u"workbookPr") {
                const auto v = r.attributes().value(QLatin1String("date1904"));
                Base1904 = v == u"1" || v == u"true";
            } else if (r.name() == u"definedName") {
                definedNames << r.readElementText();
            }
        }
    }
    const int index = PickSheet(error);
    if (index < 0)
        return false;
    Entry = entries[index];
    // Checked only now because the names were collected before the sheet was picked, and PickSheet
    // has since put the workbook's own spelling into Sheet.
    for (const QString& name : definedNames)
        if (name.contains(Sheet + QLatin1Char('!'), Qt::CaseInsensitive))
            NamesReferToSheet = true;

    QByteArray bytes;
    if (!stringsEntry.isEmpty() && ReadEntry(zip, stringsEntry, bytes)) {
        QXmlStreamReader r(bytes);
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"si") {
                // A string is either one text or several formatted runs; the runs are joined and
                // their formatting is not kept here. Other children are passed over.
                const TXmlNode si = ReadNode(r);
                QString text;
                for (const TXmlNode& part : si.Children) {
                    if (part.Local() == u"t")
                        AppendOdsText(part, text);
                    else if (part.Local() == u"r")
                        for (const TXmlNode& t : part.Children)
                            if (t.Local() == u"t")
                                AppendOdsText(t, text);
                }
                // The list must gain one entry for each si element, even for a repeated text,
                // since cells refer to strings by position. For a repeated text the index keeps
                // the last position, which shows the same text.
                StringIndex.insert(text, int(SharedStrings.size()));
                SharedStrings << text;
            }
    }
    if (!stylesEntry.isEmpty() && ReadEntry(zip, stylesEntry, bytes)) {
        std::map<int, TKind> custom;
        QXmlStreamReader r(bytes);
        // The styles part holds xf elements in more than one list, and cells count only those
        // within cellXfs. Taking in the others would shift the numbers.
        bool inCellXfs = false;
        while (!r.atEnd()) {
            const auto token = r.readNext();
            if (token == QXmlStreamReader::EndElement && r.name() == u"cellXfs")
                inCellXfs = false;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == u"numFmt")
                custom[r.attributes().value(QLatin1String("numFmtId")).toInt()] =
                    KindOfFormatCode(r.attributes().value(QLatin1String("formatCode")).toString());
            else if (r.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && r.name() == u"xf") {
                const int id = r.attributes().value(QLatin1String("numFmtId")).toInt();
                // A format defined in the file is asked first and the built-in table only when the
                // id has no definition there.
                const auto found = custom.find(id);
                StyleKinds << (found != custom.end() ? found->second : KindOfBuiltInFormat(id));
            }
        }
    }
    // Formulas elsewhere that name this sheet would point at moved rows.
    for (int i = 0; i < entries.size(); ++i) {
        if (i == index || !ReadEntry(zip, entries[i], bytes))
            continue;
        QXmlStreamReader r(bytes);
        while (!r.atEnd() && !OtherSheetsReferToIt)
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"f" &&
                r.readElementText().contains(Sheet + QLatin1Char('!'), Qt::CaseInsensitive))
                OtherSheetsReferToIt = true;
    }

    if (!ReadEntry(zip, Entry, bytes)) {
        error = QStringLiteral("the sheet's part <") + Entry + QStringLiteral("> cannot be read");
        return false;
    }
    // The stamps are taken from the same open archive as the bytes, so they describe the state
    // these rows come from.
    SheetStamp = EntryStamp(zip, Entry);
    StringsStamp = EntryStamp(zip, StringsEntry);
    QXmlStreamReader r(bytes);
    int nextRow = 0;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = r.name();
        if (name == u"row") {
            Prefix = r.prefix().isEmpty() ? QString() : r.prefix().toString() + QLatin1Char(':');
            const TXmlNode row = ReadNode(r);
            // Row numbers are optional. After rows numbered 1 and 5, a row without a number has
            // index 5, directly below the previous one.
            const int index = row.HasAttr(QStringLiteral("r")) ? row.Attr(QStringLiteral("r")).toInt() - 1 : nextRow;
            ReadXlsxRow(row, index);
            nextRow = index + 1;
        } else if (name == u"mergeCell" || name == u"hyperlink" || name == u"autoFilter") {
            // These elements stand outside the rows and are met as the reader goes on through the
            // part. Only their addresses matter, as a bound for moving rows.
            LastRangeRow = std::max(LastRangeRow, LastRowOf(r.attributes().value(QLatin1String("ref")).toString()));
        } else if (name == u"conditionalFormatting" || name == u"dataValidation" || name == u"protectedRange") {
            LastRangeRow = std::max(LastRangeRow, LastRowOf(r.attributes().value(QLatin1String("sqref")).toString()));
        } else if (name == u"tablePart") {
            HasTables = true;
        } else if (name == u"sheetData" && Prefix.isEmpty()) {
            // Takes the prefix from the container, so that rows can be written to a sheet that has
            // none yet.
            Prefix = r.prefix().isEmpty() ? QString() : r.prefix().toString() + QLatin1Char(':');
        }
    }
    if (r.hasError()) {
        error = QStringLiteral("its sheet <") + Sheet + QStringLiteral("> is not well-formed: ") + r.errorString();
        return false;
    }
    return true;
}

void TWorkbookSheetFile::TState::ReadXlsxRow(const TXmlNode& row, int index)
{
    // Cells that carry no reference follow the previous one. A reference also moves this count on,
    // so numbered and unnumbered cells can be mixed in a row.
    int nextColumn = 0;
    for (const TXmlNode& c : row.Children) {
        if (c.Local() != u"c")
            continue;
        int r = index;
        int column = nextColumn;
        if (c.HasAttr(QStringLiteral("r")))
            ParseReference(c.Attr(QStringLiteral("r")), r, column);
        nextColumn = column + 1;
        QString value;
        QString inlineText;
        bool formula = false;
        for (const TXmlNode& part : c.Children) {
            if (part.Local() == u"v")
                AppendOdsText(part, value);
            else if (part.Local() == u"f")
                formula = true;
            else if (part.Local() == u"is")
                for (const TXmlNode& t : part.Children) {
                    if (t.Local() == u"t") {
                        AppendOdsText(t, inlineText);
                    } else if (t.Local() == u"r") {
                        for (const TXmlNode& rt : t.Children)
                            if (rt.Local() == u"t")
                                AppendOdsText(rt, inlineText);
                    }
                }
        }
        HasFormulas = HasFormulas || formula;
        const QString type = c.Attr(QStringLiteral("t"));
        TSheetCell cell;
        // The type attribute decides how the value is read: "s" is a position in the shared
        // strings, "inlineStr" a text in the cell itself, "str" and "e" a formula's text or error,
        // "b" a truth value and "d" an ISO date. Without one of these the value is a number whose
        // format tells how to show it.
        if (type == u"s") {
            const int i = value.toInt();
            // A position outside the list gives an empty text instead of reading past its end.
            cell = {TKind::Text, i >= 0 && i < SharedStrings.size() ? SharedStrings[i] : QString(), false};
        } else if (type == u"inlineStr") {
            cell = {TKind::Text, inlineText, false};
        } else if (type == u"str" || type == u"e") {
            cell = {TKind::Text, value, false};
        } else if (type == u"b") {
            cell = {TKind::Boolean, value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), false};
        } else if (type == u"d") {
            const TValue v = ValueOfText(value, value.contains(u'T') ? TKind::DateTime : TKind::Date);
            cell = {v.Kind, v.Text, false};
        } else if (!value.isEmpty()) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            // A value that is no number in spite of its type is kept as text, so nothing the file
            // shows is dropped.
            cell = ok ? NumberCell(number, StyleKind(c.Attr(QStringLiteral("s"))), Base1904)
                      : TSheetCell{TKind::Text, value, false};
        }
        // Set last because the assignments above build the cell with the flag false. The kind and
        // text are those of the result stored with the formula.
        cell.Formula = formula;
        Place(index, column, cell);
    }
}

bool TWorkbookSheetFile::TState::OpenOds(QuaZip& zip, QString& error)
{
    // Sheets share one part here, so it is read twice: once for the names, which fixes the
    // position of the edited table, and once for its rows. Tables are counted in document order
    // both times, and RewriteOds counts them the same way.
    QByteArray bytes;
    if (!ReadEntry(zip, QStringLiteral("content.xml"), bytes)) {
        error = QStringLiteral("the archive holds no readable part <content.xml>");
        return false;
    }
    Entry = QStringLiteral("content.xml");
    SheetStamp = EntryStamp(zip, Entry);
    // First the sheet names, to know which table is edited.
    {
        QXmlStreamReader r(bytes);
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"table" &&
                r.namespaceUri() == u"urn:oasis:names:tc:opendocument:xmlns:table:1.0")
                Sheets << r.attributes().value(QLatin1String("urn:oasis:names:tc:opendocument:xmlns:table:1.0"), QLatin1String("name")).toString();
    }
    const int index = PickSheet(error);
    if (index < 0)
        return false;
    const QString tableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    QXmlStreamReader r(bytes);
    int table = -1;
    int depth = 0;
    int tableDepth = -1;
    int nextRow = 0;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Leaving the edited table turns off row reading, so the tables after it are only
            // searched for formulas that refer to this sheet.
            if (depth == tableDepth)
                tableDepth = -1;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        for (const auto& ns : r.namespaceDeclarations()) {
            // Prefixes are free to choose in a file, and the nodes are later compared and written
            // with qualified names. The declarations stand before their first use, so the prefixes
            // are known by the time rows are read.
            const QString prefix = ns.prefix().toString() + QLatin1Char(':');
            if (ns.namespaceUri() == tableNs)
                Table = prefix;
            else if (ns.namespaceUri() == u"urn:oasis:names:tc:opendocument:xmlns:office:1.0")
                Office = prefix;
            else if (ns.namespaceUri() == u"urn:oasis:names:tc:opendocument:xmlns:text:1.0")
                TextNs = prefix;
        }
        const auto name = r.name();
        const bool inTable = r.namespaceUri() == tableNs;
        if (inTable && name == u"table") {
            ++table;
            if (table == index)
                tableDepth = depth;
        } else if (inTable && (name == u"named-range" || name == u"named-expression" || name == u"database-range")) {
            const QString ranges = r.attributes().value(tableNs, QLatin1String("cell-range-address")).toString() +
                                   r.attributes().value(tableNs, QLatin1String("target-range-address")).toString() +
                                   r.attributes().value(tableNs, QLatin1String("expression")).toString();
            // A database range counts like a table, a named range or expression like a defined
            // name. The two flags lead to different refusal texts.
            if (ranges.contains(Sheet + QLatin1Char('.'), Qt::CaseInsensitive))
                (name == u"database-range" ? HasTables : NamesReferToSheet) = true;
        } else if (inTable && name == u"table-cell" && tableDepth < 0) {
            if (r.attributes().value(tableNs, QLatin1String("formula")).toString().contains(Sheet + QLatin1Char('.'),
                                                                               Qt::CaseInsensitive))
                OtherSheetsReferToIt = true;
        } else if (inTable && name == u"table-row" && tableDepth >= 0) {
            const TXmlNode row = ReadNode(r);
            // ReadNode has already consumed the row's end tag, so the loop will not see it and the
            // depth has to be lowered here. Without this the end of the table would not be
            // recognised.
            --depth;
            const int repeat = RepeatOf(row, Table + QStringLiteral("number-rows-repeated"), kMaxSheetRows);
            ReadOdsRow(row, nextRow, repeat);
            // Added in 64 bits and capped, as the repeat count of the empty rows closing a sheet
            // can be as large as the sheet itself.
            nextRow = int(std::min<qint64>(kMaxSheetRows, qint64(nextRow) + repeat));
        }
    }
    if (r.hasError()) {
        error = QStringLiteral("its part <content.xml> is not well-formed: ") + r.errorString();
        return false;
    }
    return true;
}

void TWorkbookSheetFile::TState::ReadOdsRow(const TXmlNode& row, int index, int repeat)
{
    int column = 0;
    // The row's cells are collected once and then placed for each repeated row, so the conversion
    // is not done again per row.
    QList<std::pair<int, TSheetCell>> cells;
    for (const TXmlNode& c : row.Children) {
        if (c.Local() != u"table-cell" && c.Local() != u"covered-table-cell")
            continue;
        const int span = RepeatOf(c, Table + QStringLiteral("number-columns-repeated"), kMaxSheetColumns);
        const int rowsSpanned = RepeatOf(c, Table + QStringLiteral("number-rows-spanned"), kMaxSheetRows);
        // Includes the repeats and the rows spanned: for index 4, no repeat and a span of 3 rows,
        // the range reaches 4 + 0 + 2 = 6.
        if (rowsSpanned > 1 || RepeatOf(c, Table + QStringLiteral("number-columns-spanned"), kMaxSheetColumns) > 1)
            LastRangeRow = std::max(LastRangeRow, index + repeat - 1 + rowsSpanned - 1);
        const bool formula = c.HasAttr(Table + QStringLiteral("formula"));
        HasFormulas = HasFormulas || formula;
        const QString type = c.Attr(Office + QStringLiteral("value-type"));
        QString text;
        for (const TXmlNode& p : c.Children)
            if (p.Local() == u"p") {
                // Paragraphs in a cell are joined with line breaks.
                if (!text.isEmpty())
                    text += u'\n';
                AppendOdsText(p, text);
            }
        TSheetCell cell;
        const QString value = c.Attr(Office + QStringLiteral("value"));
        if (type == u"float" || type == u"currency" || type == u"percentage") {
            bool ok = false;
            const double number = value.toDouble(&ok);
            const TKind kind = type == u"float" ? TKind::Number
                               : type == u"currency" ? TKind::Currency
                                                     : TKind::Percentage;
            cell = ok ? NumberCell(number, kind, false) : TSheetCell{TKind::Text, text, false};
        } else if (type == u"date") {
            const QString date = c.Attr(Office + QStringLiteral("date-value"));
            const bool withTime = date.contains(u'T');
            // The displayed text is the fallback. It is replaced only when the stored date reads
            // as a date, so an unusual value is still shown as the user knows it.
            cell = {TKind::Text, text, false};
            const TValue v = ValueOfText(date, withTime ? TKind::DateTime : TKind::Date);
            if (v.Kind != TKind::Text)
                cell = {v.Kind, v.Text, false};
        } else if (type == u"time") {
            const QTime time = TimeOfOdsValue(c.Attr(Office + QStringLiteral("time-value")));
            cell = time.isValid() ? TSheetCell{TKind::Time, time.toString(kTimeFormat), false}
                                  : TSheetCell{TKind::Text, text, false};
        } else if (type == u"boolean") {
            const QString b = c.Attr(Office + QStringLiteral("boolean-value"));
            cell = {TKind::Boolean, b == u"true" || b == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), false};
        } else if (!text.isEmpty() || type == u"string") {
            cell = {TKind::Text, text, false};
        }
        cell.Formula = formula;
        // Repeated empty cells are not collected, since one of them often stands for the whole
        // rest of the row.
        if (cell.Kind != TKind::Empty || formula)
            for (int k = 0; k < span && column + k < kMaxSheetColumns; ++k)
                cells.append({column + k, cell});
        column += span;
    }
    // Returns before the loop over the repeats, which for an empty row could otherwise run to the
    // end of the sheet for nothing.
    if (cells.isEmpty())
        return;
    for (int k = 0; k < repeat && index + k < kMaxSheetRows; ++k)
        for (const auto& [col, cell] : cells)
            Place(index + k, col, cell);
}

// ---- Writing ----

namespace {

// Where each row of the file goes, and the rows written without a row of
// the file to carry them.
struct TRowPlan {
    // An example with three file rows, where row 1 was removed and a row inserted at the top:
    // Origin is -1, 0, 2. FinalOf is then 1, -1, 2 and Position 1, 2, 2; RemovedOrDirty holds 1
    // and Synthetic holds 0.
    QList<int> FinalOf;   // per row of the file: its new row, -1 when removed
    QList<int> Position;  // per row of the file: the first new row at or after it
    int FileRows = 0;
    int FinalRows = 0;
    std::set<int> RemovedOrDirty; // rows of the file that change
    std::vector<int> Synthetic;   // new rows to write, ascending (inserted, or with values and no row in the file)

    // The part may have rows past the last one with a value, which were not taken into memory.
    // They move by the difference in length: with 10 rows read and 11 now, file row 12 becomes 13.
    int Final(int o) const { return o < FileRows ? FinalOf[o] : o + FinalRows - FileRows; }
    int Pos(int o) const { return o < FileRows ? Position[o] : o + FinalRows - FileRows; }
};

} // namespace

namespace {

// Expects one entry of origin and dirty for each new row, with the file rows among them in
// ascending order. Edits keep that order, as they insert and remove rows but do not swap them.
TRowPlan MakePlan(const QList<int>& origin, const QList<QSet<int>>& dirty, int fileRows)
{
    TRowPlan plan;
    plan.FileRows = fileRows;
    plan.FinalRows = int(origin.size());
    plan.FinalOf.fill(-1, fileRows);
    plan.Position.fill(plan.FinalRows, fileRows);
    for (int g = 0; g < origin.size(); ++g) {
        if (origin[g] >= 0) {
            plan.FinalOf[origin[g]] = g;
            if (!dirty[g].isEmpty())
                plan.RemovedOrDirty.insert(origin[g]);
        }
        // A dirty row with an origin is listed too, because the file may hold no element for a row
        // that was empty. If an element does turn up, the writers rebuild it and note it as seen,
        // and the entry here is then skipped.
        if (origin[g] < 0 || !dirty[g].isEmpty())
            plan.Synthetic.push_back(g);
    }
    int next = plan.FinalRows;
    // Goes backwards so that a removed row takes the place of the next surviving one, and rows
    // removed at the very end get FinalRows.
    for (int o = fileRows - 1; o >= 0; --o) {
        if (plan.FinalOf[o] >= 0)
            next = plan.FinalOf[o];
        else
            plan.RemovedOrDirty.insert(o);
        plan.Position[o] = next;
    }
    return plan;
}

} // namespace

std::map<int, TXmlNode> TWorkbookSheetFile::TState::TemplateRows(const QByteArray& src) const
{
    // First the file rows wanted are entered as empty nodes, then one scan fills them in. Several
    // copies of the same row share one entry. Without copies the part is not scanned at all.
    std::map<int, TXmlNode> byFileRow;
    for (int g = 0; g < Template.size(); ++g)
        if (Origin[g] < 0 && Template[g] >= 0)
            byFileRow[Template[g]];
    if (byFileRow.empty())
        return {};
    const std::string tableName = (Table + QStringLiteral("table")).toStdString();
    const std::string rowName = (Table + QStringLiteral("table-row")).toStdString();
    const std::string repeatName = (Table + QStringLiteral("number-rows-repeated")).toStdString();
    TTagScanner scan(src);
    TNamespaceScope scope;
    int table = -1;
    int tableDepth = -1;
    int nextRow = 0;
    TTag tag;
    while (scan.Next(tag)) {
        if (tag.Closing) {
            scope.Close();
            // Depth is back at that of the table's parent, so the edited table has ended and the
            // rest needs no scan. For .xlsx tableDepth stays -1 and the scan runs on to the end.
            if (tableDepth >= 0 && int(scope.Depth()) == tableDepth)
                break;
            continue;
        }
        int o = nextRow;
        int repeat = 1;
        bool isRow = false;
        if (Format == TFormat::Xlsx) {
            isRow = tag.Local() == "row";
            bool numbered = false;
            const std::string_view number = tag.Attr("r", &numbered);
            if (isRow && numbered)
                o = int(WholeNumberOf(number)) - 1;
            nextRow = isRow ? o + 1 : nextRow;
        } else {
            // The order of the tests matters: the table is counted before asking whether it is
            // empty, so an empty table before the edited one still takes up a position.
            if (tag.Name == tableName && ++table == SheetIndex && !tag.Empty)
                tableDepth = int(scope.Depth());
            isRow = tableDepth >= 0 && tag.Name == rowName;
            if (isRow) {
                const std::string_view text = tag.Attr(repeatName);
                repeat = int(std::clamp<qint64>(WholeNumberOf(text), 1, kMaxSheetRows));
                nextRow = int(std::min<qint64>(kMaxSheetRows, qint64(o) + repeat));
            }
        }
        if (!isRow) {
            scope.Open(tag);
            continue;
        }
        const qsizetype end = scan.ElementEnd(tag);
        if (end < 0)
            break;
        // One repeated row element can stand for several of the rows wanted, and each gets its own
        // node read from the same bytes.
        for (auto it = byFileRow.lower_bound(o); it != byFileRow.end() && it->first < o + repeat; ++it)
            scope.Read(scan.Text().substr(size_t(tag.Start), size_t(end - tag.Start)), it->second);
    }
    std::map<int, TXmlNode> byRow;
    // A file row that has no element left its node without a name. The copy is then made from a
    // new, unformatted row.
    for (int g = 0; g < Template.size(); ++g)
        if (Origin[g] < 0 && Template[g] >= 0 && !byFileRow[Template[g]].Name.isEmpty())
            byRow[g] = byFileRow[Template[g]];
    return byRow;
}

bool TWorkbookSheetFile::TState::RewriteXlsx(const QByteArray& src, QByteArray& result, QString& reason) const
{
    const TRowPlan plan = MakePlan(Origin, Dirty, FileRows);
    const std::map<int, TXmlNode> templates = TemplateRows(src);
    const QString c = Prefix + QStringLiteral("c");
    // Makes the element for one edited cell. An old node, from the file or from a template row,
    // passes on its format number and other attributes; its content goes, and with it any formula.
    auto cellNode = [&](int g, int column, const TXmlNode* old) {
        TXmlNode node = old ? *old : TXmlNode::Element(c);
        node.Children.clear();
        // The type belongs to the old value and is set again below if the new one needs it. The
        // other two are references to metadata of the old value.
        node.RemoveAttr(QStringLiteral("t"));
        node.RemoveAttr(QStringLiteral("cm"));
        node.RemoveAttr(QStringLiteral("vm"));
        node.SetAttr(QStringLiteral("r"), ColumnLetters(column + 1) + QString::number(g + 1));
        const TSheetCell& cell = Rows[g][column];
        const TValue v = ValueOfText(cell.Text, cell.Kind);
        auto element = [&](const QString& name, const QString& text) {
            TXmlNode e = TXmlNode::Element(Prefix + name);
            // A null string means an element without text, as for the container of an inline text;
            // an empty but non-null one gets a text node.
            if (!text.isNull())
                e.Children << TXmlNode::TextNode(text);
            return e;
        };
        switch (v.Kind) {
        case TKind::Empty:
            break;
        case TKind::Text:
            if (!StringsEntry.isEmpty()) {
                node.SetAttr(QStringLiteral("t"), QStringLiteral("s"));
                // Assigning the number also registers a new text in NewStrings, which is how Write
                // learns that the shared strings part has to change.
                node.Children << element(QStringLiteral("v"), QString::number(StringNumber(cell.Text)));
            } else {
                // A workbook without shared strings: the text stays in the cell.
                node.SetAttr(QStringLiteral("t"), QStringLiteral("inlineStr"));
                TXmlNode t = element(QStringLiteral("t"), cell.Text);
                t.SetAttr(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                TXmlNode is = element(QStringLiteral("is"), QString());
                is.Children << t;
                node.Children << is;
            }
            break;
        case TKind::Boolean:
            node.SetAttr(QStringLiteral("t"), QStringLiteral("b"));
            node.Children << element(QStringLiteral("v"), v.Number != 0 ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case TKind::Date:
        case TKind::DateTime:
            // Seventeen significant digits are enough for any double to read back unchanged, so
            // times of day do not drift by saving.
            node.Children << element(QStringLiteral("v"),
                                     QString::number(SerialOf(v.Moment, Base1904), 'g', 17));
            break;
        default:
            node.Children << element(QStringLiteral("v"), QString::number(v.Number, 'g', 17));
            break;
        }
        return node;
    };
    // The set of columns is passed by value because it is used up: columns are taken out as they
    // are written, and what remains at the end lies to the right of the last cell.
    auto newCells = [&](int g, TXmlNode& row, QSet<int> columns) {
        // Cells of the row: renumbered, new values put in, new cells added in order.
        QList<TXmlNode> children;
        int nextColumn = 0;
        for (const TXmlNode& child : row.Children) {
            if (child.Local() != u"c") {
                children << child;
                continue;
            }
            int r = 0;
            int column = nextColumn;
            if (child.HasAttr(QStringLiteral("r")))
                ParseReference(child.Attr(QStringLiteral("r")), r, column);
            nextColumn = column + 1;
            // New cells must go before the first existing cell to their right. With cells in A and
            // D and new values in B and F, B is written on reaching D, and F after the loop.
            // Sorting is needed since a QSet has no order.
            QList<int> before;
            for (const int col : columns)
                if (col < column)
                    before << col;
            std::sort(before.begin(), before.end());
            for (const int col : before) {
                columns.remove(col);
                if (Rows[g][col].Kind != TKind::Empty)
                    children << cellNode(g, col, nullptr);
            }
            if (columns.remove(column)) {
                const TXmlNode node = cellNode(g, column, &child);
                // A cleared cell stays as an empty element when it carries a format, so the
                // formatting survives. Without one it is left out.
                if (Rows[g][column].Kind != TKind::Empty || node.HasAttr(QStringLiteral("s")))
                    children << node;
            } else {
                TXmlNode moved = child;
                // An unedited cell keeps its content but needs the new row number in its
                // reference, as the row may have moved.
                moved.SetAttr(QStringLiteral("r"), ColumnLetters(column + 1) + QString::number(g + 1));
                children << moved;
            }
        }
        QList<int> rest(columns.begin(), columns.end());
        std::sort(rest.begin(), rest.end());
        for (const int col : rest)
            if (Rows[g][col].Kind != TKind::Empty)
                children << cellNode(g, col, nullptr);
        row.Children = children;
        row.SetAttr(QStringLiteral("r"), QString::number(g + 1));
        // An optional hint about the columns in use, which new cells would make untrue.
        row.RemoveAttr(QStringLiteral("spans"));
    };
    // Writes the waiting rows whose new index lies below before, and moves next past them. Calls
    // must come with rising bounds, as the writing goes from top to bottom. Rows without cells are
    // dropped: rows carry their own numbers, so a gap in the numbering reads as empty rows.
    auto syntheticXml = [&](size_t& next, int before, const std::set<int>& seen) {
        if (next >= plan.Synthetic.size() || plan.Synthetic[next] >= before)
            return QString();
        QList<TXmlNode> rows;
        for (; next < plan.Synthetic.size() && plan.Synthetic[next] < before; ++next) {
            const int g = plan.Synthetic[next];
            // This edited row had an element in the file and was rebuilt at its own place, so
            // writing it here would give it twice.
            if (Origin[g] >= 0 && seen.count(Origin[g]))
                continue;
            const auto copied = templates.find(g);
            TXmlNode row =
                copied != templates.end() ? copied->second : TXmlNode::Element(Prefix + QStringLiteral("row"));
            newCells(g, row, Dirty[g]);
            if (!row.Children.isEmpty())
                rows << row;
        }
        return NodesXml(rows);
    };

    TTagScanner scan(src);
    TNamespaceScope scope;
    TByteSplice out(src);
    auto text = [&scan](qsizetype from, qsizetype to) { return scan.Text().substr(size_t(from), size_t(to - from)); };
    size_t next = 0;
    std::set<int> seen;
    int nextRow = 0;
    TTag tag;
    while (scan.Next(tag)) {
        const std::string_view local = tag.Local();
        if (tag.Closing) {
            scope.Close();
            if (local == "sheetData") {
                // At the end of the rows there is no bound left, so INT_MAX lets through whatever
                // is still waiting, directly before the end tag.
                const QString rest = syntheticXml(next, INT_MAX, seen);
                if (!rest.isEmpty())
                    out.Replace(tag.Start, tag.Start, rest);
            }
        } else if (local == "row") {
            bool numbered = false;
            const std::string_view number = tag.Attr("r", &numbered);
            // Counts rows without a number in the same way as OpenXlsx, so that o means the same
            // row here as in Origin.
            const int o = numbered ? int(WholeNumberOf(number)) - 1 : nextRow;
            nextRow = o + 1;
            // Moves the scanner past the whole row. Its end tag is not reported afterwards, which
            // is why the row was not opened in the scope either.
            const qsizetype end = scan.ElementEnd(tag);
            if (end < 0)
                break;
            // A row that only moved is rebuilt too, since its number and the references of its
            // cells change. Inserting a row at the top therefore rebuilds all rows below it.
            const bool touched = plan.RemovedOrDirty.count(o) || plan.Final(o) != o;
            const QString before = syntheticXml(next, plan.Pos(o), seen);
            if (!touched) {
                // Copied as it stands, not even read.
                if (!before.isEmpty())
                    out.Replace(tag.Start, tag.Start, before);
                continue;
            }
            TXmlNode row;
            if (!scope.Read(text(tag.Start, end), row)) {
                reason =
                    QStringLiteral("row ") + QString::number(o + 1) + QStringLiteral(" of its sheet cannot be read");
                return false;
            }
            const int g = plan.Final(o);
            // Rows waiting for a place above this one come first. For a removed row g is -1, and
            // they alone take its place.
            QString xml = before;
            if (g >= 0) {
                seen.insert(o);
                // Rows past those in memory have no entry in Dirty; they are only renumbered.
                newCells(g, row, g < Dirty.size() ? Dirty[g] : QSet<int>());
                xml += NodesXml({row});
            }
            out.Replace(tag.Start, end, xml);
        } else if (local == "sheetData" && tag.Empty) {
            // An element without content has no inside to insert into, so it is replaced by a
            // start tag, the rows and an end tag.
            const QString rest = syntheticXml(next, INT_MAX, seen);
            const QString name = QString::fromUtf8(tag.Name.data(), qsizetype(tag.Name.size()));
            if (!rest.isEmpty())
                out.Replace(tag.Start, tag.End,
                            QLatin1Char('<') + name + QLatin1Char('>') + rest + QStringLiteral("</") + name +
                                QLatin1Char('>'));
        } else if (local == "dimension" && plan.FinalRows != plan.FileRows) {
            const qsizetype end = scan.ElementEnd(tag);
            TXmlNode dim;
            if (end < 0 || !scope.Read(text(tag.Start, end), dim))
                break;
            const int columns = std::max(Columns, 1);
            // States the area from A1 to the last cell: 4 columns and 12 rows give A1:D12. The
            // minimum of 1 keeps the reference valid for a sheet left without rows.
            dim.SetAttr(QStringLiteral("ref"), QStringLiteral("A1:") + ColumnLetters(columns) +
                                                   QString::number(std::max(plan.FinalRows, 1)));
            out.Replace(tag.Start, end, NodesXml({dim}));
        } else {
            scope.Open(tag);
        }
    }
    if (scan.Broken()) {
        reason = QStringLiteral("its sheet <") + Sheet + QStringLiteral("> is not well-formed");
        return false;
    }
    result = out.Finish();
    return true;
}

bool TWorkbookSheetFile::TState::RewriteOds(const QByteArray& src, QByteArray& result, QString& reason) const
{
    // Rows and cells carry no numbers in this format: their place follows from counting those
    // before them, repeats included. Rows that only move can thus be copied unread, but each gap
    // has to be filled with empty elements.
    const TRowPlan plan = MakePlan(Origin, Dirty, FileRows);
    const std::map<int, TXmlNode> templates = TemplateRows(src);
    const QString rowsRepeated = Table + QStringLiteral("number-rows-repeated");
    const QString columnsRepeated = Table + QStringLiteral("number-columns-repeated");
    // A count of 1 is expressed by leaving the attribute out.
    auto withRepeat = [](TXmlNode node, const QString& attr, int n) {
        if (n > 1)
            node.SetAttr(attr, QString::number(n));
        else
            node.RemoveAttr(attr);
        return node;
    };
    auto cellNode = [&](int g, int column, const TXmlNode* old) {
        TXmlNode node = old ? *old : TXmlNode::Element(Table + QStringLiteral("table-cell"));
        node.Children.clear();
        for (const char* attr : {"value-type", "value", "date-value", "time-value", "boolean-value",
                                 "string-value", "currency"})
            node.RemoveAttr(Office + QLatin1String(attr));
        node.RemoveAttr(QStringLiteral("calcext:value-type"));
        node.RemoveAttr(Table + QStringLiteral("formula"));
        // The new cell stands for one column only, even when it comes from an element repeated
        // over many. The attributes that describe the value are dropped as well, while the style
        // name remains.
        node.RemoveAttr(columnsRepeated);
        const TSheetCell cell = g < Rows.size() && column < Rows[g].size() ? Rows[g][column] : TSheetCell{};
        const TValue v = ValueOfText(cell.Text, cell.Kind);
        auto set = [&](const char* name, const QString& value) { node.SetAttr(Office + QLatin1String(name), value); };
        switch (v.Kind) {
        case TKind::Empty:
            // A cleared cell is still written, without a value, because leaving it out would shift
            // the cells to its right.
            return node;
        case TKind::Text:
            set("value-type", QStringLiteral("string"));
            break;
        case TKind::Number:
            set("value-type", QStringLiteral("float"));
            set("value", QString::number(v.Number, 'g', 17));
            break;
        case TKind::Currency:
            set("value-type", QStringLiteral("currency"));
            set("value", QString::number(v.Number, 'g', 17));
            // The currency code was removed from the node above, so it is taken from the old cell.
            // Without it the amount would lose its currency.
            if (old && old->HasAttr(Office + QStringLiteral("currency")))
                set("currency", old->Attr(Office + QStringLiteral("currency")));
            break;
        case TKind::Percentage:
            set("value-type", QStringLiteral("percentage"));
            set("value", QString::number(v.Number, 'g', 17));
            break;
        case TKind::Date:
            set("value-type", QStringLiteral("date"));
            set("date-value", v.Moment.date().toString(Qt::ISODate));
            break;
        case TKind::DateTime:
            set("value-type", QStringLiteral("date"));
            set("date-value", v.Moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
            break;
        case TKind::Time:
            set("value-type", QStringLiteral("time"));
            set("time-value", OdsTimeValue(v.Moment.time()));
            break;
        case TKind::Boolean:
            set("value-type", QStringLiteral("boolean"));
            set("boolean-value", v.Number != 0 ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        }
        TXmlNode p = TXmlNode::Element(TextNs + QStringLiteral("p"));
        p.Children << TXmlNode::TextNode(v.Text);
        node.Children << p;
        return node;
    };
    // The row's cells with the given columns given their new values.
    auto newCells = [&](int g, TXmlNode row, const QSet<int>& columns) {
        QList<int> wanted(columns.begin(), columns.end());
        std::sort(wanted.begin(), wanted.end());
        QList<TXmlNode> children;
        int column = 0;
        qsizetype w = 0;
        for (const TXmlNode& child : row.Children) {
            if (child.Local() != u"table-cell" && child.Local() != u"covered-table-cell") {
                children << child;
                continue;
            }
            const int span = RepeatOf(child, columnsRepeated, kMaxSheetColumns);
            int at = column;
            // Splits a repeated cell around the edited columns. For a cell repeated 5 times from
            // column 0 and an edit in column 2, the result is the cell repeated 2, the new cell,
            // and the cell repeated 2.
            for (; w < wanted.size() && wanted[w] < column + span; ++w) {
                if (wanted[w] > at)
                    children << withRepeat(child, columnsRepeated, wanted[w] - at);
                children << cellNode(g, wanted[w], &child);
                at = wanted[w] + 1;
            }
            if (at < column + span)
                children << withRepeat(child, columnsRepeated, column + span - at);
            column += span;
        }
        // Columns beyond the last cell of the row: the gap is bridged by one empty cell with a
        // repeat count, then the new cell follows.
        for (; w < wanted.size(); ++w) {
            if (wanted[w] > column)
                children << withRepeat(TXmlNode::Element(Table + QStringLiteral("table-cell")), columnsRepeated,
                                       wanted[w] - column);
            children << cellNode(g, wanted[w], nullptr);
            column = wanted[w] + 1;
        }
        // A row element has to contain at least one cell.
        if (children.isEmpty())
            children << TXmlNode::Element(Table + QStringLiteral("table-cell"));
        row.Children = children;
        // The row built here stands for a single row, so a repeat count taken over from the file's
        // or the template's element is removed.
        return withRepeat(row, rowsRepeated, 1);
    };
    int written = 0; // rows of the table written so far
    auto syntheticXml = [&](size_t& next, int before, const std::set<int>& seen) {
        if (next >= plan.Synthetic.size() || plan.Synthetic[next] >= before)
            return QString();
        QList<TXmlNode> rows;
        for (; next < plan.Synthetic.size() && plan.Synthetic[next] < before; ++next) {
            const int g = plan.Synthetic[next];
            if (Origin[g] >= 0 && seen.count(Origin[g]))
                continue;
            const TXmlNode empty = TXmlNode::Element(Table + QStringLiteral("table-row"));
            // Rows missing between the last one written and this one are filled in with one
            // repeated empty row. With 3 rows written and g at 5, the filler stands for rows 3 and
            // 4, and written becomes 6.
            if (g > written)
                rows << withRepeat(newCells(g, empty, {}), rowsRepeated, g - written);
            const auto copied = templates.find(g);
            rows << newCells(g, copied != templates.end() ? copied->second : empty, Dirty[g]);
            written = std::max(written, g) + 1;
        }
        return NodesXml(rows);
    };

    TTagScanner scan(src);
    TNamespaceScope scope;
    TByteSplice out(src);
    size_t next = 0;
    std::set<int> seen;
    int table = -1;
    const std::string tableName = (Table + QStringLiteral("table")).toStdString();
    const std::string rowName = (Table + QStringLiteral("table-row")).toStdString();
    const std::string repeatName = rowsRepeated.toStdString();
    // The comparison with the scope's depth after a Close tells when the edited table itself has
    // ended, whatever groups its rows are nested in.
    int tableDepth = -1; // of the edited table's parent
    int nextRow = 0;
    qsizetype lastRowEnd = -1;
    TTag tag;
    while (scan.Next(tag)) {
        if (tag.Closing) {
            scope.Close();
            if (tableDepth >= 0 && int(scope.Depth()) == tableDepth) {
                // Rows still to write go after the table's last row.
                const QString rest = syntheticXml(next, INT_MAX, seen);
                if (!rest.isEmpty()) {
                    const qsizetype at = lastRowEnd >= 0 ? lastRowEnd : tag.Start;
                    out.Replace(at, at, rest);
                }
                break; // the rest of the part stays as it is
            }
            continue;
        }
        if (tag.Name == tableName) {
            if (++table == SheetIndex) {
                if (tag.Empty) {
                    const QString rest = syntheticXml(next, INT_MAX, seen);
                    // The start tag is reused with its name and style, without the closing "/>",
                    // so that rows can follow it.
                    const QString open = QString::fromUtf8(tag.Text.data(), qsizetype(tag.Text.size()));
                    if (!rest.isEmpty())
                        out.Replace(tag.Start, tag.End,
                                    open.left(open.size() - 2) + QLatin1Char('>') + rest + QStringLiteral("</") +
                                        Table + QStringLiteral("table>"));
                    break;
                }
                tableDepth = int(scope.Depth());
            }
            scope.Open(tag);
            continue;
        }
        if (tableDepth < 0 || tag.Name != rowName) {
            scope.Open(tag);
            continue;
        }
        const int o = nextRow;
        const std::string_view repeatText = tag.Attr(repeatName);
        const qint64 repeatAttr = WholeNumberOf(repeatText);
        const int repeat = int(std::clamp<qint64>(repeatAttr, 1, kMaxSheetRows));
        // Capped as in OpenOds, so that both count the same file row for each element.
        nextRow = int(std::min<qint64>(kMaxSheetRows, qint64(o) + repeat));
        const qsizetype start = tag.Start;
        const qsizetype end = scan.ElementEnd(tag);
        if (end < 0)
            break;
        // Touched when a row of it changes or a new row goes inside it.
        const auto changed = plan.RemovedOrDirty.lower_bound(o);
        bool touched = changed != plan.RemovedOrDirty.end() && *changed < o + repeat;
        // Edited rows are covered by the test before, so only inserted ones are looked for. For
        // file rows 10 to 14 in one element and a new row at 12, Pos(10) is 10 and Pos(14) is 15,
        // so 12 lies inside. A new row directly above row 10 goes before the element and leaves it
        // whole.
        for (size_t s = next; !touched && s < plan.Synthetic.size() && plan.Synthetic[s] < plan.Pos(o + repeat - 1); ++s)
            touched = Origin[plan.Synthetic[s]] < 0 && plan.Synthetic[s] > plan.Pos(o);
        // Also adds the inserted rows to written, which the overflow test below depends on.
        const QString before = syntheticXml(next, plan.Pos(o), seen);
        // A sheet holds at most kMaxSheetRows rows: the empty rows that
        // fill a sheet to its end give way to the rows inserted above them.
        const bool overflows = qint64(written) + repeat > kMaxSheetRows;
        if (!touched && !overflows) {
            // Copied as it stands, not even read.
            if (!before.isEmpty())
                out.Replace(start, start, before);
            lastRowEnd = end;
            written += repeat;
            continue;
        }
        TXmlNode row;
        if (!scope.Read(scan.Text().substr(size_t(start), size_t(end - start)), row)) {
            reason = QStringLiteral("row ") + QString::number(o + 1) + QStringLiteral(" of its sheet cannot be read");
            return false;
        }
        // The parts a repeated row is cut into. With rows 10 to 14 in one element and only row 12
        // edited, they are the row repeated 2, the rebuilt row 12, and the row repeated 2.
        QList<TXmlNode> pieces;
        QString xml = before;
        int at = o;
        // Closes the run of unchanged rows from at up to until. Nothing is added when the run is
        // empty, as between two edited rows that touch.
        auto flush = [&](int until) {
            if (until > at)
                pieces << withRepeat(row, rowsRepeated, until - at);
            at = until;
        };
        for (int j = o; j < o + repeat; ++j) {
            const bool rowChanges = plan.RemovedOrDirty.count(j) > 0;
            // Rows waiting above the first row of the element were already written into before, so
            // this can hold only from the second row on.
            const bool insertBefore = j > o && next < plan.Synthetic.size() && plan.Synthetic[next] < plan.Pos(j);
            if (!rowChanges && !insertBefore) {
                // Skip ahead to the next row that matters.
                const auto nextChange = plan.RemovedOrDirty.lower_bound(j);
                // Without the jump, a closing run of empty rows would be walked one by one with
                // lookups in the set. The target is the nearest edited row or the first row that
                // has a waiting row above it. Since at stays behind, the skipped rows are still
                // covered by the next flush.
                int jump = o + repeat;
                if (nextChange != plan.RemovedOrDirty.end())
                    jump = std::min(jump, *nextChange);
                if (next < plan.Synthetic.size())
                    for (int k = j + 1; k < jump; ++k)
                        if (plan.Synthetic[next] < plan.Pos(k)) {
                            jump = k;
                            break;
                        }
                if (jump > j + 1) {
                    j = jump - 1;
                }
                continue;
            }
            flush(j);
            if (insertBefore) {
                // The pieces so far are written and counted before the waiting rows. syntheticXml
                // compares its row with written and would otherwise put in filler for rows that
                // are already there.
                xml += NodesXml(pieces);
                for (const TXmlNode& piece : pieces)
                    written += RepeatOf(piece, rowsRepeated, kMaxSheetRows);
                pieces.clear();
                xml += syntheticXml(next, plan.Pos(j), seen);
            }
            if (rowChanges) {
                const int g = plan.Final(j);
                if (g >= 0) {
                    seen.insert(j);
                    pieces << newCells(g, row, Dirty[g]);
                }
                // Also for a removed row, which adds no piece: moving at past it leaves it out of
                // the next run.
                at = j + 1;
            }
        }
        flush(o + repeat);
        // Cuts the last pieces to the rows still free. If an inserted row makes the closing run
        // one row too long, its repeat count drops by one. A piece with no room becomes an empty
        // text node, which writes nothing.
        qint64 room = qint64(kMaxSheetRows) - written;
        for (TXmlNode& piece : pieces) {
            const int n = int(std::clamp<qint64>(RepeatOf(piece, rowsRepeated, kMaxSheetRows), 0, std::max<qint64>(room, 0)));
            piece = withRepeat(piece, rowsRepeated, n);
            if (n == 0)
                piece = TXmlNode::TextNode(QString());
            room -= n;
        }
        xml += NodesXml(pieces);
        for (const TXmlNode& piece : pieces)
            if (!piece.IsText())
                written += RepeatOf(piece, rowsRepeated, kMaxSheetRows);
        out.Replace(start, end, xml);
        lastRowEnd = end;
    }
    if (scan.Broken()) {
        reason = QStringLiteral("its part <content.xml> is not well-formed");
        return false;
    }
    result = out.Finish();
    return true;
}

QString TWorkbookSheetFile::TState::AppendStrings(const QString& src) const
{
    // Works on the decoded string, unlike the sheet rewriting, because the positions reported by
    // the XML reader count characters. The prefix must be known before items() is called, so the
    // root element is handled first.
    TSplice out(src);
    QString prefix;
    auto items = [&] {
        QList<TXmlNode> list;
        for (const QString& text : NewStrings) {
            TXmlNode t = TXmlNode::Element(prefix + QStringLiteral("t"));
            t.SetAttr(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            t.Children << TXmlNode::TextNode(text);
            TXmlNode si = TXmlNode::Element(prefix + QStringLiteral("si"));
            si.Children << t;
            list << si;
        }
        return NodesXml(list);
    };
    QXmlStreamReader r(src);
    while (!r.atEnd()) {
        // Taken before reading on, so it is the position where the next token starts; the position
        // after the token is its end.
        const qsizetype start = r.characterOffset();
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement && r.name() == u"sst") {
            prefix = r.prefix().isEmpty() ? QString() : r.prefix().toString() + QLatin1Char(':');
            TXmlNode root = TXmlNode::Element(r.qualifiedName().toString());
            root.Attributes = r.attributes();
            root.Namespaces = r.namespaceDeclarations();
            // The counts are updated only where the file states them, as both are optional.
            if (root.HasAttr(QStringLiteral("uniqueCount")))
                root.SetAttr(QStringLiteral("uniqueCount"), QString::number(SharedStrings.size() + NewStrings.size()));
            if (root.HasAttr(QStringLiteral("count")))
                root.SetAttr(QStringLiteral("count"),
                             QString::number(root.Attr(QStringLiteral("count")).toLongLong() + NewStrings.size()));
            // The start tag written anew with its counts (the writer closes
            // an element without content with "/>").
            QString tag;
            QXmlStreamWriter w(&tag);
            WriteNode(w, root);
            tag.chop(2);
            tag += QLatin1Char('>');
            const qsizetype end = r.characterOffset();
            if (QStringView(src).mid(start, end - start).endsWith(u"/>")) // <sst/>
                tag += items() + QStringLiteral("</") + prefix + QStringLiteral("sst>");
            out.Replace(start, end, tag);
        } else if (token == QXmlStreamReader::EndElement && r.name() == u"sst" && !r.isStartElement()) {
            // For an element written as <sst/> the reader also reports an end, but no end tag
            // stands in the text. Its strings were added with the start tag, and this test keeps
            // them from being added twice.
            if (QStringView(src).mid(start, 2) == u"</")
                out.Replace(start, start, items());
        }
    }
    return out.Finish();
}

bool TWorkbookSheetFile::TState::Write(QIODevice& device, QString& reason)
{
    // The source stays open while the new archive is written to another device, so entries can be
    // taken over one by one. Nothing here touches the file itself; the caller's WriteFileReplacing
    // does that.
    QuaZip in(File);
    if (!in.open(QuaZip::mdUnzip)) {
        reason = QStringLiteral("the file is no readable zip archive");
        return false;
    }
    QuaZip out(&device);
    // The device belongs to the caller, so closing the archive must leave it open.
    out.setAutoClose(false);
    if (!out.open(QuaZip::mdCreate)) {
        reason = QStringLiteral("the new archive cannot be made");
        return false;
    }
    // The edits are rows and string numbers of the parts as they were read.
    if (EntryStamp(in, Entry) != SheetStamp ||
        (Format == TFormat::Xlsx && EntryStamp(in, StringsEntry) != StringsStamp)) {
        reason = QStringLiteral("another program changed it since it was opened: open it again to edit it");
        return false;
    }
    // The sheet first: it decides which texts the shared strings gain.
    QByteArray sheet;
    bool ok = ReadEntry(in, Entry, sheet);
    if (ok) {
        // Starts the list afresh for this attempt. Rewriting the sheet fills it again through
        // StringNumber.
        NewStrings.clear();
        QByteArray rewritten;
        ok = Format == TFormat::Xlsx ? RewriteXlsx(sheet, rewritten, reason) : RewriteOds(sheet, rewritten, reason);
        sheet = rewritten;
        WrittenSheetStamp = StampOf(sheet);
    }
    const bool stringsChange = Format == TFormat::Xlsx && !NewStrings.isEmpty();
    for (bool more = ok && in.goToFirstFile(); more && ok; more = in.goToNextFile()) {
        QuaZipFileInfo64 info;
        ok = in.getCurrentFileInfo(&info);
        if (!ok)
            break;
        // Takes over the entry's name, date and attributes. The uncompressed size is set by hand
        // because a raw copy never sees the unpacked data.
        QuaZipNewInfo newInfo(info);
        newInfo.uncompressedSize = info.uncompressedSize;
        QuaZipFile from(&in);
        QuaZipFile to(&out);
        const bool isSheet = info.name.compare(Entry, Qt::CaseInsensitive) == 0;
        const bool isStrings = stringsChange && info.name.compare(StringsEntry, Qt::CaseInsensitive) == 0;
        if (!isSheet && !isStrings) {
            // Copied as stored: not even recompressed.
            int method = 0;
            int level = 0;
            // Opening the source comes first, as it supplies the method and level that the target
            // is opened with. In raw mode the checksum is handed over as well, since it cannot be
            // computed from compressed bytes.
            ok = from.open(QIODevice::ReadOnly, &method, &level, true) &&
                 to.open(QIODevice::WriteOnly, newInfo, nullptr, info.crc, method, level, true);
            while (ok) {
                const QByteArray chunk = from.read(64 * 1024);
                if (chunk.isEmpty())
                    break;
                ok = to.write(chunk) == chunk.size();
            }
            to.close();
            from.close();
            ok = ok && to.getZipError() == ZIP_OK;
            continue;
        }
        QByteArray rewritten = sheet;
        if (isStrings) {
            // The strings are read only here, when their turn comes. Numbers already written into
            // the sheet are right because new texts are appended in the order of NewStrings.
            ok = ReadEntry(in, info.name, rewritten);
            if (!ok)
                break;
            bool bom = false;
            const QString src = Decoded(rewritten, bom);
            rewritten = AppendStrings(src).toUtf8();
            if (bom)
                rewritten.prepend("\xef\xbb\xbf");
            WrittenStringsStamp = StampOf(rewritten);
        }
        newInfo.dateTime = QDateTime::currentDateTime();
        ok = to.open(QIODevice::WriteOnly, newInfo, nullptr, 0, Z_DEFLATED) &&
             to.write(rewritten) == rewritten.size();
        to.close();
        ok = ok && to.getZipError() == ZIP_OK;
        // ReadEntry selects an entry by name, so the position is set to the current one again
        // before goToNextFile goes on from it.
        in.setCurrentFile(info.name, QuaZip::csSensitive);
    }
    // Closing writes the archive's directory, so its error state has to be checked after this and
    // not before.
    out.close();
    ok = ok && out.getZipError() == ZIP_OK;
    if (!ok && reason.isEmpty())
        reason = QStringLiteral("an entry of the archive could not be copied");
    return ok;
}

// ---- The file ----

TWorkbookSheetFile::TWorkbookSheetFile() : m(std::make_unique<TState>()) {}
TWorkbookSheetFile::~TWorkbookSheetFile() = default;

bool TWorkbookSheetFile::Read(const QString& fileName, const QString& sheetName, QString& reason)
{
    // The old state is dropped first, so nothing of a sheet read earlier mixes with the new one.
    m = std::make_unique<TState>();
    m->File = fileName;
    m->Sheet = sheetName;
    m->Format = QFileInfo(fileName).suffix().toLower() == u"ods" ? TFormat::Ods : TFormat::Xlsx;
    QuaZip zip(fileName);
    bool ok = zip.open(QuaZip::mdUnzip);
    if (!ok)
        reason = QStringLiteral("the file is no readable zip archive");
    else
        ok = m->Format == TFormat::Ods ? m->OpenOds(zip, reason) : m->OpenXlsx(zip, reason);
    if (!ok) {
        // A failure may come halfway through reading. The empty state that replaces it makes
        // IsOpen false, so partly read rows cannot be edited or saved.
        m = std::make_unique<TState>();
        return false;
    }
    // Brings the rows to one length, so that a column below Columns can be used as an index in
    // each of them. FileRows is fixed here as well and is the length that MakePlan compares with.
    for (auto& row : m->Rows)
        row.resize(m->Columns);
    m->FileRows = int(m->Rows.size());
    for (int i = 0; i < m->FileRows; ++i) {
        m->Origin << i;
        m->Dirty << QSet<int>();
        m->Template << -1;
    }
    return true;
}

bool TWorkbookSheetFile::IsOpen() const { return !m->File.isEmpty(); }
QString TWorkbookSheetFile::FileName() const { return m->File; }
QString TWorkbookSheetFile::SheetName() const { return m->Sheet; }
QStringList TWorkbookSheetFile::SheetNames() const { return m->Sheets; }
TSheetRows& TWorkbookSheetFile::Rows() { return *m; }
const TSheetRows& TWorkbookSheetFile::Rows() const { return *m; }

QString TWorkbookSheetFile::RowMoveRefusal(int row) const
{
    // The causes are tested from the general to the local: the first four forbid a move anywhere
    // on the sheet, while the last depends on the row. With cells merged down to row index 3, a
    // row can be inserted at 4 but not at 3.
    const QString start = QStringLiteral("Rows cannot be inserted or deleted in sheet <") + m->Sheet + QStringLiteral(">: ");
    if (m->HasFormulas)
        return start + QStringLiteral("it holds formulas");
    if (m->OtherSheetsReferToIt)
        return start + QStringLiteral("formulas of other sheets refer to it");
    if (m->HasTables)
        return start + QStringLiteral("it holds tables");
    if (m->NamesReferToSheet)
        return start + QStringLiteral("defined names refer to it");
    if (m->LastRangeRow >= row)
        return start + QStringLiteral("merged cells or other ranges lie at or below row ") + QString::number(row + 1);
    return QString();
}

bool TWorkbookSheetFile::Write(QString& error)
{
    if (!IsOpen()) {
        error = QStringLiteral("No workbook is open");
        return false;
    }
    QString reason;
    const bool ok = WriteFileReplacing(
        m->File, [this, &reason](QIODevice& device, QString* why) {
            // The reason is kept outside the callback and handed on through why, which may be
            // null.
            const bool written = m->Write(device, reason);
            if (!written && why)
                *why = reason;
            return written;
        }, &error);
    if (!ok) {
        // The texts were indexed with numbers that no file received. Left in the index, they would
        // be used by the next save without being appended, and cells would point past the end of
        // the strings.
        for (const QString& text : m->NewStrings)
            m->StringIndex.remove(text);
        m->NewStrings.clear();
        return false;
    }
    m->SheetStamp = m->WrittenSheetStamp;
    // The strings part is rewritten only for new texts; otherwise it was copied and its old stamp
    // still holds.
    if (!m->NewStrings.isEmpty())
        m->StringsStamp = m->WrittenStringsStamp;
    // Follows the order in which the texts were written, so positions in the list and numbers in
    // the file stay equal.
    m->SharedStrings << m->NewStrings;
    m->NewStrings.clear();
    // The file now holds the edits: they become its rows.
    m->FileRows = int(m->Rows.size());
    for (int i = 0; i < m->FileRows; ++i) {
        // From here on a row's place in memory is its place in the file. Copies made earlier have
        // become rows of their own and need no template any more.
        m->Origin[i] = i;
        m->Dirty[i].clear();
        m->Template[i] = -1;
    }
    m->Modified = false;
    return true;
}

TSheetCell TWorkbookSheetFile::CellOfText(const QString& text, TSheetCellKind kind)
{
    // The formula flag is false because a typed text replaces a formula by a value.
    const TValue v = ValueOfText(text, kind);
    return {v.Kind, v.Text, false};
}

double TWorkbookSheetFile::SerialOf(const QDateTime& moment, bool base1904)
{
    // Serials count days from 1899-12-30, or from 1904-01-01 in workbooks that say so. 2024-01-01
    // 12:00 gives 45292.5 with the first and 43830.5 with the second, 1462 days less.
    const QDateTime origin(base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    QDateTime utc = moment;
    utc.setTimeSpec(Qt::UTC);
    return double(origin.msecsTo(utc)) / 86400000.0;
}

QDateTime TWorkbookSheetFile::DateTimeOfSerial(double serial, bool base1904)
{
    const QDateTime origin(base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // Refuses NaN, infinities and numbers of days far beyond any calendar use before they are
    // converted to an integer, where an out-of-range value has no defined result. Such a number
    // shows as the origin date.
    if (!std::isfinite(serial) || std::abs(serial) > 3e6)
        return origin;
    // Rounded to whole milliseconds, since a time of day is seldom an exact binary fraction and
    // truncating could show one second too few.
    return origin.addMSecs(qint64(std::nearbyint(serial * 86400000.0)));
}
