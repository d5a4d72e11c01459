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

void TDeck::ClearLabels()
{
    LabelNames.Clear();
    LabelValues.Clear();
}

void TDeck::AddLabelValue(const QString& name, const QString& value)
{
    const int i = LabelNames.IndexOf(name);
    if (i < 0 || i >= LabelValues.Count()) {
        LabelNames.Add(name);
        LabelValues.Add(value);
        return;
    }
    const QString& old = LabelValues[i];
    LabelValues.Put(i, old.isEmpty() ? value : old + QLatin1Char('|') + value);
}

int TDeck::MaxLabelItemsIn(const QString& text) const
{
    int most = 0;
    for (const auto& item : LabelValues) {
        const QString& value = item.text;
        if (!value.isEmpty() && value != text && text.contains(value))
            most = qMax(most, CountItems(value));
    }
    return most;
}

QString TDeck::MarkLabelValues(const QString& text) const
{
    const QString open(kSegmentStart);
    const QString close(kSegmentEnd);
    QString marked = text;
    for (const auto& item : LabelValues) {
        const QString& value = item.text;
        if (value.isEmpty() || value == text || !marked.contains(value))
            continue;
        marked.replace(value, open + value + close);
        if (marked.size() > text.size() + kMaxBraceGrowth)
            return text;
    }
    return marked;
}

QString TDeck::ReplaceLabelNames(const QString& text, QString* error) const
{
    QString result = text;
    const int count = qMin(LabelNames.Count(), LabelValues.Count());
    for (int i = 0; i < count; ++i) {
        const QString& name = LabelNames[i];
        if (name.isEmpty() || !result.contains(name, Qt::CaseInsensitive))
            continue;
        result.replace(name, LabelValues[i], Qt::CaseInsensitive);
        // Values that hold the names of later labels can double the text at
        // each label.
        if (result.size() > text.size() + kMaxBraceGrowth) {
            if (error)
                *error = QStringLiteral("Label values grow without end <") + text.left(80) + QLatin1Char('>');
            return text;
        }
    }
    return result;
}

// ---- Link field names and LINKMULTI columns ----

void TDeck::AddLinkFieldName(const QString& name)
{
    if (LinkFieldNames.IndexOf(name) < 0)
        LinkFieldNames.Add(name);
}

void TDeck::AddLinkFieldNames(const QString& parameters)
{
    const QStringList items = SplitDelimited(parameters, QLatin1Char(','));
    for (int i = 1; i < items.size(); ++i)
        AddLinkFieldName(items[i]);
}

QString TDeck::LinkFieldNamesText() const
{
    if (LinkFieldNames.IsEmpty())
        return QStringLiteral("Field1,Field2,Field3");
    return LinkFieldNames.ToStringList().join(QLatin1Char(','));
}

void TDeck::AddLinkMultiColumn(const QString& name)
{
    if (LinkMultiColumns.IndexOf(name) < 0)
        LinkMultiColumns.Add(name);
}

QString TDeck::LinkMultiColumn(int index) const
{
    return index >= 0 && index < LinkMultiColumns.Count() ? LinkMultiColumns[index] : QString();
}

int TDeck::IndexOfLinkMultiColumn(const QString& name) const
{
    return LinkMultiColumns.IndexOf(name.toUpper());
}

void TDeck::AddMissingFont(const QString& name)
{
    if (MissingFonts.IndexOf(name) < 0)
        MissingFonts.Add(name);
}

// ---- Macros ----

void TDeck::ClearMacros()
{
    if (TDeckView* view = View(); view && !MacroNames.IsEmpty())
        view->RemoveHighlighterKeywords(this, MacroNames.ToStringList());
    MacroNames.Clear();
    MacroLines.clear();
    MacroBody.Clear();
    MacroBodyLineNumbers.Clear();
}

int TDeck::MacroIndexOfLine(const QString& line) const
{
    if (IsCommentLine(line))
        return 0;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const QString name = (eq < 0 ? line : line.left(eq)).trimmed();
    return MacroNames.IndexOf(name) + 1;
}

QString TDeck::MacroSyntax(int index) const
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

void TDeck::ClearIconDefinitions()
{
    IconKeys.Clear();
    IconCompanions.Clear();
}

void TDeck::ClearFrames()
{
    Frames.Clear();
    FrameMarkers.Clear();
    FrameCoords.Clear();
    FrameExpressions.Clear();
    FrameNames.Clear();
    FrameFirstItems.Clear();
    FrameTags.Clear();
    FramePadCount = 2;
}

// ---- Backups of linked data files ----

void TDeck::BackupFile(const QString& fileName)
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

void TDeck::BackupLinkEditorFiles()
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

void TDeck::RestoreBackups()
{
    const int count = qMin(BackupFiles.Count(), BackupCopies.Count());
    for (int i = 0; i < count; ++i)
        if (QFile::exists(BackupCopies[i]))
            CopyFileOverwrite(BackupCopies[i], BackupFiles[i]);
    DeleteBackups();
}

void TDeck::DeleteBackups()
{
    for (const auto& copy : BackupCopies)
        QFile::remove(copy.text);
    BackupFiles.Clear();
    BackupCopies.Clear();
}
