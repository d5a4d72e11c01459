// IMAGECREATE("script", "param1", ... "param5"): the first card of another
// script as a PNG picture, rendered by the program itself. The run works on
// a copy of the script in a private temporary folder and gets an argument
// list, each parameter one argument that becomes a label of the rendered
// script ([PARAM1] .. [PARAM5]) or, written "PNGTRANS=...", its
// transparency; it is told the name of the picture to write into that
// folder, and that file is the result. The deck remembers the picture by
// script, file date and parameters, so a script renders once per change of
// its file.
#include "deck/TCardRun.h"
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
#include <QTemporaryDir>

namespace {

// The label that names the rendered card's picture (the /NAME= switch), and
// the picture's name without its extension.
const QString kPictureLabel = QStringLiteral("IMAGECREATE_PICTURE");
const QString kPictureName = QStringLiteral("picture");

// The run's arguments: the script, the first card as PNG named as told, the
// parameters, the output folder, and no window or settings of its own; an
// instance id makes it read its text from the copy.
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
    arguments << QStringLiteral("/[") + kPictureLabel + QStringLiteral("]=") + kPictureName
              << QStringLiteral("/NAME=") + kPictureLabel << QStringLiteral("/OUTPUT=") + WithTrailingSlash(folder)
              << QStringLiteral("/HIDE") << QStringLiteral("/NOINISAVE") << QStringLiteral("/NOPDFDIAG")
              << QStringLiteral("/ID=IMAGECREATE");
    return arguments;
}

} // namespace

QString ImageCreateFunction(TFunctionCall& call)
{
    TCardRun& run = call.Run();
    const QString name = NormalizeSeparators(Unquote(call.Arg(0).trimmed()).trimmed());
    const QString refusal = RefusedFileNameMessage(name);
    if (!refusal.isEmpty())
        return call.Fail(refusal);
    const QString script = FindScriptFile(run.Script(), name);
    QStringList parameters;
    for (int i = 1; i < call.Count(); ++i)
        parameters << call.Arg(i);

    // The script is known by its file, however the line names it
    // ("card.txt", "./card.txt"): rendered once per change of the file.
    QString key = script.isEmpty() ? call.Arg(0) : RealPath(script) + QString::number(FileModifiedNs(script));
    for (const QString& parameter : parameters)
        key += u'|' + parameter;
    const QString known = run.FindCreatedImage(key);
    if (!known.isEmpty())
        return known;

    if (script.isEmpty())
        return call.Fail(QStringLiteral("IMAGECREATE: script not found <") + name + u'>');
    if (!run.Script().FileName.isEmpty() && RealPath(script) == RealPath(run.Script().FileName))
        return call.Fail(QStringLiteral("IMAGECREATE: a script cannot render itself <") + script + u'>');
    const TScriptRunner runner = FunctionServices().RunScript;
    if (!runner)
        return call.Fail(QStringLiteral("IMAGECREATE: scripts cannot be rendered here <") + script + u'>');

    QTemporaryDir folder(TempPath(QStringLiteral("quillor_imagecreate_XXXXXX")));
    if (!folder.isValid())
        return call.Fail(QStringLiteral("Unable to create <") + folder.path() + u'>');
    const QString copy = folder.filePath(QStringLiteral("script.") + QFileInfo(script).suffix());
    QString reason;
    if (!CopyFileOverwrite(script, copy, &reason))
        return call.Fail(QStringLiteral("Unable to create <") + copy + QStringLiteral(">: ") + reason);
    const QString error =
        runner({script, run.Script().FileName, RenderArguments(script, parameters, folder.path()), copy});
    if (!error.isEmpty())
        return call.Fail(QStringLiteral("IMAGECREATE: ") + error);
    const QString written = folder.filePath(kPictureName + QStringLiteral(".png"));
    if (!QFileInfo(written).isFile())
        return call.Fail(QStringLiteral("IMAGECREATE: <") + script + QStringLiteral("> rendered no picture"));
    // The picture outlives its folder under the folder's own unique name.
    const QString picture = QDir::cleanPath(folder.path()) + QStringLiteral(".png");
    QFile::remove(picture);
    if (!QFile::rename(written, picture))
        return call.Fail(QStringLiteral("Unable to create <") + picture + u'>');
    run.AddCreatedImage(key, picture);
    return picture;
}
