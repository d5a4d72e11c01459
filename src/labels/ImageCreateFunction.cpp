// IMAGECREATE("script", "param1", ... "param5"): the first card of another
// script as a PNG picture, rendered by the program itself. The run gets an
// argument list, each parameter one argument that becomes a label of the
// rendered script ([PARAM1] .. [PARAM5]) or, written "PNGTRANS=...", its
// transparency; the picture goes to a private temporary folder and the file
// the run wrote is the result. The deck remembers the picture by script,
// file date and parameters, so a script renders once per change of its file.
#include "deck/TDeck.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionServices.h"
#include "labels/InlineFunctions.h"
#include "labels/ScriptFiles.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "platform/TempFiles.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The run's arguments: the script, the first card as PNG, the parameters,
// the output folder, and no window or settings of its own.
QStringList RenderArguments(const QString& script, const QStringList& parameters, const QString& folder)
{
    QStringList arguments{script, QStringLiteral("/CREATEPNG"), QStringLiteral("/RANGE=1-1")};
    for (qsizetype k = 0; k < parameters.size(); ++k) {
        const QString& value = parameters[k];
        if (value.startsWith(QLatin1String("PNGTRANS=")))
            arguments << QStringLiteral("/PNGTRANS=") + value.mid(9);
        else
            arguments << QStringLiteral("/[PARAM%1]=").arg(k + 1) + value;
    }
    arguments << QStringLiteral("/OUTPUT=") + WithTrailingSlash(folder) << QStringLiteral("/HIDE")
              << QStringLiteral("/NOINISAVE") << QStringLiteral("/NOPDFDIAG");
    return arguments;
}

// The picture of card 1 the run wrote into folder: the script's name, "_",
// the card number (padded to the digits of the card count) and ".png".
QString WrittenPicture(const QString& folder, const QString& script)
{
    const QRegularExpression name(QLatin1Char('^')
                                  + QRegularExpression::escape(QFileInfo(script).completeBaseName())
                                  + QStringLiteral("_0*1\\.png$"),
                                  QRegularExpression::CaseInsensitiveOption);
    for (const QString& file : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (name.match(file).hasMatch())
            return QDir(folder).filePath(file);
    return QString();
}

} // namespace

QString ImageCreateFunction(TFunctionCall& call)
{
    TDeck& deck = call.Deck();
    const QString name = NormalizeSeparators(Unquote(call.Arg(0).trimmed()).trimmed());
    const QString refusal = RefusedFileNameMessage(name);
    if (!refusal.isEmpty())
        return call.Fail(refusal);
    const QString script = FindScriptFile(deck, name);
    QStringList parameters;
    for (int i = 1; i < call.Count(); ++i)
        parameters << call.Arg(i);

    QString key = call.Arg(0) + (script.isEmpty() ? QString() : QString::number(FileModifiedNs(script)));
    for (const QString& parameter : parameters)
        key += u'|' + parameter;
    const QString known = deck.Run.FindCreatedImage(key);
    if (!known.isEmpty())
        return known;

    if (script.isEmpty())
        return call.Fail(QStringLiteral("IMAGECREATE: script not found <") + name + u'>');
    if (!deck.Script().FileName.isEmpty() && RealPath(script) == RealPath(deck.Script().FileName))
        return call.Fail(QStringLiteral("IMAGECREATE: a script cannot render itself <") + script + u'>');
    const TScriptRunner runner = FunctionServices().RunScript;
    if (!runner)
        return call.Fail(QStringLiteral("IMAGECREATE: scripts cannot be rendered here <") + script + u'>');

    QTemporaryDir folder(TempPath(QStringLiteral("quillor_imagecreate_XXXXXX")));
    if (!folder.isValid())
        return call.Fail(QStringLiteral("Unable to create <") + folder.path() + u'>');
    const QString error =
        runner({script, deck.Script().FileName, RenderArguments(script, parameters, folder.path())});
    if (!error.isEmpty())
        return call.Fail(QStringLiteral("IMAGECREATE: ") + error);
    const QString written = WrittenPicture(folder.path(), script);
    if (written.isEmpty())
        return call.Fail(QStringLiteral("IMAGECREATE: <") + script + QStringLiteral("> rendered no picture"));
    // The picture outlives its folder under the folder's own unique name.
    const QString picture = QDir::cleanPath(folder.path()) + QStringLiteral(".png");
    QFile::remove(picture);
    if (!QFile::rename(written, picture))
        return call.Fail(QStringLiteral("Unable to create <") + picture + u'>');
    deck.Run.AddCreatedImage(key, picture);
    return picture;
}
