// Small hostile files and scripts, each handled in a child process of its
// own so that its figures are its own: the child's peak resident memory
// since its start (peak_MB, VmHWM) and its wall time (seconds). Each must
// be refused (the case fails with "not refused" otherwise), except the wide
// CSV files within the field bound, which must be linked, and the COPYCARD
// deck, which must be built. "baseline" is the child doing nothing, for
// scale: a case's cost is its figures less the baseline's.
//
//   ./bench/quillor_bench --benchmark_filter=Hostile --benchmark_counters_tabular=true
#include "BenchDeck.h"
#include "HostileFiles.h"
#include "support/HostileBytes.h"
#include "support/ZipEntries.h"

#include "images/PictureDecoding.h"
#include "labels/LinkReader.h"
#include "labels/XlsxWriter.h"
#include "platform/AppPaths.h"
#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "support/ScriptKey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <zlib.h>

namespace {

QByteArray Chunk(const char* type, const QByteArray& data, quint32 length)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(length, chunk.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
                          crc.data());
    return chunk + body + crc;
}

QByteArray Ihdr(quint32 width, quint32 height)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = 8;
    ihdr[9] = 2;
    return ihdr;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The files of every case, made once in the folder.
void MakeHostileFiles(const QString& dir)
{
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // A hundred bytes whose text chunk claims two gigabytes.
    Write(dir + "/text.png", signature + Chunk("IHDR", Ihdr(1, 1), 13) + QByteArray("\x7f\xff\xff\xf0tEXtComment", 15)
                                 + QByteArray(64, 'x'));
    // 16000 x 16000 pixels claimed by some five hundred bytes.
    const QByteArray zeros = qCompress(QByteArray(1000, '\0')).mid(4);
    Write(dir + "/big.png", signature + Chunk("IHDR", Ihdr(16000, 16000), 13)
                                + Chunk("IDAT", zeros, quint32(zeros.size())) + Chunk("IEND", {}, 0)
                                + QByteArray(400, '\0'));
    // A TIFF header of 130 bytes claiming 16000 x 16000 pixels.
    Write(dir + "/big.tif", TiffClaiming(16000, 16000));

    // A workbook of two cells, one of them at XFD1048576.
    const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    WriteXlsx(dir + "/far.xlsx", {TXlsxSheet{QStringLiteral("Sheet1"), {{TXlsxCell{QStringLiteral("name")}}}}});
    const TZipEntries parts = ReadZipEntries(dir + "/far.xlsx");
    {
        QuaZip far(dir + "/far.xlsx");
        far.open(QuaZip::mdCreate);
        for (auto [name, bytes] : parts) {
            if (name == sheet)
                bytes.replace("</sheetData>", "<row r=\"1048576\"><c r=\"XFD1048576\"><v>7</v></c></row></sheetData>");
            WriteZipEntryOfBlocks(far, name, bytes, {}, 0, {});
        }
    }
    // The same parts again, with a gigabyte of zeros in one cell.
    {
        QuaZip zeros(dir + "/zeros.xlsx");
        zeros.open(QuaZip::mdCreate);
        for (const auto& [name, bytes] : parts) {
            if (name != sheet) {
                WriteZipEntryOfBlocks(zeros, name, bytes, {}, 0, {});
                continue;
            }
            const qsizetype at = bytes.indexOf("</sheetData>");
            WriteZipEntryOfBlocks(zeros, name, bytes.left(at) + "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>",
                                  QByteArray(1 << 20, '0'), 1024, "</t></is></c></row>" + bytes.mid(at));
        }
    }
    // And that workbook with its directory claiming the sheet holds a kilobyte.
    {
        QFile zeros(dir + "/zeros.xlsx");
        zeros.open(QIODevice::ReadOnly);
        Write(dir + "/liar.xlsx", WithClaimedSize(zeros.readAll(), sheet, 1024));
    }
    // Old workbooks of a few bytes whose sheets claim millions of cells.
    Write(dir + "/claims.xls", OldWorkbook(65535, 256, {"name"}));
    Write(dir + "/sheets.xls", CompoundWorkbook(3, 65536, 64, {"name"}));
    // A million fields in the header of a CSV file.
    QByteArray header;
    for (int f = 0; f < 1000000; ++f)
        header += (f ? ",f" : "f") + QByteArray::number(f);
    Write(dir + "/wide.csv", header + "\n1\n");
    // Sheets as wide as a link reads and half as wide, 40 rows each: the
    // fields are split in one walk, so the wider costs twice the narrower.
    for (const int fields : {8192, 16384}) {
        QByteArray text;
        for (int row = 0; row <= 40; ++row) {
            for (int f = 0; f < fields; ++f)
                text += (f ? "," : "") + (row ? QByteArray::number(row) : "f" + QByteArray::number(f));
            text += '\n';
        }
        Write(dir + QStringLiteral("/fields%1.csv").arg(fields), text);
    }
    // A packed store whose one entry unpacks to three gigabytes of zeros.
    {
        QuaZip store(dir + "/big.qls");
        store.open(QuaZip::mdCreate);
        WriteZipEntryOfBlocks(store, QStringLiteral("store.qls"), {}, QByteArray(1 << 20, '\0'), 3072, {});
        store.close();
    }
    // A database and its connection file.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hostile"));
        db.setDatabaseName(dir + "/cards.db");
        db.open();
        QSqlQuery(QStringLiteral("CREATE TABLE Cards (name TEXT)"), db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hostile"));
    Write(dir + "/cards.conn", "driver=QSQLITE\ndatabase=" + QFile::encodeName(dir) + "/cards.db\n");
    // A settings file of one 50 MB line, and a pipe in the settings file's
    // place, each in a program folder of its own.
    QDir(dir).mkpath(QStringLiteral("long-settings"));
    QDir(dir).mkpath(QStringLiteral("fifo-settings"));
    Write(dir + "/long-settings/Quillor.ini", "[main]\nrandom_seed=" + QByteArray(50 << 20, '7') + "\n");
    mkfifo(QFile::encodeName(dir + "/fifo-settings/Quillor.ini").constData(), 0600);
}

// Validates the script in the folder: true when it is valid without a line
// refused; with build, when it is also built to its end.
bool RunScript(const QString& dir, const QString& script, bool build = false)
{
    TQuietEngine quiet;
    TDeck deck{TDeckEnvironment{&quiet.host, TDeckEnvironment::Snapshot(quiet.settings)}};
    deck.Window.SetGuiAttached(false);
    deck.SetFileName(dir + QStringLiteral("/deck.qlr"));
    deck.EditScript(TestKey()).Folder = dir + QLatin1Char('/');
    // A line refused on its own (a store file that is none) leaves the
    // deck valid but marked.
    if (!quiet.engine.Validate(deck, script) || deck.Script().HasErrors)
        return false;
    if (!build)
        return true;
    TBuildRequest request;
    request.FromMainWindow = false;
    request.First = 1;
    request.Last = deck.Script().CardCount;
    quiet.engine.Build(deck, request);
    return deck.Run.BuildComplete;
}

// A query of the database with a time limit of its own; true when read.
bool RunQuery(const QString& dir, const QString& query, int timeLimitMs)
{
    TLinkReadOptions options;
    options.QueryTimeLimitMs = timeLimitMs;
    TLinkTable table;
    QString error;
    return MakeDatabaseLinkReader(options)->Read(dir + QStringLiteral("/cards.conn"), query, table, error);
}

// The settings module started from the settings file in the folder: true
// when the file was read.
bool StartWithSettingsOf(const QString& folder)
{
    AppPaths::SetFolderOverride(folder);
    TDMBase module;
    module.DataModuleCreate();
    return OpenSettings().Refusal().isEmpty();
}

// What a case expects of the program: that it refuses the file or script
// (anything it reads of it at all it reads within the bounds), or that it
// handles it (the COPYCARD deck, which is no hostile file but a cost the
// bounds must not forbid).
enum class TExpect { Refused, Handled };

struct THostileCase {
    const char* Name;
    TExpect Expect;
    // True when the program handled the case, false when it refused it.
    std::function<bool(const QString& dir)> Run;
};

bool Decodes(const QString& file)
{
    return DecodePictureFile(file).Loaded();
}

const THostileCase kCases[] = {
    {"baseline", TExpect::Handled, [](const QString&) { return true; }},
    {"png_text_chunk_2GB", TExpect::Refused, [](const QString& dir) { return Decodes(dir + "/text.png"); }},
    {"png_16000x16000", TExpect::Refused, [](const QString& dir) { return Decodes(dir + "/big.png"); }},
    {"tiff_16000x16000", TExpect::Refused, [](const QString& dir) { return Decodes(dir + "/big.tif"); }},
    {"xlsx_cell_at_XFD1048576", TExpect::Refused,
     [](const QString& dir) { return RunScript(dir, QStringLiteral("LINK = far.xlsx")); }},
    {"xlsx_1GB_of_zeros", TExpect::Refused,
     [](const QString& dir) { return RunScript(dir, QStringLiteral("LINK = zeros.xlsx")); }},
    {"xlsx_1GB_of_zeros_claiming_1KB", TExpect::Refused,
     [](const QString& dir) { return RunScript(dir, QStringLiteral("LINK = liar.xlsx")); }},
    {"xls_48_bytes_claiming_16776960_cells", TExpect::Refused,
     [](const QString& dir) { return RunScript(dir, QStringLiteral("LINK = claims.xls")); }},
    {"xls_3_sheets_claiming_12582912_cells", TExpect::Refused,
     [](const QString& dir) { return RunScript(dir, QStringLiteral("LINK = sheets.xls")); }},
    {"csv_1000000_fields", TExpect::Refused,
     [](const QString& dir) { return RunScript(dir, QStringLiteral("LINK = wide.csv")); }},
    {"csv_8192_fields_40_rows", TExpect::Handled,
     [](const QString& dir) { return RunScript(dir, QStringLiteral("LINK = fields8192.csv")); }},
    {"csv_16384_fields_40_rows", TExpect::Handled,
     [](const QString& dir) { return RunScript(dir, QStringLiteral("LINK = fields16384.csv")); }},
    {"storeload_3GB_entry", TExpect::Refused,
     [](const QString& dir) { return RunScript(dir, QStringLiteral("STORELOAD=big.qls")); }},
    {"sql_5GB_blob", TExpect::Refused,
     [](const QString& dir) {
         return RunScript(dir, QStringLiteral("LINK = \"cards.conn!SELECT randomblob(5000000000) AS name\""));
     }},
    // A query that never ends, stopped by a time limit made short for the
    // case (a LINK's own is 30 s): the time is the limit's.
    {"sql_recursive_cte_300ms_limit", TExpect::Refused,
     [](const QString& dir) {
         return RunQuery(dir,
                         QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                        "SELECT count(*) AS name FROM r"),
                         300);
     }},
    {"settings_50MB_line", TExpect::Refused,
     [](const QString& dir) { return StartWithSettingsOf(dir + "/long-settings"); }},
    {"settings_fifo", TExpect::Refused, [](const QString& dir) { return StartWithSettingsOf(dir + "/fifo-settings"); }},
    {"duplex_1_to_1000000000", TExpect::Refused,
     [](const QString& dir) { return RunScript(dir, QStringLiteral("DUPLEX=1-1000000000,1-2")); }},
    {"cards_1000000000", TExpect::Refused,
     [](const QString& dir) { return RunScript(dir, QStringLiteral("CARDS=1000000000")); }},
    {"copycard_539_copies", TExpect::Handled,
     [](const QString& dir) {
         return RunScript(dir,
                          QStringLiteral("CARDS=540\nCARDSIZE=6.3,8.8\nDPI=300\n"
                                         "RECTANGLE=1,0.5,0.5,5,7,#336699\nELLIPSE=1,1,1,4,6,#FFCC00\nCOPYCARD=2-540,1"),
                          true);
     }},
};

