/*
 * Resets the deck-level settings to their defaults, derives sizes from them, and passes changes of
 * the deck's state on to its window. Most TDeck setters store the value first, in the script
 * through EditScript, in Run or in Window; those with something to show then ask View() for the
 * view and skip that step when it is null, so they also work for a deck without an editor tab.
 * Pixel sizes are stored results and go stale when a size or the resolution changes. The RENDER
 * functions pack each named entry into one text parted by bars and read it back by position.
 */
#include "deck/DeckSettings.h"

#include "deck/TDeck.h"
#include "deck/TDeckView.h"
#include "shell/TDMBase.h"
#include "toolkit/CardRange.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"

#include <QFileInfo>

#include <limits>

THtmlTags DefaultHtmlTags()
{
    return {QStringLiteral("<b>"), QStringLiteral("</b>"), QStringLiteral("<i>"), QStringLiteral("</i>"),
            QStringLiteral("<u>"), QStringLiteral("</u>"), QStringLiteral("<s>"), QStringLiteral("</s>"),
            QStringLiteral("<sup>"), QStringLiteral("</sup>"), QStringLiteral("<sub>"), QStringLiteral("</sub>")};
}

// Must run before the script's lines are applied, since it overwrites whatever they put in force.
void TDeck::ResetDeckSettings()
{
    // The cast limits the assignment to the base part: CardCount, the page shapes, the RENDER
    // entries and the other fields of TDeckSettings itself keep their values.
    static_cast<TDeckLevelSettings&>(EditScript({})) = TDeckLevelSettings();
    // DEPTH and ORIGIN's reference size start each validation from their
    // defaults too, though every card may change them.
    const TDeckCardSettings defaults;
    Run.Depth = defaults.Depth;
    Run.OriginWidth = defaults.OriginWidth;
    Run.OriginHeight = defaults.OriginHeight;
    // Has to follow the assignment above, which puts single braces back as the HTML pair.
    if (!Settings().Main.HtmlExpSingle) {
        EditScript({}).HtmlExprOpen = QStringLiteral("{{");
        EditScript({}).HtmlExprClose = QStringLiteral("}}");
    }
}

// Takes centimetres whatever Unit says: 6 cm at 300 dpi is 708.66, so 709 pixels. Call it again
// after a change of a size, the zoom or Dpi.
void TDeckScript::ComputePixelSizes()
{
    CardWidthPx = RoundHalfEvenInt(CardWidth / 2.54 * Dpi);
    CardHeightPx = RoundHalfEvenInt(CardHeight / 2.54 * Dpi);
    CanvasWidthPx = RoundHalfEvenInt(CanvasWidth / 2.54 * Dpi);
    CanvasHeightPx = RoundHalfEvenInt(CanvasHeight / 2.54 * Dpi);
}

// Scales in place, so a second call scales again: 6 cm at 50 percent becomes 3, then 1.5. The
// canvas size is not zoomed, and the pixel sizes must be computed afterwards.
void TDeckScript::ZoomCardSize()
{
    CardWidth = CardWidth * ZoomX / 100;
    CardHeight = CardHeight * ZoomY / 100;
}

// The position in kUnits is the code stored in Unit, so its order must match UnitName. Case does
// not matter; an unknown text returns false and leaves Unit as it was.
bool TDeckScript::SetUnitFromText(const QString& text)
{
    static const char* const kUnits[] = {"CM", "MM", "INCH"};
    const QString key = text.toUpper();
    for (quint8 i = 0; i < quint8(std::size(kUnits)); ++i) {
        if (key == QLatin1String(kUnits[i])) {
            Unit = i;
            return true;
        }
    }
    return false;
}

QString TDeckScript::UnitName() const
{
    switch (Unit) {
    case 0: return QStringLiteral("cm");
    case 1: return QStringLiteral("mm");
    case 2: return QStringLiteral("inch");
    default: return QStringLiteral("unknown");
    }
}

