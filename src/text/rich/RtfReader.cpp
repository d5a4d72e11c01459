/*
 * Reads RTF bytes into a QTextDocument in two passes: Parse collects paragraphs, table rows,
 * fonts, colours and pictures in the parser, and Emit builds the document from them. Control words
 * are looked up in a table and act on the current group's state, which an opening brace saves and
 * a closing brace restores. The group's destination decides whether its bytes are text, font
 * names, colours, picture data or nothing. Text bytes wait until the format or the group changes
 * and are then decoded in their font's code page, so the font table has to come before the text
 * that uses it.
 */
#include "text/rich/RtfReader.h"

#include <QHash>
#include <QImage>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace {

// 1440 twips to the inch, laid out at 96 pixels to the inch.
constexpr double kTwipsPerPixel = 15;
// The error texts in ReadControl spell out 32 and 10, so they change together with these two. Ten
// digits always fit a qint64, also when negated.
constexpr int kMaxWordLetters = 32;
constexpr int kMaxNumberDigits = 10;

// The character format in force at one point of the text. AddText compares two of these to decide
// whether new text joins the run before it, so a field added here takes part in that comparison by
// itself.
struct TRtfCharState {
    int Font = -1; // -1: the document's default font
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    bool Hidden = false;
    int Fore = 0; // colour table index; 0: automatic
    int Back = 0;
    int Script = 0; // 1 raised, 2 lowered
    bool operator==(const TRtfCharState&) const = default;
};

// The paragraph format as \pard resets it, with lengths in twips. NextTab is not part of the look:
// it holds the kind given by \tqr, \tqc or \tqdec until the next \tx uses it up.
struct TRtfParaState {
    int Align = 0; // left, centre, right, justified
    int Left = 0;  // twips
    int Right = 0;
    int First = 0;
    int Before = 0;
    int After = 0;
    int Line = 0;
    bool LineMultiple = false;
    std::vector<QTextOption::Tab> Tabs;
    QTextOption::TabType NextTab = QTextOption::LeftTab;
    bool InTable = false;
};

// What the bytes of the current group are for. It is set by a control word inside the group,
// inherited by groups nested in it and undone when the group closes.
enum class TRtfDest { Text, Skip, Fonts, Colours, Picture };

// Everything an opening brace saves and its closing brace brings back. State that must survive the
// end of a group, such as the code page or the row being built, belongs in the parser instead.
struct TRtfGroup {
    TRtfCharState Char;
    TRtfParaState Para;
    TRtfDest Dest = TRtfDest::Text;
    int Uc = 1;
};

// A stretch of text in one format, or one picture. Image tells them apart: when it is not empty,
// Text is unused and ImageSize is the size to show, in layout pixels.
struct TRtfRun {
    QString Text;
    TRtfCharState Char;
    QString Image; // a picture's resource name instead of text
    QSizeF ImageSize;
};

struct TRtfParagraph {
    TRtfParaState Para;
    TRtfCharState Mark; // the format of the paragraph mark: an empty line's height
    std::vector<TRtfRun> Runs;
};

// One cell as the row definition describes it. Right is the position of the cell's right edge, not
// its width, and Shade is a colour table index where 0 means none.
struct TRtfCellDef {
    int Right = 0; // twips
    int Shade = 0;
    bool Border = false;
};

// One table row: Defs come from the words after \trowd, Cells from the text ended by \cell. The
// two are collected apart and need not be equally long, so Columns takes the larger and each
// reader of a row checks its index against the list it uses.
struct TRtfRow {
    std::vector<TRtfCellDef> Defs;
    int Gap = 0;
    int Left = 0;
    std::vector<std::vector<TRtfParagraph>> Cells;
    int Columns() const { return int(std::max(Defs.size(), Cells.size())); }
};

using TRtfBlock = std::variant<TRtfParagraph, TRtfRow>;

// A font table entry; CodePage decodes the bytes written in this font.
struct TRtfFont {
    QString Name;
    int CodePage = 0; // 0: the document's
};

enum class TRtfWord {
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, FontTable, ColourTable, Picture, SkipDest, Plain, Bold, Italic,
    Underline, UnderlineNone, Strike, FontSize, Font, Fore, Back, Super, Sub, NoSuperSub, Hidden, Uc, Unicode,
    Pard, Par, Line, Tab, AlignLeft, AlignCentre, AlignRight, AlignJustify, LeftIndent, RightIndent, FirstIndent,
    SpaceBefore, SpaceAfter, LineSpace, LineMultiple, TabStop, TabRight, TabCentre, TabDecimal, InTable, Cell, Row,
    RowDefaults, CellRight, CellShade, CellBorder, RowGap, RowLeft, Char, Binary, PngBlip, JpegBlip, PictWidth,
    PictHeight, PictGoalWidth, PictGoalHeight, PictScaleX, PictScaleY,
};

struct TRtfWordInfo {
    TRtfWord Word;
    char16_t Character = 0; // for Char
};

