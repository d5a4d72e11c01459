/*
 * Extends the QScintilla control with rule-based line colours, bookmarks, completion, bracket
 * pairs and its own keys and mouse buttons. Callers speak of a line and a character index while
 * the control counts UTF-8 bytes, so PositionOf and PositionToLineIndex stand between the two.
 * ColourLine paints one line from m_rules; it serves as the lexer's line callback and is run over
 * the whole text when the rules change. A key press leaves m_plainKey and m_pressedText for the
 * release, which decides on completion, and m_offer remembers the text offered. Requests for
 * menus, wizard and visual editor leave as signals.
 */
#include "app/editor/TScriptEditor.h"

#include "app/editor/TScriptLexer.h"
#include "platform/FontResolver.h"
#include "toolkit/Utf8Positions.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {


// Indicators of the line colours: the text colour of a line, and its
// background when every background marker is taken.
constexpr int kLineForeIndicator = 8;
constexpr int kLineBackIndicator = 9;
// Unseen: the closing brackets the editor typed for an opening one, which a
// closer typed over them steps over. The mark moves with the text.
constexpr int kAutoCloserIndicator = 10;
// Markers 1..10 each paint one background colour (more colours are painted
// by an indicator).
constexpr int kFirstBackMarker = 1;
constexpr int kBackMarkerCount = 10;
// One bit per marker number, as SCI_MARKERGET returns them: ((1 << 10) - 1) << 1 is 0x7FE, bits 1
// to 10.
constexpr unsigned kBackMarkersMask = ((1u << kBackMarkerCount) - 1) << kFirstBackMarker;
// Markers 11..20: the bookmarks 0..9, each shown by its digit in the margin.
constexpr int kFirstBookmarkMarker = 11;
constexpr unsigned kBookmarksMask = ((1u << TScriptEditor::BookmarkCount) - 1) << kFirstBookmarkMarker;
// The mark of a faulty line in the symbol margin.
constexpr int kFaultMarker = 22;

bool IsCaretMoveKey(int key)
{
    switch (key) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

QColor EditorColour(int value)
{
    return ToQColor(TColor(value));
}

// A bookmark's mark in the margin: its digit, white on blue.
QImage BookmarkPicture(int n)
{
    QImage picture(12, 14, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before the rounded corners are drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x10, 0x50, 0x90));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 11, 13), 2, 2);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(n));
    return picture;
}

} // namespace

TScriptEditor::TScriptEditor(QWidget* parent) : QsciScintilla(parent)
{
    setUtf8(true);
    setEolMode(EolUnix);
    m_lexer = new TScriptLexer(this);
    m_lexer->SetLineStyled([this](int line, int position, const QString& text) { ColourLine(line, position, text); });
    setLexer(m_lexer);

    // Gutter: line numbers, then a narrow margin that marks faulty lines.
    setMarginLineNumbers(0, true);
    setMarginWidth(0, QStringLiteral("00000"));
    setMarginMarkerMask(0, 0);
    setMarginWidth(1, 16);
    // The mask has a bit for each marker this margin shows: bit 22 for the fault mark and the bits
    // from 11 on for the bookmarks. The background markers stay out, since they colour the line
    // and have no symbol.
    setMarginMarkerMask(1, int((1u << kFaultMarker) | kBookmarksMask));
    SendScintilla(SCI_MARKERDEFINE, kFaultMarker, SC_MARK_CIRCLE);
    // The control takes colours as 0xBBGGRR, so 0x0000A0 is a dark red and 0x2020E0 a lighter one.
    SendScintilla(SCI_MARKERSETFORE, kFaultMarker, long(0x0000A0));
    SendScintilla(SCI_MARKERSETBACK, kFaultMarker, long(0x2020E0));
    for (int n = 0; n < BookmarkCount; ++n)
        markerDefine(BookmarkPicture(n), kFirstBookmarkMarker + n);
    setAutoIndent(true);
    setIndentationsUseTabs(false);
    setTabIndents(true);
    setBackspaceUnindents(true);
    setCaretLineVisible(true);
    // Brackets are matched by our own rules (MatchBracketAtCaret).
    setBraceMatching(NoBraceMatch);

    SendScintilla(SCI_INDICSETSTYLE, kLineForeIndicator, INDIC_TEXTFORE);
    // With this flag the colour comes from the value stored with the text, so a single indicator
    // can show a different colour on each line.
    SendScintilla(SCI_INDICSETFLAGS, kLineForeIndicator, SC_INDICFLAG_VALUEBEFORE);
    SendScintilla(SCI_INDICSETSTYLE, kLineBackIndicator, INDIC_STRAIGHTBOX);
    SendScintilla(SCI_INDICSETFLAGS, kLineBackIndicator, SC_INDICFLAG_VALUEBEFORE);
    // The box is opaque, so it has to be drawn under the text, or it would cover the characters.
    SendScintilla(SCI_INDICSETALPHA, kLineBackIndicator, 255);
    SendScintilla(SCI_INDICSETOUTLINEALPHA, kLineBackIndicator, 255);
    SendScintilla(SCI_INDICSETUNDER, kLineBackIndicator, 1);
    SendScintilla(SCI_INDICSETSTYLE, kAutoCloserIndicator, INDIC_HIDDEN);

    // Style, indicator and marker changes are ours alone: nobody listens to
    // them, and a notice for each would cost more than the colouring.
    SendScintilla(SCI_SETMODEVENTMASK,
                  SC_MODEVENTMASKALL & ~(SC_MOD_CHANGESTYLE | SC_MOD_CHANGEINDICATOR | SC_MOD_CHANGEMARKER));
    // Redo also on Shift+Ctrl+Z, the key the editor's menus show: the
    // control's own Ctrl+Y is the window's "Delete line/block".
    if (QsciCommand* redo = standardCommands()->find(QsciCommand::Redo))
        redo->setAlternateKey(int(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z).toCombined()));
    // The defaults can be applied only now: ApplyColours writes to m_lexer, and its colouring pass
    // needs the indicators and markers defined above.
    ApplyWindowSettings(TMainWindowSettings());
    // The control sends this after the caret, the selection or the text has changed, so the
    // brackets and the caret band follow without each edit asking for it.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        MatchBracketAtCaret();
        ShowCaretLineBand();
    });
}

