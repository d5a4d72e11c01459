/*
 * Turns the deck's settings and SAVEPDF entries into PDF files. SaveDeckPdfs takes each entry
 * through naming, refusal, the overwrite question, folder creation, export and an optional CMYK
 * copy. One error text carries the outcome, and a step runs only while it is empty. SavePdfOptions
 * supplies the export's options, and SavePdfCmykCopy works on the file the export has just
 * written.
 */
#include "output/DeckPdfOutput.h"

#include "deck/RunOutputs.h"
#include "deck/TDeck.h"
#include "deck/TWrittenPdfsView.h"
#include "platform/Ghostscript.h"
#include "platform/IniAccess.h"
#include "toolkit/Formatting.h"
#include "toolkit/ReplacingFile.h"
#include "output/TPageReport.h"
#include "platform/FileHelpers.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueClasses.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

TPdfOptions MainWindowPdfOptions(const TDeck& deck)
{
    const TMainSettings& main = deck.Settings().Main;
    TPdfOptions options;
    options.Title = StripExt(QFileInfo(deck.Script().FileName).fileName());
    options.Author = main.PdfAuthor;
    options.OpenAfter = main.PdfOpen;
    options.Jpeg = main.PdfJpeg;
    options.ScaleImages = main.PdfCompress;
    options.Level = main.PdfLevel;
    options.PdfA = main.PdfA;
    return options;
}

TPdfOptions SavePdfOptions(const TDeck& deck, const QString& fileName, const TPDFData& data)
{
    TPdfOptions options;
    options.Title = StripExt(QFileInfo(fileName).fileName());
    options.Author = deck.Settings().Main.PdfAuthor;
    options.OpenAfter = data.Open;
    options.Jpeg = data.Jpeg;
    options.ScaleImages = data.Scaled;
    options.Level = data.Compression;
    options.PdfA = data.PdfA;
    return options;
}

bool SavePdfCmykCopy(const TDeck& deck, const QString& pdf, const TPDFData& data, QString& error)
{
    const QString main = QStringLiteral("main");
    const QString program = IniReadStr(main, QStringLiteral("pdf_convert_exe"), QString());
    // The built-in template is escaped before it serves as the default, because the result is
    // unescaped either way; a stored command and the default thus take the same path.
    const QString command = UnescapeQuotes(
        IniReadStr(main, QStringLiteral("gscript_cmd"), EscapeQuotes(QString::fromLatin1(kGhostscriptCmykTemplate))));
    const QString profile = data.Profile.trimmed().isEmpty() ? QString() : ResolveScriptPath(deck.Run.Folder(), data.Profile);
    return PdfToCmyk(command, program, profile, pdf, &error);
}

void SaveDeckPdfs(TDeck& deck, TLog& log)
{
    // One layout serves every file of the build.
    std::unique_ptr<TPageReport> report;
    for (int i = 0; i < deck.Script().SavePdfCount(); ++i) {
        log.Add(QStringLiteral("Saving PDF..."));
        const QString recorded = deck.Script().GetSavePdfName(i);
        // The question mark is looked for after the braces are expanded, so an expression may
        // supply it, and is cut off before the name is made safe.
        QString name = deck.Run.ExpandBraces(recorded, true).trimmed();
        const bool ask = name.startsWith(QLatin1Char('?'));
        if (ask)
            name = name.mid(1);
        name = SafeOutputPath(SafeFileName(name, true));
        name = StripExt(name) + QStringLiteral(".pdf");
        if (QFileInfo(name).isRelative())
            name = QDir(deck.Run.Folder()).filePath(name);
        // A refusal is settled before the question, so nobody is asked about a file that will not
        // be written.
        QString error = OutputRefusal(deck.Run, recorded, name);
        if (error.isEmpty() && ask && QFileInfo::exists(name)
            && !deck.Host().AskYesNo(QStringLiteral("File <") + name
                                           + QStringLiteral("> already exists, do you want to overwrite it?"),
                                       false)) {
            // Declining is no failure: the entry is logged as not saved, without OutputFailed and
            // without joining the written PDFs.
            log.Add(QStringLiteral("...<") + name + QStringLiteral("> not saved."));
            continue;
        }
        const TPDFData* data = deck.Script().GetSavePdfData(i);
        QStringList created;
        QString reason;
        if (error.isEmpty() && !MakeFolderPath(QFileInfo(name).absolutePath(), created, &reason))
            error = UnableToCreate(name, reason);
        // Drafts a killed run left beside the PDF go before it is written anew.
        if (error.isEmpty())
            RemoveStaleWorkFiles({QFileInfo(name).absolutePath()});
        if (error.isEmpty() && data) {
            // Built when a first entry gets this far, so a deck whose entries all fail earlier
            // never lays out its pages.
            if (!report)
                report = std::make_unique<TPageReport>(deck);
            // A failed CMYK copy sets error too, so the entry counts as failed although its PDF
            // has been written.
            if (ExportPdf(*report, name, SavePdfOptions(deck, name, *data), &error) && data->Cmyk)
                SavePdfCmykCopy(deck, name, *data, error);
        }
        if (!error.isEmpty())
            OutputFailed(deck.Run, recorded, error, &log);
        else if (data)
            deck.Host().Window<TWrittenPdfsView>().Add(name);
        log.Add(QStringLiteral("...<") + name + (error.isEmpty() ? QStringLiteral("> saved.") : QStringLiteral("> not saved.")));
    }
}