// Maps control words, without the backslash and with their case kept, to meanings. It is built
// once, on the first call, and shared read-only afterwards. A word that is not listed has no
// effect, unless \* stands before it, which skips its group; a destination whose text must not
// show therefore has to be listed as SkipDest.
const QHash<QByteArray, TRtfWordInfo>& RtfWordTable()
{
    static const QHash<QByteArray, TRtfWordInfo> table = [] {
        QHash<QByteArray, TRtfWordInfo> t;
        using W = TRtfWord;
        const std::pair<const char*, W> words[] = {
            {"ansi", W::Ansi}, {"mac", W::Mac}, {"pc", W::Pc}, {"pca", W::Pca}, {"ansicpg", W::AnsiCpg},
            {"deff", W::Deff}, {"fonttbl", W::FontTable}, {"colortbl", W::ColourTable}, {"pict", W::Picture},
            {"plain", W::Plain}, {"b", W::Bold}, {"i", W::Italic}, {"ul", W::Underline}, {"uld", W::Underline},
            {"uldb", W::Underline}, {"uldash", W::Underline}, {"ulw", W::Underline}, {"ulth", W::Underline},
            {"ulwave", W::Underline}, {"ulnone", W::UnderlineNone}, {"strike", W::Strike}, {"striked", W::Strike},
            {"fs", W::FontSize}, {"f", W::Font}, {"cf", W::Fore}, {"cb", W::Back}, {"highlight", W::Back},
            {"chcbpat", W::Back}, {"super", W::Super}, {"sub", W::Sub}, {"nosupersub", W::NoSuperSub},
            {"v", W::Hidden}, {"uc", W::Uc}, {"u", W::Unicode}, {"pard", W::Pard}, {"par", W::Par},
            {"sect", W::Par}, {"page", W::Par}, {"line", W::Line}, {"tab", W::Tab}, {"ql", W::AlignLeft},
            {"qc", W::AlignCentre}, {"qr", W::AlignRight}, {"qj", W::AlignJustify}, {"li", W::LeftIndent},
            {"ri", W::RightIndent}, {"fi", W::FirstIndent}, {"sb", W::SpaceBefore}, {"sa", W::SpaceAfter},
            {"sl", W::LineSpace}, {"slmult", W::LineMultiple}, {"tx", W::TabStop}, {"tqr", W::TabRight},
            {"tqc", W::TabCentre}, {"tqdec", W::TabDecimal}, {"intbl", W::InTable}, {"cell", W::Cell},
            {"row", W::Row}, {"trowd", W::RowDefaults}, {"cellx", W::CellRight}, {"clcbpat", W::CellShade},
            {"clbrdrt", W::CellBorder}, {"clbrdrb", W::CellBorder}, {"clbrdrl", W::CellBorder},
            {"clbrdrr", W::CellBorder}, {"trgaph", W::RowGap}, {"trleft", W::RowLeft}, {"bin", W::Binary},
            {"pngblip", W::PngBlip}, {"jpegblip", W::JpegBlip}, {"picw", W::PictWidth}, {"pich", W::PictHeight},
            {"picwgoal", W::PictGoalWidth}, {"pichgoal", W::PictGoalHeight}, {"picscalex", W::PictScaleX},
            {"picscaley", W::PictScaleY},
        };
        for (const auto& [name, word] : words)
            t.insert(QByteArray(name), TRtfWordInfo{word});
        // Destinations a reader that does not show them skips whole.
        for (const char* name : {"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
                                 "footerr", "footerf", "footnote", "fldinst", "object", "objdata", "xe", "tc", "txe",
                                 "rxe", "annotation", "atnid", "atnauthor", "listtable", "listoverridetable",
                                 "revtbl", "rsidtbl", "filetbl", "themedata", "colorschememapping", "latentstyles",
                                 "datastore", "generator", "pgdsctbl", "nonshppict", "bkmkstart", "bkmkend",
                                 "pn", "fldtype", "template", "userprops", "xmlnstbl", "mmathPr", "ftnsep",
                                 "ftnsepc", "aftnsep", "aftnsepc", "private", "falt", "panose", "fontemb", "fontfile"})
            t.insert(QByteArray(name), TRtfWordInfo{W::SkipDest});
        const std::pair<const char*, char16_t> characters[] = {
            {"emdash", 0x2014},  {"endash", 0x2013},  {"bullet", 0x2022},    {"lquote", 0x2018},
            {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
            {"enspace", 0x2002}, {"qmspace", 0x2005}, {"zwj", 0x200D},       {"zwnj", 0x200C},
        };
        for (const auto& [name, character] : characters)
            t.insert(QByteArray(name), TRtfWordInfo{W::Char, character});
        return t;
    }();
    return table;
}

// The Windows code page for a \fcharset number, or 0 when the charset is not listed, which the
// font then takes as "use the document's". Charset 128, for example, gives 932 and so Shift_JIS.
int CodePageOfCharset(int charset)
{
    static const std::map<int, int> pages = {
        {0, 1252},  {2, 1252},   {77, 10000}, {128, 932}, {129, 949}, {134, 936}, {136, 950},  {161, 1253},
        {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874}, {238, 1250},
        {255, 437},
    };
    const auto found = pages.find(charset);
    return found == pages.end() ? 0 : found->second;
}

// Holds the whole state of one reading and serves for a single Parse followed by a single Emit,
// since nothing resets it in between. A method returning false has set m_error through Fail, and
// its callers pass that false on at once.
class TRtfParser {
public:
    TRtfParser(const QByteArray& input, const TRtfLimits& limits) : m_in(input), m_limits(limits) {}

    bool Parse();
    void Emit(QTextDocument& document);
    const TRtfError& Error() const { return m_error; }

private:
    bool Fail(const QString& what, const QString& value)
    {
        m_error = TRtfError{m_line, what, value};
        return false;
    }
    bool ReadControl();
    bool HandleWord(const QByteArray& word, bool hasNumber, qint64 number);
    bool HandleTextWord(const TRtfWordInfo& info, bool hasNumber, int n);
    void AddByte(char c);
    void AddText(const QString& text);
    void Flush();
    void EndParagraph();
    bool EndCell();
    void EndRow();
    void EndGroup(const TRtfGroup& parent);
    void CommitFont();
    void CommitColour();
    void FinishPicture(const TRtfCharState& around);
    bool SkipBinary(qint64 count, QByteArray* into);
    QStringDecoder& DecoderFor(int codePage);
    int CodePageOf(int font) const;
    QTextCharFormat CharFormat(const TRtfCharState& state) const;

    // A reference, not a copy: the bytes must outlive the parser.
    const QByteArray& m_in;
    TRtfLimits m_limits;
    qsizetype m_pos = 0;
    int m_line = 1;
    TRtfError m_error;

    TRtfGroup m_state;
    std::vector<TRtfGroup> m_stack;
    // Set by \* and taken back by the next control word or brace, so it speaks only for the word
    // directly after it.
    bool m_starred = false;
    int m_skip = 0; // characters still to skip after \uN

    // The document's code page, used for text whose font names none of its own.
    int m_codePage = 1252;
    int m_defaultFont = -1;
    std::map<int, TRtfFont> m_fonts;
    int m_fontNumber = 0;
    // -1 until \fcharset is seen for the font being read; 0 is a real charset and cannot stand for
    // "none".
    int m_fontCharset = -1;
    QByteArray m_fontName;
    // An entry without a value is the automatic colour, such as the usual empty first one.
    std::vector<std::optional<QColor>> m_colours;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colourSet = false;

    // Text bytes not decoded yet, all read under the format in m_pendingChar. Any change of format
    // has to call Flush first, or the bytes would come out in the wrong font and code page.
    QByteArray m_pending;
    TRtfCharState m_pendingChar;
    std::map<int, QStringDecoder> m_decoders;

    // Content moves up through these as it is completed: \par puts m_para into m_cellParas or
    // straight into m_blocks, \cell moves m_cellParas into m_cells, and \row joins m_cells with
    // m_rowDef as one block.
    TRtfParagraph m_para;
    std::vector<TRtfParagraph> m_cellParas;
    std::vector<std::vector<TRtfParagraph>> m_cells;
    TRtfRow m_rowDef;
    // Gathers shading and borders until \cellx gives the right edge and completes the definition.
    TRtfCellDef m_cellDef;
    // Counts the cells of the whole document, not of the row, against MaxCells.
    int m_cellCount = 0;
    std::vector<TRtfBlock> m_blocks;

    QByteArray m_pictData;
    bool m_pictHex = true;
    int m_pictKind = 0; // 1 PNG, 2 JPEG
    int m_pictW = 0;
    int m_pictH = 0;
    int m_pictGoalW = 0;
    int m_pictGoalH = 0;
    int m_pictScaleX = 100;
    int m_pictScaleY = 100;
    std::vector<std::pair<QString, QImage>> m_images;
};

// Walks the input once, byte by byte, and leaves its result in m_blocks, m_fonts, m_colours and
// m_images. It fails on text that is too large, does not open with {\rtf, nests too deeply or ends
// inside an open group.
bool TRtfParser::Parse()
{
    if (m_in.size() > m_limits.MaxBytes)
        return Fail(QStringLiteral("RTF text larger than the bound of"),
                    QString::number(m_limits.MaxBytes / (1024 * 1024)) + QStringLiteral(" MB"));
    // Leading white space is allowed; then the text opens with {\rtf.
    while (m_pos < m_in.size() && (m_in[m_pos] == ' ' || m_in[m_pos] == '\r' || m_in[m_pos] == '\n'
                                   || m_in[m_pos] == '\t')) {
        if (m_in[m_pos] == '\n')
            ++m_line;
        ++m_pos;
    }
    if (!m_in.mid(m_pos, 5).startsWith("{\\rtf"))
        return Fail(QStringLiteral("not an RTF text: it does not start with {\\rtf"),
                    QString::fromLatin1(m_in.mid(m_pos, 12)).simplified());
    bool opened = false;
    while (m_pos < m_in.size()) {
        const char c = m_in[m_pos];
        // In a skipped group only braces and backslashes matter: they still have to be followed to
        // find where the group ends. Everything else is passed over here, with line ends counted
        // for the error texts.
        if (m_state.Dest == TRtfDest::Skip && c != '{' && c != '}' && c != '\\') {
            if (c == '\n')
                ++m_line;
            ++m_pos;
            continue;
        }
        switch (c) {
        case '{':
            ++m_pos;
            if (int(m_stack.size()) >= m_limits.MaxDepth)
                return Fail(QStringLiteral("groups nested deeper than"), QString::number(m_limits.MaxDepth));
            // The waiting bytes belong to the outer group, so they are written out before its
            // state is saved. The new group starts as a copy of that state, and a replacement
            // still to be skipped ends at the brace.
            Flush();
            m_stack.push_back(m_state);
            m_skip = 0;
            m_starred = false;
            opened = true;
            break;
        case '}': {
            ++m_pos;
            if (m_stack.empty())
                return Fail(QStringLiteral("a group closed that was never opened"), QStringLiteral("}"));
            Flush();
            // A last paragraph without \par keeps the document's own
            // paragraph format, which the closing group would undo.
            if (m_stack.size() == 1 && !m_para.Runs.empty())
                EndParagraph();
            // EndGroup compares the closing group with the one around it, so it must run while
            // m_state is still the inner one. Only then is the outer state put back.
            const TRtfGroup parent = m_stack.back();
            m_stack.pop_back();
            EndGroup(parent);
            m_state = parent;
            m_skip = 0;
            m_starred = false;
            break;
        }
        case '\\':
            if (!ReadControl())
                return false;
            break;
        // A bare line end in RTF is only layout of the source, not text; it counts for the line
        // number and nothing else.
        case '\n':
            ++m_line;
            ++m_pos;
            break;
        case '\r':
            ++m_pos;
            break;
        default:
            ++m_pos;
            if (m_skip > 0)
                --m_skip;
            else if (uchar(c) >= 0x20 || c == '\t')
                AddByte(c);
            break;
        }
        if (opened && m_stack.empty())
            break; // the document's group closed: what follows is not read
    }
    if (!m_stack.empty())
        return Fail(QStringLiteral("the RTF text ends inside open groups:"), QString::number(m_stack.size()));
    Flush();
    if (!m_para.Runs.empty())
        EndParagraph();
    // Cells that no \row has closed by the end of the text still become a last row.
    if (!m_cellParas.empty() || !m_cells.empty()) {
        if (!m_cellParas.empty() && !EndCell())
            return false;
        EndRow();
    }
    return true;
}

// Reads what follows a backslash: a word of letters with an optional signed number, a byte written
// as two hexadecimal digits, or a single symbol. The position ends up just behind it, so each
// caller goes on with the next unread byte.
bool TRtfParser::ReadControl()
{
    ++m_pos;
    if (m_pos >= m_in.size())
        return Fail(QStringLiteral("a control word cut off at the end"), QStringLiteral("\\"));
    const char c = m_in[m_pos];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && ((m_in[m_pos] >= 'a' && m_in[m_pos] <= 'z')
                                       || (m_in[m_pos] >= 'A' && m_in[m_pos] <= 'Z')))
            ++m_pos;
        const QByteArray word = m_in.mid(start, m_pos - start);
        if (word.size() > kMaxWordLetters)
            return Fail(QStringLiteral("a control word longer than 32 letters"),
                        QStringLiteral("\\") + QString::fromLatin1(word.left(40)));
        bool negative = false;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        const qsizetype digits = m_pos;
        qint64 number = 0;
        while (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
            if (m_pos - digits >= kMaxNumberDigits)
                return Fail(QStringLiteral("a number longer than 10 digits"),
                            QStringLiteral("\\") + QString::fromLatin1(m_in.mid(start, m_pos - start + 1)));
            number = number * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        const bool hasNumber = m_pos > digits;
        if (negative && !hasNumber)
            return Fail(QStringLiteral("a control word whose number is missing"),
                        QStringLiteral("\\") + QString::fromLatin1(word) + QStringLiteral("-"));
        // One space after a word only ends it and is not text; a second space would be. For \bin
        // this also places the position exactly on the first data byte.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        return HandleWord(word, hasNumber, negative ? -number : number);
    }
    ++m_pos;
    if (c == '\'') {
        const auto hex = [](char h) {
            return h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
        };
        const int high = m_pos < m_in.size() ? hex(m_in[m_pos]) : -1;
        const int low = m_pos + 1 < m_in.size() ? hex(m_in[m_pos + 1]) : -1;
        if (high < 0 || low < 0)
            return Fail(QStringLiteral("a character code that is not two hexadecimal digits"),
                        QStringLiteral("\\'") + QString::fromLatin1(m_in.mid(m_pos, 2)));
        m_pos += 2;
        if (m_skip > 0)
            --m_skip;
        else if (m_state.Dest != TRtfDest::Skip)
            AddByte(char(high * 16 + low));
        return true;
    }
    // Checked after the hexadecimal form, whose digits have to be consumed in any case, and before
    // the symbols below, which could otherwise add text or end a paragraph from inside a skipped
    // group.
    if (m_state.Dest == TRtfDest::Skip) {
        if (c == '\n')
            ++m_line;
        return true;
    }
    if (c == '*') {
        m_starred = true;
        return true;
    }
    // A control symbol also counts as one replacement character.
    if (m_skip > 0) {
        --m_skip;
        if (c == '\n')
            ++m_line;
        return true;
    }
    switch (c) {
    case '{':
    case '}':
    case '\\':
        // An escaped brace or backslash is an ordinary text byte and waits with its neighbours;
        // the symbols below have a fixed Unicode character and need no code page.
        AddByte(c);
        break;
    case '~':
        AddText(QString(QChar(0x00A0)));
        break;
    case '-':
        AddText(QString(QChar(0x00AD)));
        break;
    case '_':
        AddText(QString(QChar(0x2011)));
        break;
    case '\n':
        ++m_line;
        // A backslash at the end of a line means the same as \par.
        EndParagraph();
        break;
    case '\r':
        EndParagraph();
        break;
    default:
        break; // other control symbols have no text
    }
    return true;
}