TScriptEditor::~TScriptEditor() = default;

// ---- Settings ----

QString TScriptEditor::EditorFontFamily()
{
    // The search runs once and its result is kept for the whole process, so a font installed later
    // isn't noticed.
    static const QString family = [] {
        for (const QString& name : {QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")}) {
            const FontResolver::TResolution found = FontResolver::Instance().Resolve(name);
            if (found.Known)
                return found.Family;
        }
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

// Reads entries 0 to 13 of colors. A font size or tab width of 0 or less falls back to 10 points
// or 4 columns.
void TScriptEditor::ApplyColours(const int colors[16], int fontSize, int tabWidth, bool wantTabs)
{
    QFont font(EditorFontFamily());
    font.setPointSize(fontSize > 0 ? fontSize : 10);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    m_lexer->SetEditorFont(font);
    m_lexer->SetColours(EditorColour(colors[0]), EditorColour(colors[1]), EditorColour(colors[6]),
                        EditorColour(colors[7]), EditorColour(colors[8]), EditorColour(colors[9]));
    setCaretForegroundColor(EditorColour(colors[0]));
    setCaretLineBackgroundColor(EditorColour(colors[2]));
    m_rules.StructureColor = TColor(colors[3]);
    m_rules.ErrorFore = TColor(colors[4]);
    m_rules.ErrorBack = TColor(colors[5]);
    setMatchedBraceForegroundColor(EditorColour(colors[10]));
    setMatchedBraceBackgroundColor(EditorColour(colors[11]));
    setMarginsForegroundColor(EditorColour(colors[12]));
    // The gutter's gradient is drawn in its start colour.
    setMarginsBackgroundColor(EditorColour(colors[13]));
    setMarginsFont(font);
    setTabWidth(tabWidth > 0 ? tabWidth : 4);
    m_wantTabs = wantTabs;
    // The structure and error colours in m_rules have changed, and lines already painted keep
    // their old ones until they are coloured again.
    RefreshLineColors();
}

void TScriptEditor::ApplyWindowSettings(const TMainWindowSettings& settings)
{
    m_autoComplete = settings.AutoComplete;
    m_autoClosing = settings.AutoClosing;
    m_rightClickAlt = settings.RightClickAlt;
    ApplyColours(settings.Colors, settings.FontSize, settings.SpacesTab, settings.EditorTab);
}

void TScriptEditor::SetCommentPrefix(const QString& prefix)
{
    m_lexer->SetCommentPrefix(prefix);
    recolor();
}

QString TScriptEditor::CommentPrefix() const
{
    return m_lexer->CommentPrefix();
}

// Takes the given keys away from the control's built-in commands, which would otherwise act on
// them in the editor. Only the first combination of a sequence counts.
void TScriptEditor::ReleaseKeys(const QList<QKeySequence>& keys)
{
    QsciCommandSet* commands = standardCommands();
    for (const QKeySequence& sequence : keys) {
        if (sequence.isEmpty())
            continue;
        const int key = sequence[0].toCombined();
        // A command can hold the key as its main or its alternate one, and several commands can
        // share it. Each pass clears one binding, so the loop ends when boundTo finds no more.
        while (QsciCommand* command = commands->boundTo(key)) {
            if (command->key() == key)
                command->setKey(0);
            else
                command->setAlternateKey(0);
        }
    }
}

// ---- Highlighter words and line colours ----

void TScriptEditor::AddHighlighterWord(const QString& word)
{
    m_lexer->Keywords().Add(word);
    recolor();
}

void TScriptEditor::RemoveHighlighterWord(const QString& word)
{
    m_lexer->Keywords().Remove(word);
    recolor();
}

void TScriptEditor::AddMacroWords(const QStringList& names)
{
    if (names.isEmpty())
        return;
    // Repeated names are kept: a word added twice is in both lists twice, and RemoveMacroWords
    // takes out one copy per call and name.
    m_macroWords += names;
    for (const QString& word : names)
        m_lexer->Keywords().Add(word);
    recolor();
}

void TScriptEditor::RemoveMacroWords(const QStringList& names)
{
    // The keyword list counts each word's copies: only a word this editor
    // added leaves it, so a macro named like a directive leaves the
    // directive coloured.
    bool removed = false;
    for (const QString& word : names) {
        if (m_macroWords.removeOne(word)) {
            m_lexer->Keywords().Remove(word);
            removed = true;
        }
    }
    if (removed)
        recolor();
}

// ---- Bookmarks ----

bool TScriptEditor::HasBookmark(int n) const
{
    return BookmarkLine(n) >= 0;
}

// The line isn't stored anywhere but asked from the control, whose markers move with the text. The
// result is -1 for a bookmark that isn't set as well as for a number out of range. Bookmark 3 is
// marker 14, so the mask is 1 << 14.
int TScriptEditor::BookmarkLine(int n) const
{
    if (n < 0 || n >= BookmarkCount)
        return -1;
    return int(SendScintilla(SCI_MARKERNEXT, 0, long(1u << (kFirstBookmarkMarker + n))));
}

void TScriptEditor::SetBookmark(int n, int line, int index)
{
    if (n < 0 || n >= BookmarkCount || line < 0 || line >= lines())
        return;
    // Adding a marker doesn't remove it elsewhere. Without this the number would stand on two
    // lines, and BookmarkLine would report the upper one.
    SendScintilla(SCI_MARKERDELETEALL, kFirstBookmarkMarker + n);
    SendScintilla(SCI_MARKERADD, line, kFirstBookmarkMarker + n);
    m_bookmarkIndex[size_t(n)] = qMax(0, index);
}

void TScriptEditor::ClearBookmarks()
{
    for (int n = 0; n < BookmarkCount; ++n)
        SendScintilla(SCI_MARKERDELETEALL, kFirstBookmarkMarker + n);
}

void TScriptEditor::ToggleBookmark(int n)
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    // A bookmark set on another line moves to the caret's line; only one on this very line is
    // removed. A number out of range compares as -1 and is then refused by SetBookmark.
    if (BookmarkLine(n) == line)
        SendScintilla(SCI_MARKERDELETEALL, kFirstBookmarkMarker + n);
    else
        SetBookmark(n, line, index);
}

bool TScriptEditor::GoToBookmark(int n)
{
    const int line = BookmarkLine(n);
    if (line < 0)
        return false;
    // The column where it was set, or the line's end when the line is shorter now.
    const int index = qMin(m_bookmarkIndex[size_t(n)], int(LineText(line).size()));
    ensureLineVisible(line);
    SetCaretAt(line, index);
    setFocus();
    return true;
}

void TScriptEditor::SetHighlights(const QList<THighlight>& records)
{
    m_rules.SetHighlights(records);
    RefreshLineColors();
}

// The rules see a line's text and not its number, so lines with the same text are judged alike.
void TScriptEditor::SetFaultyLines(const QStringList& lines)
{
    m_rules.SetFaultyLines(lines);
    RefreshLineColors();
}

void TScriptEditor::SetCurrentHighlight(const THighlight& current)
{
    m_rules.SetCurrentHighlight(current);
    RefreshLineColors();
}

// A change of rules can affect lines whose text hasn't changed, so every line is gone through
// here. The caret band comes last because it depends on the backgrounds just set.
void TScriptEditor::RefreshLineColors()
{
    if (!m_lexer)
        return;
    const int count = lines();
    for (int line = 0; line < count; ++line)
        ColourLine(line, int(SendScintilla(SCI_POSITIONFROMLINE, line)), LineText(line));
    ShowCaretLineBand();
}

// Gives each background colour a marker number the first time it is seen: the first colour gets 1,
// the tenth 10. Numbers aren't given back, so an eleventh colour gets -1, and ColourLine then uses
// the background indicator.
int TScriptEditor::BackgroundMarker(TColor colour)
{
    if (const auto found = m_backgroundMarkers.constFind(colour); found != m_backgroundMarkers.constEnd())
        return found.value();
    if (m_backgroundMarkers.size() >= kBackMarkerCount)
        return -1;
    const int marker = kFirstBackMarker + int(m_backgroundMarkers.size());
    SendScintilla(SCI_MARKERDEFINE, marker, SC_MARK_BACKGROUND);
    SendScintilla(SCI_MARKERSETBACK, marker, long(colour));
    m_backgroundMarkers.insert(colour, marker);
    return marker;
}

void TScriptEditor::ShowCaretLineBand()
{
    // The caret's band would cover a coloured line's own background (white
    // error text on the light band): on such a line it steps aside.
    int line = 0;
    int index = 0;
    CaretAt(line, index);
    bool coloured = (unsigned(SendScintilla(SCI_MARKERGET, line)) & kBackMarkersMask) != 0;
    if (!coloured) {
        // An indicator needs at least one character to sit on, so the first position is asked only
        // when the line isn't empty.
        const long position = long(SendScintilla(SCI_POSITIONFROMLINE, line));
        coloured = long(SendScintilla(SCI_GETLINEENDPOSITION, line)) > position
            && (int(SendScintilla(SCI_INDICATORALLONFOR, position)) & (1 << kLineBackIndicator));
    }
    // This runs at every update of the control, so the setting is touched only when the answer
    // changes.
    if (coloured == m_caretBandHidden)
        return;
    m_caretBandHidden = coloured;
    setCaretLineVisible(!coloured);
}

bool TScriptEditor::CaretLineBandShown() const
{
    return SendScintilla(SCI_GETCARETLINEVISIBLE) != 0;
}

// position must be the byte position of the line's start and text the line without its line end.
// Markers are compared with what the line already has and sent only on a difference, since this
// runs for many lines in a row.
void TScriptEditor::ColourLine(int line, int position, const QString& text)
{
    const bool faulty = m_rules.IsFaulty(text);
    const bool marked = unsigned(SendScintilla(SCI_MARKERGET, line)) & (1u << kFaultMarker);
    if (faulty && !marked)
        SendScintilla(SCI_MARKERADD, line, kFaultMarker);
    else if (!faulty && marked)
        SendScintilla(SCI_MARKERDELETE, line, kFaultMarker);
    const TLineColor colour = m_rules.ColorOf(text);
    // Until a line got a colour there is nothing to clear.
    if (!colour.HasFore && !colour.HasBack && !m_lineColoursUsed)
        return;
    m_lineColoursUsed = true;
    const int marker = colour.HasBack ? BackgroundMarker(colour.Back) : -1;
    const unsigned present = unsigned(SendScintilla(SCI_MARKERGET, line));
    // Markers add up on a line. When its colour changes, say from marker 1 to marker 2, marker 1
    // has to go, or the line would carry both.
    for (auto it = m_backgroundMarkers.constBegin(); it != m_backgroundMarkers.constEnd(); ++it) {
        if ((present & (1u << it.value())) && it.value() != marker)
            SendScintilla(SCI_MARKERDELETE, line, it.value());
    }
    if (marker >= 0 && !(present & (1u << marker)))
        SendScintilla(SCI_MARKERADD, line, marker);

    // The line end isn't counted. An empty line stops here: a marker can colour it, but an
    // indicator has no text to cover.
    const int length = int(SendScintilla(SCI_GETLINEENDPOSITION, line)) - position;
    if (length <= 0)
        return;
    const int indicators = int(SendScintilla(SCI_INDICATORALLONFOR, position));
    // Clearing and filling act on the current indicator, so it is chosen before either. The old
    // range is cleared first because a line that lost its colour gets no new fill.
    SendScintilla(SCI_SETINDICATORCURRENT, kLineForeIndicator);
    if (indicators & (1 << kLineForeIndicator))
        SendScintilla(SCI_INDICATORCLEARRANGE, position, length);
    if (colour.HasFore) {
        // The value bit tells the control that the rest is a colour, and the mask keeps that to
        // its 24 bits.
        SendScintilla(SCI_SETINDICATORVALUE, SC_INDICVALUEBIT | int(colour.Fore & SC_INDICVALUEMASK));
        SendScintilla(SCI_INDICATORFILLRANGE, position, length);
    }
    // Past the markers' colours the background is painted under the text.
    SendScintilla(SCI_SETINDICATORCURRENT, kLineBackIndicator);
    if (indicators & (1 << kLineBackIndicator))
        SendScintilla(SCI_INDICATORCLEARRANGE, position, length);
    if (colour.HasBack && marker < 0) {
        SendScintilla(SCI_SETINDICATORVALUE, SC_INDICVALUEBIT | int(colour.Back & SC_INDICVALUEMASK));
        SendScintilla(SCI_INDICATORFILLRANGE, position, length);
    }
}

// Reads back what is painted, not what the rules say. The first character stands for the whole
// line, as ColourLine fills a line from end to end.
TLineColor TScriptEditor::LineColorAt(int line) const
{
    TLineColor colour;
    const unsigned present = unsigned(SendScintilla(SCI_MARKERGET, line));
    for (auto it = m_backgroundMarkers.constBegin(); it != m_backgroundMarkers.constEnd(); ++it) {
        if (present & (1u << it.value())) {
            colour.HasBack = true;
            colour.Back = it.key();
        }
    }
    const int position = int(SendScintilla(SCI_POSITIONFROMLINE, line));
    if (int(SendScintilla(SCI_GETLINEENDPOSITION, line)) == position)
        return colour;
    const int indicators = int(SendScintilla(SCI_INDICATORALLONFOR, position));
    if (indicators & (1 << kLineForeIndicator)) {
        colour.HasFore = true;
        colour.Fore = TColor(SendScintilla(SCI_INDICATORVALUEAT, kLineForeIndicator, position)) & SC_INDICVALUEMASK;
    }
    if (indicators & (1 << kLineBackIndicator)) {
        colour.HasBack = true;
        colour.Back = TColor(SendScintilla(SCI_INDICATORVALUEAT, kLineBackIndicator, position)) & SC_INDICVALUEMASK;
    }
    return colour;
}

void TScriptEditor::EnsureStyledTo(int position)
{
    // Only what is not styled yet: asking from 0 would colour the script
    // again from its start at every caret move.
    const long styled = long(SendScintilla(SCI_GETENDSTYLED));
    // The end of styling is the first position without a style: if it is 5, positions 0 to 4 are
    // done and asking for 5 still needs work. The range's end isn't included, hence position + 1.
    if (styled <= position)
        SendScintilla(SCI_COLOURISE, (unsigned long)styled, long(position + 1));
}

TEditorToken TScriptEditor::TokenAt(int line, int index)
{
    const int position = PositionOf(line, index);
    EnsureStyledTo(position);
    // The lexer's style numbers are read directly as TEditorToken values, so the two have to keep
    // the same numbering.
    return TEditorToken(SendScintilla(SCI_GETSTYLEAT, position));
}

// ---- Positions ----

QString TScriptEditor::LineText(int line) const
{
    QString text = QsciScintilla::text(line);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// Adds the UTF-8 length of the text before index to the line's start. In the line "é(", index 1 is
// two bytes in, because é takes two bytes.
int TScriptEditor::PositionOf(int line, int index) const
{
    return int(SendScintilla(SCI_POSITIONFROMLINE, line)) + Utf8OffsetOfIndex(LineText(line), index);
}

void TScriptEditor::CaretAt(int& line, int& index) const
{
    PositionToLineIndex(long(SendScintilla(SCI_GETCURRENTPOS)), line, index);
}

void TScriptEditor::SetCaretAt(int line, int index)
{
    SendScintilla(SCI_GOTOPOS, PositionOf(line, index));
}

void TScriptEditor::SelectInLine(int line, int start, int end)
{
    SendScintilla(SCI_SETSEL, PositionOf(line, start), PositionOf(line, end));
}

QString TScriptEditor::EolText() const
{
    switch (eolMode()) {
    case EolWindows: return QStringLiteral("\r\n");
    case EolMac: return QStringLiteral("\r");
    default: return QStringLiteral("\n");
    }
}

// ---- Operations ----

void TScriptEditor::InsertText(const QString& text)
{
    beginUndoAction();
    replaceSelectedText(text);
    endUndoAction();
}

// The first piece replaces the selection and leaves the caret behind it, so the second follows
// directly. The undo group takes both back in one step.
void TScriptEditor::InsertText(const QString& first, const QString& second)
{
    beginUndoAction();
    replaceSelectedText(first);
    replaceSelectedText(second);
    endUndoAction();
}

void TScriptEditor::InsertText(const QString& first, const QString& second, const QString& third)
{
    beginUndoAction();
    replaceSelectedText(first);
    replaceSelectedText(second);
    replaceSelectedText(third);
    endUndoAction();
}

int TScriptEditor::CommandIdOfLine(const QString& line) const
{
    return ::CommandIdOfLine(line, StartsWithCommentChar(line, CommentPrefix()));
}

int TScriptEditor::FunctionIdOfLine(const QString& line) const
{
    return ::FunctionIdOfLine(line, StartsWithCommentChar(line, CommentPrefix()));
}

// Asks for lines through a callback, so the search can leave the caret's line. A negative line in
// the result means that there is no parameter to go to, and the selection stays as it is.
bool TScriptEditor::SelectNextParameter(bool forward)
{
    int line = 0;
    int index = 0;
    CaretAt(line, index);
    const TParamSelection next =
        NextParameter([this](int n) { return LineText(n); }, lines(), line, index, forward);
    if (next.Line < 0)
        return false;
    SelectInLine(next.Line, next.Start, next.End);
    return true;
}

void TScriptEditor::MoveLines(bool down)
{
    const QString eol = EolText();
    beginUndoAction();
    int line = 0;
    int index = 0;
    if (hasSelectedText()) {
        const QString moved = selectedText();
        removeSelectedText();
        CaretAt(line, index);
        // The last line has no line below it, so a line end is appended first to make the target
        // exist.
        if (down && line == lines() - 1)
            SendScintilla(SCI_APPENDTEXT, eol.toUtf8().size(), eol.toUtf8().constData());
        const int target = down ? line + 1 : qMax(line - 1, 0);
        const int position = PositionOf(target, qMin(index, int(LineText(target).size())));
        const QByteArray bytes = moved.toUtf8();
        SendScintilla(SCI_INSERTTEXT, position, bytes.constData());
        const int endLine = int(SendScintilla(SCI_LINEFROMPOSITION, long(position + bytes.size())));
        // The moved lines are selected again from the start of the first to the start of the line
        // after them, so the key can be pressed repeatedly.
        SendScintilla(SCI_SETSEL, SendScintilla(SCI_POSITIONFROMLINE, target),
                      SendScintilla(SCI_POSITIONFROMLINE, endLine));
    } else {
        CaretAt(line, index);
        if (!down && line == 0) {
            // The undo group is already open, so this early return has to close it.
            endUndoAction();
            return;
        }
        if (down && line == lines() - 1)
            SendScintilla(SCI_APPENDTEXT, eol.toUtf8().size(), eol.toUtf8().constData());
        const int other = down ? line + 1 : line - 1;
        // Without a selection the caret's line changes places with its neighbour. Both are
        // replaced as one range that leaves out the lower line's end, so "A\nB" becomes "B\nA" and
        // the line end after them stays.
        const int upper = qMin(line, other);
        const QString upperText = LineText(upper);
        const QString lowerText = LineText(upper + 1);
        const QByteArray swapped = (lowerText + eol + upperText).toUtf8();
        SendScintilla(SCI_SETTARGETRANGE, SendScintilla(SCI_POSITIONFROMLINE, upper),
                      SendScintilla(SCI_GETLINEENDPOSITION, upper + 1));
        SendScintilla(SCI_REPLACETARGET, swapped.size(), swapped.constData());
        // The caret goes with the moved line and keeps its column.
        SetCaretAt(other, index);
    }
    endUndoAction();
}

void TScriptEditor::InsertBracketPair(QChar open, bool aroundSelection)
{
    const QChar close = open == QLatin1Char('(') ? QLatin1Char(')')
        : open == QLatin1Char('[')               ? QLatin1Char(']')
                                                 : QLatin1Char('}');
    beginUndoAction();
    // With aroundSelection, "(" typed over "ab" gives "(ab)"; without it the selection is replaced
    // by the bare pair. If the text starts at byte 10, the caret ends at 14 and the closer is at
    // 13.
    replaceSelectedText(open + (aroundSelection ? selectedText() : QString()) + close);
    // The closing bracket is one byte: the caret goes before it.
    const long closer = long(SendScintilla(SCI_GETCURRENTPOS)) - 1;
    SendScintilla(SCI_GOTOPOS, closer);
    endUndoAction();
    SendScintilla(SCI_SETINDICATORCURRENT, kAutoCloserIndicator);
    SendScintilla(SCI_INDICATORFILLRANGE, closer, 1L);
}

// Succeeds only when the next character is this closer and carries the hidden mark, so a bracket
// the user typed is not skipped. On false the caller lets the control insert the character.
bool TScriptEditor::StepOverInsertedCloser(QChar close)
{
    if (hasSelectedText())
        return false;
    const long caret = long(SendScintilla(SCI_GETCURRENTPOS));
    if (caret >= long(SendScintilla(SCI_GETLENGTH)) || QChar(char(SendScintilla(SCI_GETCHARAT, caret))) != close
        || SendScintilla(SCI_INDICATORVALUEAT, kAutoCloserIndicator, caret) == 0)
        return false;
    SendScintilla(SCI_SETINDICATORCURRENT, kAutoCloserIndicator);
    // The mark is used up: with the caret brought back before the same bracket, typing a closer
    // inserts a new one.
    SendScintilla(SCI_INDICATORCLEARRANGE, caret, 1L);
    SendScintilla(SCI_GOTOPOS, caret + 1);
    return true;
}

// The offer counts only while exactly its range is selected; a moved caret or a changed selection
// ends it. A start of -1 means that none was made.
bool TScriptEditor::SelectionIsLineOffer() const
{
    return m_offer[0] >= 0 && long(SendScintilla(SCI_GETSELECTIONSTART)) == m_offer[0]
        && long(SendScintilla(SCI_GETSELECTIONEND)) == m_offer[1];
}

bool TScriptEditor::CompleteLine()
{
    int line = 0;
    int index = 0;
    CaretAt(line, index);
    // Only at the line's end: the rest of the line above put before text
    // that follows the caret (a closing bracket typed for its opener) would
    // stand twice in the line.
    if (index < LineText(line).size())
        return false;
    const std::optional<QString> rest =
        LineCompletion([this](int n) { return LineText(n); }, line, LineText(line), index);
    if (!rest || rest->isEmpty())
        return false;
    const int position = PositionOf(line, index);
    const QByteArray bytes = rest->toUtf8();
    SendScintilla(SCI_INSERTTEXT, position, bytes.constData());
    // The offered rest is left selected, so the next character typed replaces it. For an offer of
    // two bytes at position 2, the selection and m_offer are both 2 to 4.
    SendScintilla(SCI_SETSEL, (unsigned long)position, long(position + bytes.size()));
    m_offer[0] = position;
    m_offer[1] = long(position + bytes.size());
    return true;
}

QStringList TScriptEditor::CompletionItemsAtCaret() const
{
    int line = 0;
    int index = 0;
    CaretAt(line, index);
    return CompletionItems(CompletionWordAt(LineText(line), index), m_sources);
}

void TScriptEditor::ApplyCompletionItem(const QString& item)
{
    int line = 0;
    int index = 0;
    CaretAt(line, index);
    const TCompletionWord word = CompletionWordAt(LineText(line), index);
    // The typed word is replaced; so is a lone "[" before the caret, which
    // the label's own bracket would otherwise double, and the "]" (or ">")
    // right after the caret, typed with the "[": the item brings its own.
    const QString text = CompletionItemText(item);
    const QString lineText = LineText(line);
    // For "[]" with the caret at index 1 and an item text ending in "]", end becomes 2. If the
    // word is a label starting at 0, the selection is 0 to 2 and the item replaces both brackets.
    const int end = !text.isEmpty() && index < lineText.size() && lineText.at(index) == text.back()
            && (text.back() == QLatin1Char(']') || text.back() == QLatin1Char('>'))
        ? index + 1
        : index;
    if (!word.Word.isEmpty() || (word.Kind == TCompletionKind::Label && word.Start == index - 1))
        SelectInLine(line, word.Start, end);
    InsertText(text);
}

void TScriptEditor::ShowLabelCompletion()
{
    const QStringList items = CompletionItemsAtCaret();
    if (items.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("popAuto"));
    // A new menu is made at each call, and the editor is its parent, so without this they would
    // pile up until the editor is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString& item : items) {
        QAction* action = menu->addAction(item);
        connect(action, &QAction::triggered, this, [this, item] { ApplyCompletionItem(item); });
    }
    PopupAtCaret(menu);
}

void TScriptEditor::PopupAtCaret(QMenu* menu)
{
    const long position = long(SendScintilla(SCI_GETCURRENTPOS));
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0, position));
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0, position))
        + int(SendScintilla(SCI_TEXTHEIGHT, SendScintilla(SCI_LINEFROMPOSITION, position)));
    menu->popup(viewport()->mapToGlobal(QPoint(x, y)));
}

