/*
 * Moves a deck's side data between memory and disk: the sizes found by trial, numbered script
 * copies, a temporary copy of the lines for a build with child processes, and the card store,
 * plain or zipped. The sizes pass through a pair of text functions that must agree on three lines
 * per entry; the TCardRun methods add the file handling. KeepLinesCopy and DropLinesCopy share
 * LinesTempFile, the copy in use, and LinesCopyWritten, the one this deck has to delete.
 */
#include "deck/DeckFiles.h"

#include <QTime>

#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "platform/TempFiles.h"
#include "platform/ZipHelpers.h"
#include "deck/TDeck.h"
#include "deck/TDeckView.h"
#include "shell/TDMBase.h"
#include "toolkit/TextFile.h"

#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTemporaryFile>


QString TDeckFiles::GetStoreSave(int index) const
{
    return index >= 0 && index < StoreSaveFiles.Count() ? StoreSaveFiles[index] : QString();
}

QString PrecomputedSizesText(const TStringListD& sizes)
{
    const QString crLf = QStringLiteral("\r\n");
    QString text;
    for (int i = 0; i < sizes.Count(); ++i) {
        // A key over several lines could not be read back in its place.
        if (sizes[i].contains(QLatin1Char('\n')) || sizes[i].contains(QLatin1Char('\r')))
            continue;
        // An entry without a pair is written with a default one, so that it still takes three
        // lines and the entries after it stay in step.
        const TObjFloatDuo* pair = sizes.ObjectAs<TObjFloatDuo>(i);
        const TObjFloatDuo values = pair ? *pair : TObjFloatDuo();
        text += sizes[i] + crLf + FloatToStr(values.First) + crLf + FloatToStr(values.Second) + crLf;
    }
    return text;
}

void ReadPrecomputedSizes(const QStringList& lines, TStringListD& sizes)
{
    sizes.Clear();
    for (int i = 0; i + 2 < lines.size(); i += 3) {
        double first = 0;
        double second = 0;
        if (!TryDotStrToFloat(lines[i + 1], first))
            first = 0;
        if (!TryDotStrToFloat(lines[i + 2], second))
            second = 0;
        sizes.AddObject(lines[i], TObjFloatDuo(first, second));
    }
}

// ---- The deck's files ----

namespace {

// The temporary folder, or the program's when the system has none.
QString TemporaryBase()
{
    // Only the folder of the path is used; no file "x" is created here.
    return QFileInfo(TempPath(QStringLiteral("x"))).absolutePath();
}

} // namespace

QString TDeckScript::PrecomputedSizesFile() const
{
    // A script without a file name gives an empty result, which saving and loading both take as
    // having nowhere to go.
    return FileName.isEmpty() ? QString() : StripExt(FileName) + QStringLiteral(".precomp");
}

bool TCardRun::SavePrecomputedSizes()
{
    const QString file = Script().PrecomputedSizesFile();
    if (file.isEmpty())
        return false;
    const QString text = PrecomputedSizesText(PrecomputedSizes);
    // The text is also empty when every key was left out for its line breaks.
    if (text.isEmpty())
        return true; // nothing found by trial: an existing file stays
    return WriteTextFile(file, text);
}

bool TCardRun::LoadPrecomputedSizes()
{
    const QString file = Script().PrecomputedSizesFile();
    QStringList lines;
    if (file.isEmpty() || !QFileInfo(file).isFile() || !ReadTextLines(file, lines))
        return false;
    // The old sizes are cleared only here, after the file has been read, so a failed load leaves
    // them as they were.
    ReadPrecomputedSizes(lines, PrecomputedSizes);
    return true;
}

// With the setting off or a script that has no folder or name this counts as success; false means
// a refused name or a failed write.
bool TCardRun::SaveIntermediate(int step)
{
    if (!Settings().Main.SaveIntermediate || Script().Folder.isEmpty() || Script().FileName.isEmpty())
        return true;
    if (HasControlCharacter(Script().FileName))
        return false;
    const QFileInfo script(NormalizeSeparators(Script().FileName));
    // Step 7 of "deck.txt" is written as "007_deck.txt" in the script's folder, so the steps sort
    // by name.
    const QString name = PadLeft(QString::number(step), 3, QLatin1Char('0')) + QLatin1Char('_') + script.fileName();
    return WriteTextFile(QDir(script.path()).filePath(name), Script().Lines.Text());
}