// Steps over count raw bytes, appending them to into when it is given. Those bytes may hold braces
// and backslashes, so they must never reach the main loop. A count that is negative or larger than
// what is left fails before the position moves.
bool TRtfParser::SkipBinary(qint64 count, QByteArray* into)
{
    if (count < 0 || count > m_in.size() - m_pos)
        return Fail(QStringLiteral("binary data longer than the rest of the text:"), QString::number(count));
    if (into)
        into->append(m_in.mid(m_pos, count));
    m_pos += count;
    return true;
}

// Decides what a control word means in the current destination. Binary data and skipping come
// first, then the words of the font table, the colour table and a picture; only what concerns the
// text goes on to HandleTextWord.
bool TRtfParser::HandleWord(const QByteArray& word, bool hasNumber, qint64 number)
{
    const bool starred = std::exchange(m_starred, false);
    const auto& table = RtfWordTable();
    const auto found = table.constFind(word);
    // An unknown word also carries SkipDest here, so the tests below have to look at found as well
    // before they trust it.
    const TRtfWord known = found != table.constEnd() ? found->Word : TRtfWord::SkipDest;
    const bool isBinary = found != table.constEnd() && known == TRtfWord::Binary;
    // A whole control word counts as one replacement character. \bin is excepted because its data
    // has to be stepped over whatever else is going on.
    if (m_skip > 0 && !isBinary) {
        --m_skip;
        return true;
    }
    if (isBinary) {
        Flush();
        if (m_state.Dest != TRtfDest::Picture)
            return SkipBinary(number, nullptr);
        // From here the picture's data is raw. AddByte then ignores further hexadecimal digits,
        // and FinishPicture takes the data without decoding it.
        m_pictHex = false;
        return SkipBinary(number, &m_pictData);
    }
    if (m_state.Dest == TRtfDest::Skip)
        return true;
    // A starred destination we do not read is skipped whole; "shppict"
    // holds the picture to show.
    if (starred && word != "shppict" && (found == table.constEnd() || known != TRtfWord::Picture)) {
        Flush();
        m_state.Dest = TRtfDest::Skip;
        return true;
    }
    // RTF's numbers are 16-bit (\u's as signed, most others as unsigned):
    // lengths stay within 45 inches, which keeps the layout sane.
    const int n = int(std::clamp<qint64>(number, -32768, 65535));
    switch (m_state.Dest) {
    case TRtfDest::Fonts:
        if (word == "f")
            m_fontNumber = n;
        else if (word == "fcharset")
            m_fontCharset = n;
        else if (found != table.constEnd() && (known == TRtfWord::Unicode || known == TRtfWord::SkipDest))
            break; // a name in \u escapes; a skipped group inside the table
        return true;
    case TRtfDest::Colours:
        if (word == "red")
            m_red = qBound(0, n, 255);
        else if (word == "green")
            m_green = qBound(0, n, 255);
        else if (word == "blue")
            m_blue = qBound(0, n, 255);
        else
            return true;
        // Any of the three components makes the entry a real colour; those not named stay 0.
        m_colourSet = true;
        return true;
    case TRtfDest::Picture:
        switch (known) {
        case TRtfWord::PngBlip: m_pictKind = 1; break;
        case TRtfWord::JpegBlip: m_pictKind = 2; break;
        case TRtfWord::PictWidth: m_pictW = n; break;
        case TRtfWord::PictHeight: m_pictH = n; break;
        case TRtfWord::PictGoalWidth: m_pictGoalW = n; break;
        case TRtfWord::PictGoalHeight: m_pictGoalH = n; break;
        case TRtfWord::PictScaleX: m_pictScaleX = n; break;
        case TRtfWord::PictScaleY: m_pictScaleY = n; break;
        default: break;
        }
        return true;
    case TRtfDest::Skip:
    case TRtfDest::Text:
        break;
    }
    if (found == table.constEnd())
        return true; // unknown words are ignored, as RTF asks
    if (known != TRtfWord::Unicode)
        Flush();
    // Toggles without a number switch on.
    return HandleTextWord(*found, hasNumber, hasNumber ? n : 1);
}