// Position -1 stands for no bracket, so -1 twice clears the highlight. The pair is stored for
// HighlightedBrackets.
void TScriptEditor::HighlightBrackets(long first, long second)
{
    m_brackets[0] = first;
    m_brackets[1] = second;
    SendScintilla(SCI_BRACEHIGHLIGHT, first, second);
}

void TScriptEditor::MatchBracketAtCaret()
{
    if (hasSelectedText()) {
        HighlightBrackets(-1, -1);
        return;
    }
    int line = 0;
    int index = 0;
    CaretAt(line, index);
    const int bracket = BracketAtCaret(LineText(line), index);
    if (bracket < 0) {
        HighlightBrackets(-1, -1);
        return;
    }
    // Only a bracket the highlighter calls a symbol (not one in a string
    // or a comment); the control's search matches within that style.
    const int position = PositionOf(line, bracket);
    // The style can be read only once the text there is styled, which may not yet be so right
    // after an edit.
    EnsureStyledTo(position);
    if (TEditorToken(SendScintilla(SCI_GETSTYLEAT, position)) != TEditorToken::Symbol) {
        HighlightBrackets(-1, -1);
        return;
    }
    // SCI_BRACEMATCH gives -1 when there is no partner. The bracket at the caret is then
    // highlighted alone, and HighlightedBrackets returns one point.
    HighlightBrackets(position, long(SendScintilla(SCI_BRACEMATCH, (unsigned long)position, 0L)));
}

