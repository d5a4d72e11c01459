// GAMEICONS("code"{, color, size, offset, outline color, outline steps}):
// icons of the game-icons font as PNG files, one element per code. A file
// is named after its values, so an icon drawn once is used again by later
// cards and builds. Nothing is ever downloaded: without the font each icon
// gives an empty element and the log says where the font comes from.
#include "deck/TCardRun.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionServices.h"
#include "labels/FunctionSupport.h"
#include "labels/InlineFunctions.h"
#include "labels/ScriptFiles.h"
#include "platform/BitmapLimits.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "platform/TempFiles.h"
#include "shell/TLog.h"
#include "toolkit/Quoting.h"
#include "toolkit/ValueChecks.h"

#include <QFileInfo>

namespace {

// Argument i trimmed and split, or the one default value when it is missing.
QStringList Values(const TFunctionCall& call, int i, const QString& fallback)
{
    return i < call.Count() ? Elements(call.Arg(i).trimmed()) : QStringList{fallback};
}

QString ColorOr(const QString& text, const QString& fallback)
{
    return IsColorLiteral(text) ? text : fallback;
}

// The icon's file name: code, colour and size, then the offset, the outline
// colour and the steps + 1 where they are not their defaults.
QString IconFileName(const TIconRequest& icon)
{
    QString name = icon.Code + u'_' + icon.Color + u'_' + QString::number(icon.Size);
    if (icon.Offset != 0)
        name += u'_' + QString::number(icon.Offset);
    if (!icon.OutlineColor.isEmpty())
        name += u'_' + icon.OutlineColor;
    if (icon.Steps != -1)
        name += u'_' + QString::number(qint64(icon.Steps) + 1);
    return name + QStringLiteral(".png");
}

// The folder of the icon files: the temporary folder when the deck works
// there or its script has no folder, otherwise the script's folder.
QString IconFolder(const TCardRun& run)
{
    const QString temp = TempFolder();
    if ((run.Script().UseTemp || run.Script().FileName.isEmpty()) && !temp.isEmpty())
        return temp;
    return ScriptFolderOf(run.Script());
}

} // namespace

QString GameIconsFunction(TFunctionCall& call)
{
    TCardRun& run = call.Run();
    const QStringList codes = Elements(call.Arg(0).trimmed().toLower());
    const QStringList colors = Values(call, 1, QStringLiteral("#000000"));
    const QStringList sizes = Values(call, 2, QStringLiteral("512"));
    const QStringList offsets = Values(call, 3, QStringLiteral("0"));
    const QStringList outlines = Values(call, 4, QString());
    const QStringList steps = Values(call, 5, QStringLiteral("-1"));
    const QString folder = IconFolder(run);
    const TIconRenderer render = FunctionServices().RenderIcon;

    QStringList elements;
    bool noFontSaid = false;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        TIconRequest icon;
        icon.Code = codes[i];
        icon.Color = ColorOr(Cyclic(colors, i), QStringLiteral("#000000"));
        icon.Size = IntOr(Cyclic(sizes, i), 512);
        icon.Offset = IntOr(Cyclic(offsets, i), 0);
        icon.OutlineColor = ColorOr(Cyclic(outlines, i), QString());
        icon.Steps = IntOr(Cyclic(steps, i), -1);
        // An icon's code is a name, never a path: its file stays in the
        // folder, as a name from linked data would.
        const QString name = IconFileName(icon);
        QString refusal = RefusedFileNameMessage(name);
        const TOutputPath output = ResolveOutputPath(name, folder, TDataPart{});
        if (refusal.isEmpty())
            refusal = output.Refusal;
        if (refusal.isEmpty() && (icon.Size < 1 || BitmapTooLarge(icon.Size, icon.Size)))
            refusal = QStringLiteral("GAMEICONS: icon size out of range <") + QString::number(icon.Size) + u'>';
        if (!refusal.isEmpty()) {
            call.Fail(refusal);
            elements << QString();
            continue;
        }
        icon.File = output.Path;
        if (QFileInfo(icon.File).isFile()) {
            elements << icon.File;
            continue;
        }
        const TIconResult result = render ? render(icon) : TIconResult::NoFont;
        if (result == TIconResult::NoFont && !noFontSaid) {
            call.Context.Log.AddWithPrefix(QStringLiteral("GAMEICONS: the game-icons font is not installed; "
                                                          "install it from the game-icons picker"),
                                           call.Context.LinePrefix);
            noFontSaid = true;
        }
        elements << (result == TIconResult::Written ? icon.File : QString());
    }
    for (QString& element : elements)
        if (element.contains(u'|') || element.contains(u'"'))
            element = AddQuotes(element);
    return elements.join(u'|');
}