// Applies a word to the current group's character or paragraph format, adds a character, or moves
// the table along. It returns false only when a table goes beyond its bounds.
bool TRtfParser::HandleTextWord(const TRtfWordInfo& info, bool hasNumber, int n)
{
    TRtfCharState& ch = m_state.Char;
    TRtfParaState& para = m_state.Para;
    using W = TRtfWord;
    switch (info.Word) {
    case W::Ansi: m_codePage = 1252; break;
    case W::Mac: m_codePage = 10000; break;
    case W::Pc: m_codePage = 437; break;
    case W::Pca: m_codePage = 850; break;
    case W::AnsiCpg: m_codePage = n; break;
    case W::Deff: m_defaultFont = n; break;
    case W::FontTable: m_state.Dest = TRtfDest::Fonts; m_fontName.clear(); m_fontCharset = -1; break;
    case W::ColourTable: m_state.Dest = TRtfDest::Colours; m_colourSet = false; break;
    case W::Picture:
        // The group's bytes become picture data from here on. All values of an earlier picture are
        // cleared, so that a size missing in this one is not taken from the last.
        m_state.Dest = TRtfDest::Picture;
        m_pictData.clear();
        m_pictHex = true;
        m_pictKind = m_pictW = m_pictH = m_pictGoalW = m_pictGoalH = 0;
        m_pictScaleX = m_pictScaleY = 100;
        break;
    case W::SkipDest: m_state.Dest = TRtfDest::Skip; break;
    case W::Plain: ch = TRtfCharState(); break;
    case W::Bold: ch.Bold = n != 0; break;
    case W::Italic: ch.Italic = n != 0; break;
    case W::Underline: ch.Underline = n != 0; break;
    case W::UnderlineNone: ch.Underline = false; break;
    case W::Strike: ch.Strike = n != 0; break;
    // Sizes are in half points: \fs24 is 12 points, which is also what \fs without a number gives.
    case W::FontSize: ch.HalfPoints = hasNumber ? qBound(2, n, 3276) : 24; break;
    case W::Font: ch.Font = n; break;
    case W::Fore: ch.Fore = n; break;
    case W::Back: ch.Back = n; break;
    case W::Super: ch.Script = 1; break;
    case W::Sub: ch.Script = 2; break;
    case W::NoSuperSub: ch.Script = 0; break;
    case W::Hidden: ch.Hidden = n != 0; break;
    case W::Uc: m_state.Uc = qBound(0, n, 16); break;
    case W::Unicode:
        if (hasNumber) {
            AddText(QString(QChar(char16_t(n < 0 ? n + 65536 : n))));
            m_skip = m_state.Uc;
        }
        break;
    // This also clears InTable, so a paragraph after \pard is in the table only if \intbl is given
    // again.
    case W::Pard: para = TRtfParaState(); break;
    case W::Par: EndParagraph(); break;
    // The Unicode line separator, which Qt breaks the line at without starting a new paragraph.
    case W::Line: AddText(QString(QChar(0x2028))); break;
    case W::Tab: AddText(QStringLiteral("\t")); break;
    case W::Char: AddText(QString(QChar(info.Character))); break;
    case W::AlignLeft: para.Align = 0; break;
    case W::AlignCentre: para.Align = 1; break;
    case W::AlignRight: para.Align = 2; break;
    case W::AlignJustify: para.Align = 3; break;
    case W::LeftIndent: para.Left = n; break;
    case W::RightIndent: para.Right = n; break;
    case W::FirstIndent: para.First = n; break;
    case W::SpaceBefore: para.Before = n; break;
    case W::SpaceAfter: para.After = n; break;
    case W::LineSpace: para.Line = n; break;
    case W::LineMultiple: para.LineMultiple = n != 0; break;
    case W::TabRight: para.NextTab = QTextOption::RightTab; break;
    case W::TabCentre: para.NextTab = QTextOption::CenterTab; break;
    case W::TabDecimal: para.NextTab = QTextOption::DelimiterTab; break;
    case W::TabStop:
        // \tqr\tx2880 gives a right-aligned tab at 2880 / 15 = 192 pixels. Further stops past the
        // 256th are dropped without an error.
        if (para.Tabs.size() < 256)
            para.Tabs.emplace_back(n / kTwipsPerPixel, para.NextTab,
                                   para.NextTab == QTextOption::DelimiterTab ? QChar('.') : QChar());
        para.NextTab = QTextOption::LeftTab;
        break;
    case W::InTable: para.InTable = true; break;
    case W::Cell: return EndCell();
    case W::Row: EndRow(); break;
    // Only the definitions start anew. Cell text already collected stays in m_cells, since \row
    // uses whichever definitions are in force when it comes.
    case W::RowDefaults: m_rowDef = TRtfRow(); m_cellDef = TRtfCellDef(); break;
    case W::CellRight:
        if (int(m_rowDef.Defs.size()) >= m_limits.MaxCellsPerRow)
            return Fail(QStringLiteral("a table row with more cells than"), QString::number(m_limits.MaxCellsPerRow));
        // \cellx comes last in a cell's definition, so the shade and borders gathered before it
        // are this cell's and the next one starts empty.
        m_cellDef.Right = n;
        m_rowDef.Defs.push_back(m_cellDef);
        m_cellDef = TRtfCellDef();
        break;
    case W::CellShade: m_cellDef.Shade = n; break;
    case W::CellBorder: m_cellDef.Border = true; break;
    case W::RowGap: m_rowDef.Gap = n; break;
    case W::RowLeft: m_rowDef.Left = n; break;
    default: break;
    }
    return true;
}

