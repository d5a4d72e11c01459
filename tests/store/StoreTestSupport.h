// Pictures and database access shared by the card store tests.
#pragma once

#include "store/DbConnection.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cstring>
#include <vector>

inline QImage Plain(QRgb colour, int width = 6, int height = 4)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Pictures of the formats and shapes a build stores: drawn cards, cards
// with transparency, the depths DEPTH converts to, odd sizes.
inline std::vector<QImage> SamplePictures()
{
    std::vector<QImage> pictures;
    QImage drawn(67, 41, QImage::Format_RGB32);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 67, 41);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(drawn.rect(), gradient);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(QRectF(5, 5, 40, 30));
    }
    drawn.setDotsPerMeterX(11811);
    drawn.setDotsPerMeterY(11812);
    pictures.push_back(drawn);

    QImage noise(33, 17, QImage::Format_ARGB32);
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            noise.setPixel(x, y, seed ^ (seed >> 13));
        }
    }
    pictures.push_back(noise);
    pictures.push_back(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    pictures.push_back(noise.convertToFormat(QImage::Format_RGBA8888));
    pictures.push_back(drawn.convertToFormat(QImage::Format_Indexed8));
    pictures.push_back(drawn.convertToFormat(QImage::Format_Mono));
    pictures.push_back(drawn.convertToFormat(QImage::Format_RGB16));
    pictures.push_back(drawn.convertToFormat(QImage::Format_RGB888));
    pictures.push_back(Plain(qRgb(1, 2, 3), 1, 1));
    pictures.push_back(noise.copy(0, 0, 1, 9));
    pictures.push_back(noise.copy(0, 0, 9, 1));
    return pictures;
}

// Same format, size, resolution, colour table and pixel bytes.
inline bool SamePicture(const QImage& a, const QImage& b)
{
    if (a.format() != b.format() || a.size() != b.size() || a.dotsPerMeterX() != b.dotsPerMeterX()
        || a.dotsPerMeterY() != b.dotsPerMeterY() || a.colorTable() != b.colorTable())
        return false;
    const int rowBytes = int((qint64(a.width()) * a.depth() + 7) / 8);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(rowBytes)) != 0)
            return false;
    }
    return true;
}

// Runs a statement on the database of a connection file's text, through a
// connection of its own; the first value of the first row goes to
// firstValue.
inline bool RunOutsideSql(const QString& connectionText, const QString& statement, int* firstValue = nullptr)
{
    TDbConnection connection;
    QString error;
    if (!ParseDbConnection(connectionText, connection, error))
        return false;
    const QString name = QStringLiteral("store-test-inspection");
    bool done = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(connection.Driver, name);
        database.setDatabaseName(connection.Database);
        database.setHostName(connection.Host);
        database.setPort(connection.Port);
        database.setUserName(connection.User);
        if (database.open()) {
            QSqlQuery query(database);
            done = query.exec(statement);
            if (done && firstValue && query.next())
                *firstValue = query.value(0).toInt();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}
