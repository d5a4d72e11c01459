// PDF pages drawn as pictures through Qt PDF, which lives in a module of its
// own, libquillor_qtpdf.so beside the program, opened the first time a
// script draws a PDF page: Qt PDF and the libraries it brings (Qt Network,
// Kerberos) then stay out of every start. Programs that link the module's
// code in (the tests) use it directly.
#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

struct TQtPdfFunctions {
    // An open document, or null when Qt PDF cannot load the file.
    void* (*Open)(const QString& fileName);
    void (*Close)(void* document);
    int (*PageCount)(void* document);
    // Pages count from 0.
    QSizeF (*PagePoints)(void* document, int page);
    QImage (*Render)(void* document, int page, QSize size);
};

// The module's functions, or null when it cannot be opened, with the reason
// in reason.
const TQtPdfFunctions* QtPdfFunctions(QString* reason = nullptr);

// The file name of the module; its extern "C" function QuillorQtPdfModule
// gives the table.
inline constexpr const char* kQtPdfModuleFile = "libquillor_qtpdf.so";