// The reverse of PositionOf: in the line "é(", the byte two past the line's start gives index 1.
void TScriptEditor::PositionToLineIndex(long position, int& line, int& index) const
{
    line = int(SendScintilla(SCI_LINEFROMPOSITION, position));
    index = IndexOfUtf8Offset(LineText(line), int(position - long(SendScintilla(SCI_POSITIONFROMLINE, line))));
}

QList<QPoint> TScriptEditor::HighlightedBrackets() const
{
    QList<QPoint> points;
    for (long position : m_brackets) {
        if (position < 0)
            continue;
        int line = 0;
        int index = 0;
        PositionToLineIndex(position, line, index);
        // x is the index in the line and y the line number, both from 0.
        points.append(QPoint(index, line));
    }
    return points;
}

// ---- Keys and mouse ----

bool TScriptEditor::event(QEvent* event)
{
    // The editor's own keys come before the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool hop = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (mods & Qt::ControlModifier);
        const bool move = (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            && mods == (Qt::ShiftModifier | Qt::AltModifier);
        const bool complete = key->key() == Qt::Key_Space && mods == Qt::ControlModifier;
        // Accepting this event makes Qt send the key on as an ordinary key press instead of
        // running a shortcut. The combinations here must match those keyPressEvent handles, or a
        // window shortcut could take them first.
        if (hop || move || complete) {
            event->accept();
            return true;
        }
    }
    return QsciScintilla::event(event);
}

