// What the Tabletop Simulator export and the duplication of objects share
// of a save file: reading and parsing it, the GUIDs its objects hold, and
// writing it back whole.
#pragma once

#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>
#include <QString>

// The save file parsed; false (and the report of why) when it cannot be
// read or is no JSON.
bool ReadTtsSave(const QString& file, QJsonDocument& document, QString& report);

// Adds the "GUID" texts of every object under value.
void CollectTtsGuids(const QJsonValue& value, QSet<QString>& guids);

// The document written, indented, in place of the file (the file is
// replaced only by a complete new one); false and error otherwise.
bool WriteTtsSave(const QString& file, const QJsonDocument& document, QString& error);
