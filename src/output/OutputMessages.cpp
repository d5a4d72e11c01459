/*
 * Builds the texts shown when output fails, with the reason where one is given.
 */
#include "output/OutputMessages.h"

#include "toolkit/ReplacingFile.h"

QString UnableToCreateMessage(const QString& file, const QString& reason)
{
    // A known reason takes the shared UnableToCreate wording; the viewer hint is a guess for when
    // there is none.
    if (!reason.isEmpty())
        return UnableToCreate(file, reason);
    return QStringLiteral("Unable to create <") + file + QStringLiteral(">\nPlease check if the file is already open in your PDF Viewer");
}

QString UnableToPrintMessage(const QString& why)
{
    return QStringLiteral("Unable to print: ") + why;
}

QString UnableToFitMessage(const QString& file, const QString& why)
{
    return QStringLiteral("Unable to create <") + file + QStringLiteral(">: ") + why;
}