// Sends one byte of content to where the destination wants it. In the font and colour tables a
// semicolon completes an entry; in a picture everything but hexadecimal digits is dropped, which
// removes the line breaks in the data.
void TRtfParser::AddByte(char c)
{
    switch (m_state.Dest) {
    case TRtfDest::Fonts:
        if (c == ';')
            CommitFont();
        else
            m_fontName.append(c);
        return;
    case TRtfDest::Colours:
        if (c == ';')
            CommitColour();
        return;
    case TRtfDest::Picture:
        if (m_pictHex && std::isxdigit(uchar(c)))
            m_pictData.append(c);
        return;
    case TRtfDest::Skip:
        return;
    case TRtfDest::Text:
        break;
    }
    if (m_state.Char.Hidden)
        return;
    // The format is noted with the first byte only. That is enough because every format change
    // flushes before it takes effect.
    if (m_pending.isEmpty())
        m_pendingChar = m_state.Char;
    m_pending.append(c);
}

void TRtfParser::AddText(const QString& text)
{
    if (m_state.Dest != TRtfDest::Text) {
        if (m_state.Dest == TRtfDest::Fonts)
            m_fontName.append(text.toUtf8());
        return;
    }
    Flush();
    if (m_state.Char.Hidden)
        return;
    std::vector<TRtfRun>& runs = m_para.Runs;
    if (!runs.empty() && runs.back().Image.isEmpty() && runs.back().Char == m_state.Char)
        runs.back().Text += text;
    else
        runs.push_back(TRtfRun{text, m_state.Char, {}, {}});
}

