// Reading text files the way the program reads every file it is given.
#pragma once

#include <QByteArray>
#include <QString>

// UTF-8, with or without byte-order mark; bytes that are not valid UTF-8
// are read as Windows-1252, so no character of an older file is lost.
QString DecodeText(const QByteArray& bytes);
