#include "deck/DeckRegistries.h"

#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "platform/TempFiles.h"
#include "deck/TDeck.h"
#include "deck/TDeckView.h"
#include "toolkit/BraceExpansion.h"
#include "toolkit/Sequence.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

TDeckRegistries::TDeckRegistries()
{
    // Paths differ by case on this system.
    BackupFiles.SetCaseSensitive(true);
}

TDeckCardRegistries::TDeckCardRegistries()
{
    Layers.SetSorted(true);
    Layers.SetDuplicates(TStringListD::Duplicates::Error);
}

// ---- Labels ----

void TCardRun::ClearLabels()
{
    Labels.Clear();
}

void TCardRun::AddLabelValue(const QString& name, const QString& value)
{
    const int i = Labels.IndexOf(name);
    if (i < 0) {
        Labels.Set(name, value);
        return;
    }
    const QString& old = Labels.Value(i);
    Labels.SetValue(i, old.isEmpty() ? value : old + QLatin1Char('|') + value);
}

void TCardRun::SetLabelValue(const QString& name, const QString& value)
{
    Labels.Set(name, value);
}

int TCardRun::MaxLabelItemsIn(const QString& text) const
{
    int most = 0;
    for (const TLabel& label : Labels) {
        const QString& value = label.Value;
        if (!value.isEmpty() && value != text && text.contains(value))
            most = qMax(most, CountItems(value));
    }
    return most;
}

QString TCardRun::MarkLabelValues(const QString& text) const
{
    const QString open(kSegmentStart);
    const QString close(kSegmentEnd);
    QString marked = text;
    for (const TLabel& label : Labels) {
        const QString& value = label.Value;
        if (value.isEmpty() || value == text || !marked.contains(value))
            continue;
        marked.replace(value, open + value + close);
        if (marked.size() > text.size() + kMaxBraceGrowth)
            return text;
    }
    return marked;
}

namespace {

// A name in square brackets that starts at open ("["): its end ("]"), or
// -1 when the bracket closes nowhere or another "[" comes first.
qsizetype BracketedNameEnd(const QString& text, qsizetype open)
{
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] == QLatin1Char(']'))
            return i;
        if (text[i] == QLatin1Char('['))
            return -1;
    }
    return -1;
}

} // namespace

QString TCardRun::ReplaceLabelNames(const QString& text, QString* error) const
{
    // The labels are applied in their list order, each to the text the
    // earlier ones left: the names found in the text are looked up (no walk
    // over every label), the one earliest in the list is replaced
    // everywhere, and the search starts again for the later ones.
    QString result = text;
    int after = -1;
    for (;;) {
        int next = -1;
        QString name;
        for (qsizetype open = result.indexOf(QLatin1Char('[')); open >= 0;
             open = result.indexOf(QLatin1Char('['), open + 1)) {
            const qsizetype close = BracketedNameEnd(result, open);
            if (close < 0)
                continue;
            const int i = Labels.IndexOf(result.mid(open, close - open + 1));
            if (i > after && (next < 0 || i < next)) {
                next = i;
                name = Labels.Name(i);
            }
        }
        if (next < 0)
            return result;
        after = next;
        result.replace(name, Labels.Value(next), Qt::CaseInsensitive);
        // Values that hold the names of later labels can double the text at
        // each label.
        if (result.size() > text.size() + kMaxBraceGrowth) {
            if (error)
                *error = QStringLiteral("Label values grow without end <") + text.left(80) + QLatin1Char('>');
            return text;
        }
    }
}

// ---- Link field names and LINKMULTI columns ----

void TDeckScript::AddLinkFieldName(const QString& name)
{
    if (LinkFieldNames.IndexOf(name) < 0)
        LinkFieldNames.Add(name);
}

void TDeckScript::AddLinkFieldNames(const QString& parameters)
{
    const QStringList items = SplitDelimited(parameters, QLatin1Char(','));
    for (int i = 1; i < items.size(); ++i)
        AddLinkFieldName(items[i]);
}