// Creates one decoder for each code page and keeps it, falling back to the one for windows-1252
// when Qt has none by that name. The reset drops half a character left over from an earlier run,
// which would otherwise spoil the first character of this one.
QStringDecoder& TRtfParser::DecoderFor(int codePage)
{
    auto found = m_decoders.find(codePage);
    if (found == m_decoders.end()) {
        QStringDecoder decoder(RtfCodePageName(codePage).constData());
        if (!decoder.isValid())
            decoder = QStringDecoder(RtfCodePageName(1252).constData());
        found = m_decoders.emplace(codePage, std::move(decoder)).first;
    }
    found->second.resetState();
    return found->second;
}

// The font's own code page if it has one, else the document's. A negative number stands for the
// default font.
int TRtfParser::CodePageOf(int font) const
{
    const auto found = m_fonts.find(font < 0 ? m_defaultFont : font);
    return found != m_fonts.end() && found->second.CodePage != 0 ? found->second.CodePage : m_codePage;
}

// Turns the waiting bytes into text. They are decoded together because one character may take two
// bytes: \'82\'a0 in a Shift_JIS font is the single character U+3042.
void TRtfParser::Flush()
{
    if (m_pending.isEmpty())
        return;
    // m_pending is emptied before AddText is called, which itself calls Flush and would otherwise
    // never return. The format the bytes were read under stands in for the current one during the
    // call, so the run is recorded with it.
    const QByteArray bytes = std::exchange(m_pending, QByteArray());
    const TRtfCharState state = std::exchange(m_state.Char, m_pendingChar);
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && uchar(c) < 0x80;
    AddText(ascii ? QString::fromLatin1(bytes) : QString(DecoderFor(CodePageOf(m_pendingChar.Font)).decode(bytes)));
    m_state.Char = state;
}

// Closes the current paragraph, even an empty one, which gives a blank line. The paragraph format
// is taken now and not at its start: \qc anywhere before \par centres the whole paragraph.
void TRtfParser::EndParagraph()
{
    Flush();
    m_para.Para = m_state.Para;
    m_para.Mark = m_state.Char;
    // \intbl, as it stands at this moment, decides whether the paragraph goes into the current
    // cell or into the document.
    if (m_state.Para.InTable)
        m_cellParas.push_back(std::move(m_para));
    else
        m_blocks.emplace_back(std::move(m_para));
    m_para = TRtfParagraph();
}

// Ends the cell's last paragraph and puts the collected ones into the row as one cell. An empty
// cell still holds its one empty paragraph when \intbl is on. Both bounds are checked before the
// cell is stored.
bool TRtfParser::EndCell()
{
    EndParagraph();
    if (m_cells.size() >= size_t(m_limits.MaxCellsPerRow))
        return Fail(QStringLiteral("a table row with more cells than"), QString::number(m_limits.MaxCellsPerRow));
    if (++m_cellCount > m_limits.MaxCells)
        return Fail(QStringLiteral("more table cells than"), QString::number(m_limits.MaxCells));
    m_cells.push_back(std::move(m_cellParas));
    m_cellParas.clear();
    return true;
}

void TRtfParser::EndRow()
{
    Flush();
    // Copied, not moved: a following row without its own \trowd is laid out with the same
    // definitions.
    TRtfRow row = m_rowDef;
    row.Cells = std::move(m_cells);
    m_cells.clear();
    // Paragraphs that ended after the last \cell are kept as one more cell.
    if (!m_cellParas.empty()) {
        row.Cells.push_back(std::move(m_cellParas));
        m_cellParas.clear();
    }
    if (row.Columns() > 0)
        m_blocks.emplace_back(std::move(row));
}

// Completes what a table or picture group has gathered, once the group that changed the
// destination closes. A group nested in the font table has the same destination as its parent and
// does nothing here; its font is completed by the semicolon.
void TRtfParser::EndGroup(const TRtfGroup& parent)
{
    if (m_state.Dest == parent.Dest)
        return;
    if (m_state.Dest == TRtfDest::Fonts)
        CommitFont();
    else if (m_state.Dest == TRtfDest::Picture)
        FinishPicture(parent.Char);
}

