/*
 * Checks code that is loaded at run time: single functions looked up in a shared library, and
 * whole program modules that hand out a table of functions. The tests cover both the successful
 * path, where the resolved code is really called, and the failing ones, where the caller must get
 * null and a reason that names what was not found. Warnings are caught through a replaced Qt
 * message handler.
 */
#include "platform/LazyLibrary.h"

#include "images/QtPdfLibrary.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using TZlibVersion = const char*();

// Has the type of the wanted function, so a pointer can start out non-null and show that a failed
// Resolve clears it.
const char* LazyLibraryPlaceholder()
{
    return "";
}

TEST(LazyLibrary, ResolvesAFunctionOfALibraryOpenedOnFirstUse)
{
    TLazyLibrary zlib(QStringLiteral("z"), 1);
    TZlibVersion* version = nullptr;
    ASSERT_TRUE(zlib.Resolve("zlibVersion", version));
    ASSERT_NE(version, nullptr);
    // A call through the pointer proves that it leads to the real function; only the major version
    // is fixed.
    EXPECT_EQ(std::strncmp(version(), "1.", 2), 0);
    EXPECT_TRUE(zlib.Error().isEmpty());
}

TEST(LazyLibrary, AMissingFunctionOrLibraryGivesNullAndSaysWhy)
{
    TLazyLibrary zlib(QStringLiteral("z"), 1);
    TZlibVersion* function = &LazyLibraryPlaceholder;
    EXPECT_FALSE(zlib.Resolve("quillorNoSuchFunction", function));
    EXPECT_EQ(function, nullptr);

    TLazyLibrary missing(QStringLiteral("quillor-no-such-library"), 7);
    // Set again because the first failure left null, which would hide a Resolve that does not
    // touch the pointer.
    function = &LazyLibraryPlaceholder;
    EXPECT_FALSE(missing.Resolve("zlibVersion", function));
    EXPECT_EQ(function, nullptr);
    // Asking once more does not turn the failure into success.
    EXPECT_FALSE(missing.Load());
    EXPECT_TRUE(missing.Error().contains(QStringLiteral("quillor-no-such-library"))) << missing.Error().toStdString();
}

// The PDF picture module needs nothing of the program, so a test program can
// open the file the build made, as the program does, and use its table.
TEST(ProgramModule, OpensAModuleOfTheBuildAndGivesItsTable)
{
    const QString path = ProgramModulePath(QString::fromLatin1(kQtPdfModuleFile));
    ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    TProgramModule module("PDF pictures", kQtPdfModuleFile, "QuillorQtPdfModule");
    QString reason;
    // The table comes back untyped, so this cast is right only for the module whose entry gives
    // this very type.
    const auto* pdf = static_cast<const TQtPdfFunctions*>(module.Table(&reason));
    ASSERT_NE(pdf, nullptr) << reason.toStdString();
    // The module's own code, not the copy linked into this test program.
    EXPECT_NE(pdf, QtPdfFunctions());
    // A call through the table with a path that does not exist: the module's code runs and answers
    // null.
    QTemporaryDir folder;
    EXPECT_EQ(pdf->Open(folder.filePath(QStringLiteral("none.pdf"))), nullptr);
    // Asked again: the same table, from the one opening.
    EXPECT_EQ(module.Table(nullptr), pdf);
}

TEST(ProgramModule, AMissingModuleOrEntryGivesNullAndSaysWhy)
{
    TProgramModule missing("Nothing", "libquillor_no_such_module.so", "QuillorNoSuchModule");
    QString reason;
    EXPECT_EQ(missing.Table(&reason), nullptr);
    EXPECT_TRUE(reason.contains(QStringLiteral("libquillor_no_such_module.so"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("is missing"))) << reason.toStdString();

    // Here the file is present and only the entry name is wrong, so the reason has to name the
    // entry.
    TProgramModule wrongEntry("PDF pictures", kQtPdfModuleFile, "QuillorNoSuchModule");
    // Emptied so that the text of the first failure cannot pass for the second.
    reason.clear();
    EXPECT_EQ(wrongEntry.Table(&reason), nullptr);
    EXPECT_TRUE(reason.contains(QStringLiteral("QuillorNoSuchModule"))) << reason.toStdString();
}

// Qt's message handler is a plain function without user data, so what it collects has to be
// global.
QStringList g_warnings;

void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

TEST(ProgramModule, AModuleThatFailsSilentlyElsewhereSaysWhyOnce)
{
    TProgramModule missing("Nothing", "libquillor_no_such_module.so", "QuillorNoSuchModule");
    // The list outlives a single test, so it is emptied before the handler is put in.
    g_warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(KeepWarning);
    QString first;
    QString second;
    const void* table = missing.TableSayingWhyOnce(&first);
    const void* again = missing.TableSayingWhyOnce(&second);
    // The old handler returns before any check, so nothing can leave the test with the replacement
    // still installed.
    qInstallMessageHandler(before);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(again, nullptr);
    // The caller hears the reason every time, the warnings once.
    EXPECT_EQ(second, first);
    // Must stop the test when the count is wrong, since front() needs an element.
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_EQ(g_warnings.front(), first);
    EXPECT_TRUE(first.contains(QStringLiteral("libquillor_no_such_module.so"))) << first.toStdString();
}

} // namespace