// The child's exit status when the program did what the case expects, and
// when it did not.
constexpr int kAsExpected = 0;
constexpr int kNotAsExpected = 3;

// Where the child of a case leaves its peak memory for the benchmark.
QString ReportFile(const QString& dir, const char* name)
{
    return dir + QStringLiteral("/peak-") + QLatin1String(name);
}

// The folder of the files, made on first use; kept until the program ends.
QString HostileFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        MakeHostileFiles(dir.path());
        return true;
    }();
    (void)made;
    return dir.path();
}

void BM_HostileInput(benchmark::State& state)
{
    const THostileCase& c = kCases[state.range(0)];
    state.SetLabel(c.Name);
    const QString dir = HostileFolder();
    double peakMb = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const pid_t child = fork();
        if (child == 0) {
            const QByteArray name = QByteArray("--hostile-case=") + c.Name;
            const QByteArray folder = "--hostile-dir=" + QFile::encodeName(dir);
            execl("/proc/self/exe", "quillor_bench", name.constData(), folder.constData(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        seconds = double(clock.nsecsElapsed()) / 1e9;
        // The child's own figure: its rusage would count the pages it held
        // as a fork of this process before its exec.
        QFile report(ReportFile(dir, c.Name));
        peakMb = report.open(QIODevice::ReadOnly) ? report.readAll().toDouble() / 1024.0 : -1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == kNotAsExpected)
            state.SkipWithError(c.Expect == TExpect::Refused ? "not refused" : "not handled");
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != kAsExpected)
            state.SkipWithError("the child failed");
    }
    state.counters["peak_MB"] = peakMb;
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_HostileInput)->DenseRange(0, int(std::size(kCases)) - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

bool RunHostileCaseIfAsked(int argc, char** argv, int& status)
{
    QString name;
    QString dir;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--hostile-case=", 15) == 0)
            name = QString::fromLocal8Bit(argv[i] + 15);
        else if (std::strncmp(argv[i], "--hostile-dir=", 14) == 0)
            dir = QFile::decodeName(argv[i] + 14);
    }
    if (name.isEmpty())
        return false;
    status = kNotAsExpected;
    for (const THostileCase& c : kCases) {
        if (name == QLatin1String(c.Name))
            status = c.Run(dir) == (c.Expect == TExpect::Handled) ? kAsExpected : kNotAsExpected;
    }
    // The peak resident memory of this process since its exec, in kB.
    QFile self(QStringLiteral("/proc/self/status"));
    QByteArray peak;
    if (self.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : self.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0);
        }
    }
    QFile report(ReportFile(dir, name.toLocal8Bit().constData()));
    if (report.open(QIODevice::WriteOnly))
        report.write(peak);
    return true;
}
