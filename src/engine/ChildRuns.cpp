#include "engine/ChildRuns.h"

#include "platform/FileHelpers.h"
#include "toolkit/TextOps.h"

#include <QFileInfo>
#include <QMutex>

namespace {

const QString kLinesVariable = QStringLiteral("QUILLOR_CHILD_LINES");
const QString kCardsVariable = QStringLiteral("QUILLOR_CHILD_CARDS");
const QString kCardsWantedVariable = QStringLiteral("QUILLOR_CHILD_CARDS_WANTED");
const QString kChildrenVariable = QStringLiteral("QUILLOR_CHILD_COUNT");
const QString kLinkedRowsVariable = QStringLiteral("QUILLOR_CHILD_LINKED_ROWS");
const QString kChainVariable = QStringLiteral("QUILLOR_CHAIN");
const QString kTunablesVariable = QStringLiteral("GLIBC_TUNABLES");
const QString kLargePagesTunable = QStringLiteral("glibc.malloc.hugetlb");
// A file name never holds a line break, so it separates the chain's entries.
const QChar kChainSeparator = QLatin1Char('\n');

QMutex& programLock()
{
    static QMutex lock;
    return lock;
}

QString& programOverride()
{
    static QString program;
    return program;
}

} // namespace

QString ProgramExecutable()
{
    QMutexLocker locker(&programLock());
    return programOverride();
}

void SetProgramExecutable(const QString& program)
{
    QMutexLocker locker(&programLock());
    programOverride() = program;
}

TChildOrders ChildOrders()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return {environment.value(kLinesVariable), environment.value(kCardsVariable),
            environment.value(kCardsWantedVariable) != QLatin1String("0"),
            qMax(0, environment.value(kChildrenVariable).toInt()),
            qMax(0, environment.value(kLinkedRowsVariable).toInt())};
}

void SetChildOrders(QProcessEnvironment& environment, const TChildOrders& orders)
{
    environment.insert(kLinesVariable, orders.LinesFile);
    environment.insert(kCardsVariable, orders.CardFolder);
    environment.insert(kCardsWantedVariable, orders.CardsWanted ? QStringLiteral("1") : QStringLiteral("0"));
    environment.insert(kChildrenVariable, QString::number(orders.Children));
    environment.insert(kLinkedRowsVariable, QString::number(orders.LinkedRows));
    // A child touches card-sized buffers from its first card on, and its
    // whole life is short: the C library's allocator asks for large pages
    // (where the system gives them on request), which spares each child
    // thousands of page faults. A setting of the user's own is kept.
    const QString tunables = environment.value(kTunablesVariable);
    if (!tunables.contains(kLargePagesTunable)) {
        const QString largePages = kLargePagesTunable + QStringLiteral("=1");
        environment.insert(kTunablesVariable,
                           tunables.isEmpty() ? largePages : tunables + QLatin1Char(':') + largePages);
    }
}

QStringList QuillorChain()
{
    return QProcessEnvironment::systemEnvironment().value(kChainVariable).split(kChainSeparator, Qt::SkipEmptyParts);
}

void SetQuillorChain(QProcessEnvironment& environment, const QStringList& chain)
{
    environment.insert(kChainVariable, chain.join(kChainSeparator));
    // A second instance is no child of a build over several processes.
    environment.remove(kLinesVariable);
    environment.remove(kCardsVariable);
    environment.remove(kCardsWantedVariable);
    environment.remove(kChildrenVariable);
}

QString ComparablePath(const QString& path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

QString ChildCardFile(const QString& folder, const QString& script, int card, int cardCount)
{
    return WithTrailingSlash(folder) + QFileInfo(script).completeBaseName() + QLatin1Char('_')
        + PaddedCardNumber(card, cardCount) + QStringLiteral(".bmp");
}

QString ChildCardsFile(const QString& folder, const QString& instanceId)
{
    return WithTrailingSlash(folder) + QStringLiteral("slice") + instanceId + QStringLiteral(".cards");
}