// Stores the name gathered so far under the last \f number. Both the semicolon and the end of the
// table call it, so an empty name is normal and adds nothing; a number used twice keeps the later
// font.
void TRtfParser::CommitFont()
{
    const QByteArray name = m_fontName.trimmed();
    m_fontName.clear();
    if (name.isEmpty())
        return;
    const int codePage = m_fontCharset >= 0 ? CodePageOfCharset(m_fontCharset) : 0;
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; });
    TRtfFont font;
    font.Name = ascii ? QString::fromLatin1(name) : QString(DecoderFor(codePage ? codePage : m_codePage).decode(name));
    // Charset 0 is stored as "the document's code page": after \ansicpg1251, text in such a font
    // is read as windows-1251. Charset 2 also maps to 1252 but keeps it.
    font.CodePage = codePage == 1252 && m_fontCharset == 0 ? 0 : codePage;
    m_fonts[m_fontNumber] = font;
    m_fontCharset = -1;
}

// Appends an entry at each semicolon, so the order gives the index. In {\colortbl;\red255;} entry
// 0 has no value and entry 1 is red. Entries past 4096 are dropped, and an index pointing at them
// counts as automatic.
void TRtfParser::CommitColour()
{
    if (m_colours.size() < 4096)
        m_colours.push_back(m_colourSet ? std::optional<QColor>(QColor(m_red, m_green, m_blue)) : std::nullopt);
    m_red = m_green = m_blue = 0;
    m_colourSet = false;
}

// Decodes the picture and adds it as a run to the open paragraph, in the format of the group
// around it. Data that is no readable PNG or JPEG is left out without an error, and the text goes
// on.
void TRtfParser::FinishPicture(const TRtfCharState& around)
{
    if (m_pictKind == 0)
        return; // metafiles and device bitmaps are not shown
    const QByteArray data = m_pictHex ? QByteArray::fromHex(m_pictData) : m_pictData;
    m_pictData.clear();
    QImage image;
    if (!image.loadFromData(data, m_pictKind == 1 ? "PNG" : "JPEG") || image.isNull())
        return;
    // The wanted size in twips comes first, then the stated size, then the image's own. The
    // scaling applies to whichever was taken: \picwgoal1440 is 96 pixels, and \picscalex50 makes
    // it 48.
    const double width = m_pictGoalW > 0 ? m_pictGoalW / kTwipsPerPixel : m_pictW > 0 ? m_pictW : image.width();
    const double height = m_pictGoalH > 0 ? m_pictGoalH / kTwipsPerPixel : m_pictH > 0 ? m_pictH : image.height();
    const QString name = QStringLiteral("rtf-picture:") + QString::number(m_images.size() + 1);
    m_images.emplace_back(name, image);
    // The picture belongs to the paragraph of the group around it.
    m_para.Runs.push_back(TRtfRun{{}, around, name,
                                  QSizeF(width * qBound(1, m_pictScaleX, 1000) / 100.0,
                                         height * qBound(1, m_pictScaleY, 1000) / 100.0)});
}

// Translates a character format for Qt. Fonts and colours are looked up by number only now, and a
// number without an entry gives Times New Roman, black text or no background.
QTextCharFormat TRtfParser::CharFormat(const TRtfCharState& state) const
{
    QTextCharFormat format;
    const auto font = m_fonts.find(state.Font < 0 ? m_defaultFont : state.Font);
    format.setFontFamilies(QStringList{font != m_fonts.end() ? font->second.Name : QStringLiteral("Times New Roman")});
    format.setFontPointSize(state.HalfPoints / 2.0);
    format.setFontWeight(state.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.Italic);
    format.setFontUnderline(state.Underline);
    format.setFontStrikeOut(state.Strike);
    const auto colour = [this](int index) -> std::optional<QColor> {
        // Index 0 is refused even when the table gives it a colour, because 0 means automatic in
        // TRtfCharState.
        return index > 0 && size_t(index) < m_colours.size() ? m_colours[size_t(index)] : std::nullopt;
    };
    format.setForeground(colour(state.Fore).value_or(QColor(Qt::black)));
    if (const auto back = colour(state.Back))
        format.setBackground(*back);
    if (state.Script != 0)
        format.setVerticalAlignment(state.Script == 1 ? QTextCharFormat::AlignSuperScript
                                                      : QTextCharFormat::AlignSubScript);
    return format;
}