void TScriptEditor::keyPressEvent(QKeyEvent* event)
{
    // Shift, Ctrl and the like alone change nothing yet: the offer of the
    // line above stays for the key they go with.
    switch (event->key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
        // Cleared so that the release of a modifier isn't taken for that of a typed character.
        m_plainKey = false;
        QsciScintilla::keyPressEvent(event);
        return;
    default: break;
    }
    // The line above offered by the last key, if it is still what is selected.
    const bool offered = SelectionIsLineOffer();
    // The offer lasts for one key. It is tested before this line because SelectionIsLineOffer
    // needs the stored range.
    m_offer[0] = m_offer[1] = -1;
    m_plainKey = true;
    m_pressedText = event->text();
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        m_plainKey = false;
        if (mods & Qt::ControlModifier) {
            // Ctrl+Tab goes forward. Shift with Tab can arrive as Backtab or as Tab with the
            // modifier, so both are read as backward.
            SelectNextParameter(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
            event->accept();
            return;
        }
        // Without editor_tab the Tab key moves the focus on.
        if (!m_wantTabs && QWidget::focusNextPrevChild(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier))) {
            event->accept();
            return;
        }
        // Reached when tabs are wanted in the text, and also when no other widget could take the
        // focus.
        QsciScintilla::keyPressEvent(event);
        return;
    }
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && mods == (Qt::ShiftModifier | Qt::AltModifier)) {
        m_plainKey = false;
        MoveLines(key == Qt::Key_Down);
        event->accept();
        return;
    }
    // A modifier rules completion out, Shift included, so a capital typed with Shift brings no
    // offer.
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace || mods != Qt::NoModifier)
        m_plainKey = false;
    if ((mods & (Qt::ControlModifier | Qt::AltModifier)) == (Qt::ControlModifier | Qt::AltModifier)
        && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // The letter comes from the key's distance to A, so Ctrl+Alt+C sends 'c'; Shift goes along
        // as the second argument and doesn't change the letter.
        emit snippetRequested(QChar(u'a' + (key - Qt::Key_A)), mods & Qt::ShiftModifier);
        setFocus();
        event->accept();
        return;
    }
    if (key == Qt::Key_Space && mods == Qt::ControlModifier) {
        ShowLabelCompletion();
        event->accept();
        return;
    }
    const QString text = event->text();
    if (m_autoClosing && !(mods & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1) {
        // An opener typed over the offered line replaces the offer, as any
        // typed key does, instead of closing around it.
        if (QStringLiteral("([{").contains(text)) {
            m_plainKey = false;
            InsertBracketPair(text.at(0), !offered);
            event->accept();
            return;
        }
        // A closer that can't be stepped over falls through to the control, which inserts it.
        if (QStringLiteral(")]}").contains(text) && StepOverInsertedCloser(text.at(0))) {
            event->accept();
            return;
        }
    }
    QsciScintilla::keyPressEvent(event);
}

