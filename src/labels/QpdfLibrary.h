// Everything the program does with qpdf (PDF page counts, finishing, merging
// and form fields) lives in a module of its own, libquillor_qpdf.so beside
// the program, opened the first time a script needs it: qpdf and the ten
// libraries it brings (GnuTLS and its kin) then stay out of every start.
// Programs that link the module's code in (the tests) use it directly.
#pragma once

#include <QString>
#include <QStringList>

class TDeck;
struct TPdfInfo;

struct TQpdfFunctions {
    int (*PageCount)(const QString& fileName);
    bool (*Finish)(const QString& draft, const QString& target, const TPdfInfo& info, QString& error);
    void (*Merge)(TDeck& deck);
    bool (*Append)(const QStringList& files, const QString& target, QString& error);
    void (*WriteFormFields)(TDeck& deck);
    QString (*ReadFormFields)(const QString& pdfFile, const QString& commentPrefix, bool withNames);
};

// The module's functions, or null when it cannot be opened, with the reason
// in reason (the same each time: the module is opened once).
const TQpdfFunctions* QpdfFunctions(QString* reason = nullptr);

// The file name of the module; its extern "C" function QuillorQpdfModule
// gives the table.
inline constexpr const char* kQpdfModuleFile = "libquillor_qpdf.so";