// Finds the highest card number a range names, without building the list of cards. Once braces are
// expanded, "3,10#5-7" falls into 3, 10#5 and 7, which give 3, 14 and 7, so the result is 14. An
// empty range or an item that is no number counts as 0.
int TCardRun::RangeMaxCard(const QString& range)
{
    QString text = ExpandBraces(range, true);
    // Without a permutation a "-" parts cards as a "," does.
    bool dashParts = true;
    if (const qsizetype dollar = text.indexOf(QLatin1Char('$')); dollar >= 0) {
        text = PermuteRange(text.left(dollar), text.mid(dollar + 1));
        dashParts = false;
    }
    // Read in place: every range parameter of every line comes here.
    const QStringView view(text);
    qint64 most = 0;
    qsizetype start = 0;
    // Runs one step past the end, so that the last item is closed without a separator after it.
    for (qsizetype i = 0; i <= view.size(); ++i) {
        if (i < view.size() && view[i] != QLatin1Char(',') && !(dashParts && view[i] == QLatin1Char('-')))
            continue;
        const QStringView item = view.mid(start, i - start).trimmed();
        start = i + 1;
        int a = 0, b = 0;
        qint64 card = 0;
        // "a#b" stands for b cards from a on, so its last card is a + b - 1; 64 bits keep that sum
        // from overflowing.
        if (const qsizetype hash = item.indexOf(QLatin1Char('#')); hash >= 0) {
            if (TryStrToInt(item.left(hash), a) && TryStrToInt(item.mid(hash + 1), b))
                card = qint64(a) + b - 1;
        } else if (TryStrToInt(item, a)) {
            card = a;
        }
        most = qMax(most, card);
    }
    // A sum beyond the int range is cut to the largest int; since most starts at 0, the result is
    // never negative.
    return int(qMin<qint64>(most, std::numeric_limits<int>::max()));
}

void TDeckScript::ClearFold()
{
    FoldRangeA.clear();
    FoldRangeB.clear();
    FoldCopies.clear();
    FoldFlags.clear();
}

// ---- Setters that reach the main window ----

TDeckView* TDeck::View() const
{
    return Window.GuiAttached ? &Host().Window<TDeckView>() : nullptr;
}

// The tab shows the bare file name while panel 1 shows the name as given; an empty name also
// empties panel 0.
void TDeck::SetFileName(const QString& fileName)
{
    EditScript({}).FileName = fileName;
    if (TDeckView* view = View()) {
        view->SetStatusPanel(this, 0, fileName.isEmpty() ? QString() : QStringLiteral("Open folder"));
        view->SetStatusPanel(this, 1, fileName);
        view->SetTabCaption(this, QFileInfo(fileName).fileName());
    }
}

void TDeck::SetFolder(const QString& folder)
{
    EditScript({}).Folder = folder;
}

void TDeck::SetZipFolder(const QString& folder)
{
    EditScript({}).ZipFolder = folder;
}

int TDeck::AddVersion(const QString& file)
{
    return EditScript({}).AddVersion(file);
}

void TDeck::BackupFile(const QString& file)
{
    EditScript({}).BackupFile(file);
}

void TDeck::BackupLinkEditorFile(const QString& file)
{
    TDeckScript& script = EditScript({});
    if (!script.LinkEditorFiles.contains(file))
        script.LinkEditorFiles << file;
    script.BackupLinkEditorFiles();
}

void TDeck::RenewLinkEditorBackups()
{
    TDeckScript& script = EditScript({});
    script.DeleteBackups();
    script.BackupLinkEditorFiles();
}

void TDeck::SetRenderRange(const QString& range)
{
    EditScript({}).RenderRange = range;
}

void TDeck::SetVisualParams(int n, const QString& text)
{
    EditScript({}).SetVisualParams(n, text);
}

void TDeck::SetOversample(int oversample)
{
    EditScript({}).Oversample = oversample;
}

void TDeck::ForgetScriptBefore()
{
    EditScript({}).ClearChangeList();
    Run.ClearPrecomputedSizes();
    // The versions of its linked data and its build's status line went
    // with the script before.
    EditScript({}).Versions.clear();
    // The number is a row of the list just cleared, so it must not outlast it.
    Window.ActiveVersion = -1;
    SetStatusText(QString());
}

// A change makes the last validation and build out of date, so both flags fall. Clearing the
// modified flag, with false, leaves them alone.
void TDeck::SetModified(bool modified)
{
    Window.Modified = modified;
    SetSaveEnabled(modified);
    if (modified)
        SetValidatedBuilt(false, false);
}

void TDeck::SetSaveEnabled(bool enabled)
{
    Window.SaveEnabled = enabled;
    if (TDeckView* view = View())
        view->UpdateDeckActions(this);
}

void TDeck::SetValidated(bool validated)
{
    // A build reports a validated script again; only a change is written.
    Window.Validated = validated;
    if (TDeckView* view = View())
        view->UpdateDeckActions(this);
}

void TDeck::SetBuilt(bool built)
{
    Run.Built = built;
    if (TDeckView* view = View())
        view->UpdateDeckActions(this);
}