void TScriptEditor::keyReleaseEvent(QKeyEvent* event)
{
    QsciScintilla::keyReleaseEvent(event);
    // A held key sends releases as it repeats; waiting for the real one keeps the hint, the card
    // and the completion from running at each repeat.
    if (event->isAutoRepeat())
        return;
    emit hintRefreshNeeded();
    if (IsCaretMoveKey(event->key())) {
        emit caretKeyReleased();
    } else if (m_autoComplete && m_plainKey && m_pressedText.size() == 1 && m_pressedText.at(0).isPrint()) {
        // Only a plain character key completes the line.
        CompleteLine();
    }
    // One press allows one completion. If a and b overlap, the release of a may complete the line
    // and the release of b then finds the flag cleared.
    m_plainKey = false;
}

// The choice depends on the caret's line, so the caller has to place the caret first, as
// mouseReleaseEvent does.
void TScriptEditor::RightClickAt(bool ctrlHeld)
{
    int line = 0;
    int index = 0;
    CaretAt(line, index);
    switch (RightClickActionOf(LineText(line), ctrlHeld, m_rightClickAlt)) {
    case TEditorRightClick::FunctionMenu: emit functionMenuRequested(); break;
    case TEditorRightClick::DirectiveMenu: emit directiveMenuRequested(); break;
    case TEditorRightClick::Wizard: emit wizardRequested(); break;
    }
}

