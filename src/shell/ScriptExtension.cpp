/*
 * Ties .qlr scripts to a program on the user's desktop, and finds the program the desktop opens a
 * given type with. Registration has a fixed order: install the type, write the desktop file, make
 * that file the type's default, then query the default. The first step that fails ends it with the
 * reason in Message. The lookup goes the other way, from a type to its desktop file to the program
 * in the Exec line. Both directions run xdg-mime through one helper.
 */
#include "shell/ScriptExtension.h"

#include "platform/OutsideProgram.h"
#include "platform/PathSafety.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The limit holds for each run of xdg-mime, so the three runs of a registration can take up to 180
// seconds together.
constexpr int kXdgTimeLimitMs = 60 * 1000;

const QString kFailure = QStringLiteral("Unable to register the .qlr extension: ");

// xdg-mime wants a vendor prefix in the name of a type file.
const QString kTypeFile = QStringLiteral("quillor-script.xml");

QString typeDefinition()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>Quillor script file</comment>\n"
                          "    <glob pattern=\"*.qlr\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QLatin1String(kScriptMimeType));
}

QString desktopEntry(const QString& program)
{
    // Both values go in through one arg call, which fills the places in a single pass. With
    // chained calls a path such as /opt/a%2, escaped to /opt/a%%2, would have its own %2 replaced
    // by the type.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quillor\n"
                          "Comment=Quillor script file\n"
                          "Exec=%1\n"
                          "MimeType=%2;\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n")
        .arg(DesktopExecLine(program), QLatin1String(kScriptMimeType));
}

// Runs xdg-mime; on failure error says what it reported.
bool runXdgMime(const QString& xdgMime, const QStringList& arguments, QString& output, QString& error)
{
    TProgramRun run;
    run.Program = xdgMime;
    run.Arguments = arguments;
    run.TimeLimitMs = kXdgTimeLimitMs;
    run.CaptureOutput = true;
    const TProgramResult result = RunProgram(run);
    // Callers compare this answer with a file name or look it up as one, so the line end that
    // xdg-mime prints has to go.
    output = QString::fromLocal8Bit(result.Output).trimmed();
    if (result.Succeeded())
        return true;
    const QString reported = QString::fromLocal8Bit(result.Errors).trimmed();
    error = QStringLiteral("xdg-mime ") + arguments.value(0) + QStringLiteral(": ")
        + (reported.isEmpty() ? result.Message : reported);
    // A run that ended by itself but wrote nothing to its error stream is told by its exit status.
    if (result.End == TProgramResult::TEnd::Finished && reported.isEmpty())
        error += QStringLiteral("exit status ") + QString::number(result.ExitCode);
    return false;
}

} // namespace

QString DesktopExecLine(const QString& program)
{
    // Inside the quotes ", `, $ and \ take a backslash; the string escape
    // of the file doubles every backslash again; % stands for itself as %%.
    QString quoted;
    for (const QChar c : program) {
        // Two readers undo this in turn. For a$b the file gets a\\$b, the string escape makes that
        // a\$b, and the quoting rule makes it a$b. A backslash therefore needs four: they become
        // two, then one.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\") + c;
        else if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    // %f stays outside the quotes, since the desktop entry standard does not allow field codes
    // inside a quoted argument.
    return QLatin1Char('"') + quoted + QStringLiteral("\" %f");
}

TRegistrationResult RegisterScriptExtension(const QString& program)
{
    TRegistrationResult result;
    // The path ends up on one Exec line, and a line break in it would end that line and start
    // another key.
    if (program.isEmpty() || HasControlCharacter(program)) {
        result.Message = kFailure + QStringLiteral("the program's path cannot be written into a desktop file");
        return result;
    }
    QString error;
    const QString xdgMime = FindTool(QStringLiteral("xdg-mime"), QStringLiteral("xdg-utils"), &error);
    if (xdgMime.isEmpty()) {
        result.Message = kFailure + error;
        return result;
    }
    // The folder and the type file in it are deleted when this function returns. That is soon
    // enough, because xdg-mime install puts its own copy among the user's types.
    QTemporaryDir work;
    const QString typeFile = work.filePath(kTypeFile);
    if (!work.isValid() || !WriteTextFile(typeFile, typeDefinition(), &error)) {
        result.Message = kFailure + (error.isEmpty() ? QStringLiteral("no temporary folder") : error);
        return result;
    }
    QString output;
    if (!runXdgMime(xdgMime, {QStringLiteral("install"), QStringLiteral("--mode"), QStringLiteral("user"), typeFile},
                    output, error)) {
        result.Message = kFailure + error;
        return result;
    }
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString desktopFile = QDir(applications).filePath(QLatin1String(kScriptDesktopFile));
    // The tests run left to right, so nothing is written unless the folder exists or could be
    // made. The desktop file has to be in place before the next step names it as the default.
    if (applications.isEmpty() || !QDir().mkpath(applications)
        || !WriteTextFile(desktopFile, desktopEntry(program), &error)) {
        result.Message = kFailure + (error.isEmpty() ? QStringLiteral("no folder for desktop files") : error);
        return result;
    }
    const QString type = QLatin1String(kScriptMimeType);
    // The query runs only if setting the default succeeded, and it overwrites output, so the
    // comparison below sees the query's answer and not what the earlier runs printed.
    if (!runXdgMime(xdgMime, {QStringLiteral("default"), QLatin1String(kScriptDesktopFile), type}, output, error)
        || !runXdgMime(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type}, output, error)) {
        result.Message = kFailure + error;
        return result;
    }
    // What the desktop now opens .qlr files with, as xdg-mime tells it.
    if (output != QLatin1String(kScriptDesktopFile)) {
        result.Message = kFailure + QStringLiteral("xdg-mime reports <") + output + QStringLiteral("> for ") + type;
        return result;
    }
    result.Registered = true;
    result.Message = QStringLiteral("Registered .qlr extension");
    return result;
}

// Tries the types in order and returns the first program found. A type that fails at some point is
// skipped without a message, and its error text is dropped.
QString DefaultProgramFor(const QStringList& mimeTypes)
{
    const QString xdgMime = FindOnPath(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return QString();
    for (const QString& type : mimeTypes) {
        QString desktop;
        QString error;
        // The answer has to be a bare file name, because it is looked up below the applications
        // folders; one with a slash could lead elsewhere.
        if (!runXdgMime(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type}, desktop, error)
            || desktop.isEmpty() || desktop.contains(QLatin1Char('/')))
            continue;
        const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktop);
        QStringList lines;
        if (file.isEmpty() || !ReadTextLines(file, lines))
            continue;
        // Only the first Exec= line counts. Later ones usually belong to the extra actions of a
        // desktop file, and the break below keeps them out.
        for (const QString& line : lines) {
            if (!line.startsWith(QStringLiteral("Exec=")))
                continue;
            // The program is the first word, quoted or not.
            const QString command = line.mid(5).trimmed();
            QString program;
            // For "/opt/a b" %f the closing quote is at index 9, so the 8 characters from index 1
            // are taken and the space survives. Without quotes the word ends at the first space:
            // kate -b %U gives kate.
            if (command.startsWith(QLatin1Char('"')))
                program = command.mid(1, command.indexOf(QLatin1Char('"'), 1) - 1).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            else
                program = command.section(QLatin1Char(' '), 0, 0);
            // A bare name is turned into a full path; if it is not found, program is empty and the
            // next type gets its turn.
            if (!program.contains(QLatin1Char('/')))
                program = FindOnPath(program);
            if (!program.isEmpty())
                return program;
            break;
        }
    }
    return QString();
}