void TDeck::SetValidatedBuilt(bool validated, bool built)
{
    SetValidated(validated);
    SetBuilt(built);
}

void TDeck::SetStatusText(const QString& text)
{
    Window.StatusText = text;
    if (TDeckView* view = View())
        view->SetStatusPanel(this, 2, text);
}

void TDeck::SetRangeStart(int card)
{
    Run.BuildRangeStart = card;
    if (TDeckView* view = View())
        view->SetRangeStartBox(this, card);
}

void TDeck::SetRangeEnd(int card)
{
    Run.BuildRangeEnd = card;
    if (TDeckView* view = View())
        view->SetRangeEndBox(this, card);
}

// The caller must pass the flag that belongs to the panel; nothing here checks that the two match.
void TDeck::SetShowWindow(bool& field, TDeckPanel window, bool show)
{
    field = show;
    if (TDeckView* view = View())
        view->ShowDeckWindow(this, window, show);
}

void TDeck::SetShowPreview(bool show)
{
    SetShowWindow(Window.ShowPreview, TDeckPanel::Preview, show);
}

void TDeck::SetShowCanvas(bool show)
{
    SetShowWindow(Window.ShowCanvas, TDeckPanel::Canvas, show);
}

void TDeck::SetShowLog(bool show)
{
    SetShowWindow(Window.ShowLog, TDeckPanel::Log, show);
}

bool TDeck::CanvasFollowsBuild() const
{
    const TDeckView* view = View();
    return view && view->CanvasFollowsBuild(this);
}

void TDeck::ShowCanvasDrawing(const QImage& canvas)
{
    if (TDeckView* view = View())
        view->ShowCanvasDrawing(this, canvas);
}

bool TDeck::HideCanvasForBuild()
{
    TDeckView* view = View();
    return view && view->HideCanvasForBuild(this);
}

void TDeck::ShowCanvasAfterBuild()
{
    if (TDeckView* view = View())
        view->ShowCanvasAfterBuild(this);
}

// ---- RENDER entries ----

namespace {

// Returns an empty list just for an index out of range: splitting even an empty entry yields one
// item, so isEmpty() tells the two apart.
QStringList RenderEntryItems(const TStringListD& entries, int index)
{
    if (index < 0 || index >= entries.Count())
        return {};
    return entries[index].split(QLatin1Char('|'));
}

int IntOrZero(const QString& text)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : 0;
}

} // namespace

// Stores for example "fronts|1|10|1-5". RenderEntryCards and RenderEntryRange count on this order
// of fields.
int TDeckScript::AddRenderEntry(const QString& name)
{
    const QChar bar = QLatin1Char('|');
    return RenderEntries.Add(name + bar + QString::number(RangeStart) + bar + QString::number(RangeEnd) + bar
                             + RenderRange);
}

QString TDeckScript::RenderEntryName(int index) const
{
    const QStringList items = RenderEntryItems(RenderEntries, index);
    return items.isEmpty() ? QString() : items[0];
}

// Gives 0 for a number that cannot be read, and 0 for both when the entry has fewer than three
// fields.
std::pair<int, int> TDeckScript::RenderEntryCards(int index) const
{
    const QStringList items = RenderEntryItems(RenderEntries, index);
    if (items.size() < 3)
        return {0, 0};
    return {IntOrZero(items[1]), IntOrZero(items[2])};
}

QString TDeckScript::RenderEntryRange(int index) const
{
    const QStringList items = RenderEntryItems(RenderEntries, index);
    return items.size() < 4 ? QString() : items[3];
}

// The entry "fronts|1|10|1-5" reads "fronts (1, 10) 1-5". The index is tested first, or a wrong
// one would yield " (0, 0)" instead of an empty text.
QString TDeckScript::RenderEntryCaption(int index) const
{
    if (index < 0 || index >= RenderEntries.Count())
        return {};
    const auto [first, last] = RenderEntryCards(index);
    QString caption = RenderEntryName(index) + QStringLiteral(" (") + QString::number(first) + QStringLiteral(", ")
        + QString::number(last) + QLatin1Char(')');
    const QString range = RenderEntryRange(index);
    if (!range.isEmpty())
        caption += QLatin1Char(' ') + range;
    return caption;
}

// ---- Page decoration ----

void TDeckScript::AddPageShape(const QString& key, const TObjShape& shape)
{
    PageShapes.AddObject(key, shape);
}

void TDeckScript::AddPageText(const QString& key, const TObjText& text)
{
    PageTexts.AddObject(key, text);
}