void TScriptEditor::mousePressEvent(QMouseEvent* event)
{
    // The middle button opens the visual editor when it is released; the
    // control never sees it, or it would paste the primary selection.
    if (event->button() == Qt::MiddleButton) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QsciScintilla::mousePressEvent(event);
}

void TScriptEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of two quick middle clicks arrives here and not in mousePressEvent, so it
    // is kept from the control as well.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QsciScintilla::mouseDoubleClickEvent(event);
}

void TScriptEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton)
        QsciScintilla::mouseReleaseEvent(event);
    // With a selection the caret stays, so a right click leaves the text selected for Cut and
    // Copy. Without one the caret moves to the click before the signals go out, because their
    // receivers work on the caret's line. For the left button the control has already placed it.
    if (!hasSelectedText()) {
        const QPoint point = event->position().toPoint();
        const long position = long(SendScintilla(SCI_POSITIONFROMPOINT, point.x(), point.y()));
        if (event->button() != Qt::LeftButton)
            SendScintilla(SCI_GOTOPOS, position);
    }
    switch (event->button()) {
    case Qt::LeftButton: emit hintRefreshNeeded(); break;
    case Qt::MiddleButton: emit visualEditorRequested(); break;
    case Qt::RightButton: RightClickAt(event->modifiers() & Qt::ControlModifier); break;
    default: break;
    }
}