// Translates a paragraph format for Qt, from twips to layout pixels: an indent of 720 twips
// becomes 48.
QTextBlockFormat BlockFormatOf(const TRtfParaState& para)
{
    QTextBlockFormat format;
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    format.setAlignment(aligns[para.Align]);
    format.setLeftMargin(para.Left / kTwipsPerPixel);
    format.setRightMargin(para.Right / kTwipsPerPixel);
    format.setTextIndent(para.First / kTwipsPerPixel);
    format.setTopMargin(para.Before / kTwipsPerPixel);
    format.setBottomMargin(para.After / kTwipsPerPixel);
    // With \slmult1 the value counts 240ths of a single line, so \sl360 is 150 percent. Without it
    // a positive value is a least height and a negative one an exact height: \sl-300 fixes the
    // line at 20 pixels. Zero leaves the spacing to Qt.
    if (para.Line != 0) {
        if (para.LineMultiple)
            format.setLineHeight(std::abs(para.Line) * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
        else if (para.Line > 0)
            format.setLineHeight(para.Line / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        else
            format.setLineHeight(-para.Line / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    }
    if (!para.Tabs.empty())
        format.setTabPositions(QList<QTextOption::Tab>(para.Tabs.begin(), para.Tabs.end()));
    return format;
}

// Builds the document from the collected blocks, replacing whatever it held. It relies on a Parse
// that succeeded.
void TRtfParser::Emit(QTextDocument& document)
{
    document.clear();
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(CharFormat(TRtfCharState()).font());
    // Registered before any text goes in, so the layout finds each picture by its name when the
    // image is inserted.
    for (const auto& [name, image] : m_images)
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);

    // Writes paragraphs at the cursor. With fresh set, the first one takes over the block the
    // cursor is in, since an empty document and an empty cell already have one; inserting another
    // would leave a blank line above the text.
    const auto insertParagraphs = [this](QTextCursor& cursor, const std::vector<TRtfParagraph>& paragraphs,
                                         bool fresh) {
        for (const TRtfParagraph& paragraph : paragraphs) {
            const QTextCharFormat mark = CharFormat(paragraph.Mark);
            if (fresh) {
                cursor.setBlockFormat(BlockFormatOf(paragraph.Para));
                cursor.setBlockCharFormat(mark);
            } else {
                cursor.insertBlock(BlockFormatOf(paragraph.Para), mark);
            }
            fresh = false;
            for (const TRtfRun& run : paragraph.Runs) {
                if (!run.Image.isEmpty()) {
                    QTextImageFormat image;
                    image.setName(run.Image);
                    image.setWidth(run.ImageSize.width());
                    image.setHeight(run.ImageSize.height());
                    cursor.insertImage(image);
                } else {
                    cursor.insertText(run.Text, CharFormat(run.Char));
                }
            }
        }
    };

    QTextCursor cursor(&document);
    bool fresh = true;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        if (const auto* paragraph = std::get_if<TRtfParagraph>(&m_blocks[i])) {
            insertParagraphs(cursor, {*paragraph}, fresh);
            fresh = false;
            continue;
        }
        // Rows one after the other with as many columns make one table.
        const TRtfRow& first = std::get<TRtfRow>(m_blocks[i]);
        const int columns = first.Columns();
        size_t end = i + 1;
        while (end < m_blocks.size() && std::holds_alternative<TRtfRow>(m_blocks[end])
               && std::get<TRtfRow>(m_blocks[end]).Columns() == columns)
            ++end;
        QTextTableFormat format;
        format.setCellSpacing(0);
        format.setCellPadding(first.Gap / kTwipsPerPixel);
        format.setMargin(0);
        format.setLeftMargin(first.Left / kTwipsPerPixel);
        format.setBorderCollapse(true);
        const bool borders = std::any_of(first.Defs.begin(), first.Defs.end(), [](const TRtfCellDef& d) { return d.Border; });
        format.setBorder(borders ? 1 : 0);
        format.setBorderBrush(QColor(Qt::black));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        // Widths are set only if the first row defines every column. Edges become widths by
        // subtraction: with \trleft0, \cellx1440 and \cellx4320 the columns are 96 and 192 pixels
        // wide. Edges that do not increase give a tiny width instead of a negative one.
        if (int(first.Defs.size()) == columns) {
            QList<QTextLength> widths;
            int left = first.Left;
            for (const TRtfCellDef& def : first.Defs) {
                widths << QTextLength(QTextLength::FixedLength, std::max(1, def.Right - left) / kTwipsPerPixel);
                left = def.Right;
            }
            format.setColumnWidthConstraints(widths);
        }
        // After a paragraph the table needs a new block of its own; at the start or directly after
        // another table the empty block at hand is used.
        if (!fresh)
            cursor.insertBlock();
        QTextTable* table = cursor.insertTable(int(end - i), columns, format);
        for (size_t r = i; r < end; ++r) {
            const TRtfRow& row = std::get<TRtfRow>(m_blocks[r]);
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = table->cellAt(int(r - i), c);
                // A row may have fewer filled cells than columns; the others stay empty but can
                // still be shaded below.
                if (size_t(c) < row.Cells.size()) {
                    QTextCursor inCell = cell.firstCursorPosition();
                    insertParagraphs(inCell, row.Cells[size_t(c)], true);
                }
                // After the text: the cell's format is its first block's
                // character format, which the paragraphs set.
                const int shade = size_t(c) < row.Defs.size() ? row.Defs[size_t(c)].Shade : 0;
                if (shade > 0 && size_t(shade) < m_colours.size() && m_colours[size_t(shade)]) {
                    QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                    cellFormat.setBackground(*m_colours[size_t(shade)]);
                    cell.setFormat(cellFormat);
                }
            }
        }
        // Qt keeps a block behind every table. The cursor moves out of the table into it, and the
        // next paragraph takes it over.
        cursor.movePosition(QTextCursor::End);
        fresh = true;
        // The loop's own increment then lands on the first block after the table.
        i = end - 1;
    }
}

} // namespace

QString TRtfError::Message() const
{
    return QStringLiteral("RTF line ") + QString::number(Line) + QStringLiteral(": ") + What + QLatin1Char(' ') + Value;
}

// The codec name Qt is asked for. Every number gets a name, with windows-1252 for those not
// listed, so DecoderFor never asks for an empty one.
QByteArray RtfCodePageName(int codePage)
{
    switch (codePage) {
    case 10000: return "macintosh";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 874: case 1250: case 1251: case 1252: case 1253: case 1254: case 1255: case 1256: case 1257: case 1258:
        return "windows-" + QByteArray::number(codePage);
    default: return "windows-1252";
    }
}

// On failure the document is left empty and the reason goes to error, which may be null. The
// document is not touched before the parse has succeeded or failed as a whole.
bool ReadRtf(const QByteArray& rtf, QTextDocument& document, TRtfError* error, const TRtfLimits& limits)
{
    TRtfParser parser(rtf, limits);
    if (!parser.Parse()) {
        document.clear();
        if (error)
            *error = parser.Error();
        return false;
    }
    parser.Emit(document);
    return true;
}

QByteArray RtfBytesOfText(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            bytes.append(char(c.unicode()));
        } else {
            // \u takes a signed 16-bit number.
            const int n = c.unicode() > 32767 ? int(c.unicode()) - 65536 : int(c.unicode());
            // In a group of its own, so that the text's own \uc stays as it was.
            bytes.append("{\\uc1\\u").append(QByteArray::number(n)).append("?}");
        }
    }
    return bytes;
}
