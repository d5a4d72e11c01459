#include "output/OutputMessages.h"

QString UnableToCreateMessage(const QString& file)
{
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