void TScriptEditor::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button is handled when it is released; the menu key asks as
    // a right click without Ctrl would.
    if (event->reason() == QContextMenuEvent::Keyboard)
        RightClickAt(false);
    // Accepted for the mouse too, so the event goes no further and no second menu opens beside the
    // one from the button's release.
    event->accept();
}

void TScriptEditor::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        QsciScintilla::wheelEvent(event);
        return;
    }
    // Shift turns the wheel into a horizontal scroll: the first visible
    // column moves by the delta divided by 4, the other way round.
    const QPoint delta = event->angleDelta();
    // A wheel may report its turn on the x axis, for instance when Shift is held on some
    // platforms, so x is used when y is 0.
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    // The offset is in pixels, so it is turned into columns by the width of "0"; the lower bound
    // of 1 keeps the division from failing.
    const int column = qMax(1, int(SendScintilla(SCI_TEXTWIDTH, STYLE_DEFAULT, "0")));
    const int first = int(SendScintilla(SCI_GETXOFFSET)) / column;
    // One usual wheel notch is 120, which moves 30 columns: from column 40 it goes to 10, and from
    // 20 it stops at 0.
    SendScintilla(SCI_SETXOFFSET, qMax(0, first - steps / 4) * column);
    event->accept();
}

// Works for a plain QScintilla control as well. Either way the text replaces the selection as one
// undo step, and the focus returns to the editor, which a menu or dialog may have taken.
void InsertAtCaret(QsciScintilla& editor, const QString& text)
{
    if (auto* script = qobject_cast<TScriptEditor*>(&editor)) {
        script->InsertText(text);
    } else {
        editor.beginUndoAction();
        editor.replaceSelectedText(text);
        editor.endUndoAction();
    }
    editor.setFocus();
}

// Reads the marker ColourLine set, so the answer is as fresh as the line's last colouring.
bool TScriptEditor::FaultMarked(int line) const
{
    return unsigned(SendScintilla(SCI_MARKERGET, line)) & (1u << kFaultMarker);
}