bool TDeckScript::KeepLinesCopy()
{
    // One thread means no child processes, so no copy is needed and an earlier one is deleted.
    if (ThreadCount == 1) {
        DropLinesCopy();
        LinesTempFile.clear();
        return true;
    }
    // A name of its own: decks and processes never write each other's copy.
    const QFileInfo script(NormalizeSeparators(FileName));
    const QString base = script.completeBaseName().isEmpty() ? QStringLiteral("lines") : script.completeBaseName();
    const QString suffix = script.suffix().isEmpty() ? QString() : QLatin1Char('.') + script.suffix();
    // Qt replaces the XXXXXX with a unique part; the suffix stays last, so "my.deck.txt" becomes
    // "my.deck_XXXXXX.txt".
    QTemporaryFile copy(QDir(TemporaryBase()).filePath(base + QStringLiteral("_XXXXXX") + suffix));
    // The file must outlive this local object; from here on removing it is up to this function and
    // DropLinesCopy.
    copy.setAutoRemove(false);
    bool written = copy.open();
    if (written) {
        const QByteArray bytes = Lines.Text().toUtf8();
        // The flush brings out write errors still held in the buffer, such as a full disk, before
        // the copy counts as written.
        written = copy.write(bytes) == bytes.size() && copy.flush();
        copy.close();
        if (!written)
            QFile::remove(copy.fileName());
    }
    // The previous copy goes even when the new one failed, so that outdated lines are never left
    // in use.
    DropLinesCopy();
    LinesTempFile.clear();
    if (!written)
        return false;
    LinesTempFile = copy.fileName();
    LinesCopyWritten = LinesTempFile;
    return true;
}

void TDeckScript::DropLinesCopy()
{
    if (LinesCopyWritten.isEmpty())
        return;
    QFile::remove(LinesCopyWritten);
    // LinesTempFile may name a file other than the one deleted; then it keeps its value.
    if (LinesTempFile == LinesCopyWritten)
        LinesTempFile.clear();
    LinesCopyWritten.clear();
}

bool TDeck::SaveStore(const QString& fileName, bool packed, QString* error)
{
    if (!packed)
        return CardStore.SaveTableToFile(fileName, error);
    // The table goes straight into the archive's one entry "store.qls"; the
    // archive replaces the target only when complete.
    TDeckView* view = View();
    if (view)
        view->ShowZipProgress(this, true);
    const bool zipped = ZipWrittenEntry(
        fileName, QStringLiteral("store.qls"), [this](QIODevice& entry, QString*) { return CardStore.WriteTable(entry); },
        error);
    // Reached after success and failure alike, so the progress display is closed either way.
    if (view)
        view->ShowZipProgress(this, false);
    return zipped;
}

bool TDeck::LoadStore(const QString& fileName, QString* error)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    // The file's content kind decides how it is read, so the caller need not say whether the store
    // was packed.
    if (IsZipFile(fileName)) {
        // The table is read as it unpacks: no copy of it on disk, and an
        // entry that is no table is refused at its first bytes.
        TDeckView* view = View();
        if (view)
            view->ShowZipProgress(this, true);
        const std::unique_ptr<QIODevice> table =
            OpenZipEntry(fileName, QStringLiteral("store.qls"), Script().StoreUnpackLimit, error);
        // The table is null when the entry could not be opened; the test then skips the loading.
        const bool loaded = table && CardStore.LoadTableFromDevice(*table);
        if (view)
            view->ShowZipProgress(this, false);
        if (!loaded)
            return false;
    } else if (!CardStore.LoadTableFromFile(fileName)) {
        return false;
    }
    // The card count has to be set first, as LastLinkedRowCount reads it back below: a store of 54
    // cards gives 54, 0 linked rows and 54 last linked rows.
    EditScript({}).CardCount = int(CardStore.CardCount());
    EditScript({}).CardCountGiven = true;
    EditScript({}).LinkedRowCount = 0;
    EditScript({}).LastLinkedRowCount = Script().CardCount;
    Window.StoreLoaded = true;
    if (TDeckView* view = View())
        view->RefreshCardView(this);
    return true;
}

int TDeckFiles::AddVersion(const QString& file)
{
    // Names are compared exactly, and a file listed again keeps its first time stamp: A, B, A
    // return 0, 1, 0.
    for (size_t i = 0; i < Versions.size(); ++i) {
        if (Versions[i].File == file)
            return int(i);
    }
    Versions.push_back({file, QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))});
    return int(Versions.size() - 1);
}