QString TDeckScript::LinkFieldNamesText() const
{
    if (LinkFieldNames.IsEmpty())
        return QStringLiteral("Field1,Field2,Field3");
    return LinkFieldNames.ToStringList().join(QLatin1Char(','));
}

void TDeckScript::AddLinkMultiColumn(const QString& name)
{
    if (LinkMultiColumns.IndexOf(name) < 0)
        LinkMultiColumns.Add(name);
}

QString TDeckScript::LinkMultiColumn(int index) const
{
    return index >= 0 && index < LinkMultiColumns.Count() ? LinkMultiColumns[index] : QString();
}

int TDeckScript::IndexOfLinkMultiColumn(const QString& name) const
{
    return LinkMultiColumns.IndexOf(name.toUpper());
}

void TDeckScript::AddMissingFont(const QString& name)
{
    if (MissingFonts.IndexOf(name) < 0)
        MissingFonts.Add(name);
}

// ---- Macros ----

void TDeck::ClearMacros()
{
    if (TDeckView* view = View(); view && !Script().MacroNames.IsEmpty())
        view->RemoveHighlighterKeywords(this, Script().MacroNames.ToStringList());
    EditScript({}).MacroNames.Clear();
    EditScript({}).MacroLines.clear();
    EditScript({}).MacroBody.Clear();
    EditScript({}).MacroBodyLineNumbers.Clear();
}

int TDeckScript::MacroIndexOfLine(const QString& line) const
{
    if (IsCommentLine(line))
        return 0;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const QString name = (eq < 0 ? line : line.left(eq)).trimmed();
    return MacroNames.IndexOf(name) + 1;
}

QString TDeckScript::MacroSyntax(int index) const
{
    if (index < 0 || index >= int(MacroLines.size()))
        return {};
    const int header = MacroLines[size_t(index)].Header;
    if (header < 0 || header >= MacroBody.Count())
        return {};
    QString syntax = MacroBody[header];
    const qsizetype comma = syntax.indexOf(QLatin1Char(','));
    if (comma >= 0)
        syntax[comma] = QLatin1Char('=');
    return syntax;
}

// ---- Layers, icons, frames ----

void TCardRun::ClearIconDefinitions()
{
    IconKeys.Clear();
    IconCompanions.Clear();
    IconRects.Clear();
    IconRectCounts.clear();
}

void TCardRun::ClearFrames()
{
    Frames.Clear();
    FrameExpansion.Clear();
    FrameDefinitionLines.clear();
    FrameFunctionRuns.clear();
    FrameTags.Clear();
}

// ---- Backups of linked data files ----

void TDeckScript::BackupFile(const QString& fileName)
{
    // Restoring would write under the name as the system cuts it.
    if (HasControlCharacter(fileName))
        return;
    // A name of its own for every backup: two linked files of the same name
    // in different folders, or data.csv beside data.xlsx, never share one.
    QTemporaryFile copy(TempPath(QFileInfo(fileName).fileName() + QStringLiteral(".XXXXXX.bak")));
    copy.setAutoRemove(false);
    if (!copy.open())
        return;
    const QString copyName = copy.fileName();
    copy.close();
    if (!CopyFileOverwrite(fileName, copyName)) {
        QFile::remove(copyName);
        return;
    }
    BackupFiles.Add(fileName);
    BackupCopies.Add(copyName);
}

void TDeckScript::BackupLinkEditorFiles()
{
    auto backUp = [this](const QStringList& files) {
        for (const QString& file : files)
            if (BackupFiles.IndexOf(file) < 0)
                BackupFile(file);
    };
    backUp(LinkEditorFiles);
    if (DatabaseLinked)
        backUp(DatabaseEditorFiles);
}

void TDeckScript::RestoreBackups()
{
    const int count = qMin(BackupFiles.Count(), BackupCopies.Count());
    for (int i = 0; i < count; ++i)
        if (QFile::exists(BackupCopies[i]))
            CopyFileOverwrite(BackupCopies[i], BackupFiles[i]);
    DeleteBackups();
}

void TDeckScript::DeleteBackups()
{
    for (const auto& copy : BackupCopies)
        QFile::remove(copy.text);
    BackupFiles.Clear();
    BackupCopies.Clear();
}
