// A headless chromium kept running and driven over its DevTools pipe: it
// loads a local document at a viewport and device scale, reports the laid-out
// content size and takes a screenshot. The browser gets no network (a
// network namespace of its own; host names resolve to nothing, web
// addresses are blocked) and runs no page script; every render has a time
// limit after which the process is ended.
// One browser per build thread: an object is used by the thread that made it.
#pragma once

#include <QImage>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

class QProcess;
class QTemporaryDir;

struct TBrowserPage {
    QString File;             // the local document
    int CssWidth = 1;         // the viewport in CSS pixels
    int CssHeight = 1;
    double DeviceScale = 1;   // device pixels per CSS pixel
    int WaitMs = 0;           // waited after the load
    bool Paint = true;        // off: only measured
    bool NewPage = false;     // a page of its own, closed after the render
    bool ClearAfter = false;  // the kept page goes back to an empty one
};

struct TBrowserResult {
    bool Ok = false;
    QString Error;            // why nothing came back
    int ContentWidth = 0;     // the content's scroll size in CSS pixels
    int ContentHeight = 0;
    QImage Screenshot;        // the viewport at the device scale (Paint)
};

class TChromiumBrowser {
public:
    static constexpr int DefaultTimeLimitMs = 30 * 1000;

    // program: the browser to start (ChromePath() when empty).
    // addressSpace: a cap of the browser's address space in bytes, as
    // ulimit -v sets one (a test's); 0: the program's own limit, which the
    // browser takes up to its hard limit.
    explicit TChromiumBrowser(QString program = QString(), int timeLimitMs = DefaultTimeLimitMs,
                              quint64 addressSpace = 0);
    ~TChromiumBrowser();
    TChromiumBrowser(const TChromiumBrowser&) = delete;
    TChromiumBrowser& operator=(const TChromiumBrowser&) = delete;

    // Starts the browser when it does not run; a browser that did not answer
    // in time was ended and starts again here.
    TBrowserResult Render(const TBrowserPage& page);
    // Ends the browser and removes its private profile folder.
    void Stop();
    bool Running() const;
    // The running browser's process id; 0 when none runs.
    qint64 ProcessId() const;
    // How many browsers were started by this object (a test sees reuse).
    int Starts() const { return m_starts; }
    const QString& Program() const { return m_program; }
    int TimeLimitMs() const { return m_timeLimitMs; }

    // Browsers of this program running now, over all threads.
    static int LiveCount();

private:
    bool start(QString& error);
    // Sends a command (on the page's session unless session is empty) and
    // waits for its answer until the deadline; false with error otherwise.
    bool call(const QString& method, const QJsonObject& params, const QString& session, QJsonObject& result,
              QString& error);
    bool send(const QJsonObject& message, QString& error);
    // Why the pipe closed: a browser that had no network of its own, one
    // that ended before it ever answered (with the address-space limit
    // when there is one), or one that ended later.
    QString endedMessage();
    // Reads messages until one satisfies done or the deadline passes.
    bool readUntil(const std::function<bool(const QJsonObject&)>& done, QString& error);
    bool openPage(QString& target, QString& session, QString& error);
    void closePage(const QString& target);
    TBrowserResult renderOn(const QString& session, const TBrowserPage& page);

    QString m_program;
    int m_timeLimitMs;
    quint64 m_addressSpace;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryDir> m_profile;
    qint64 m_group = 0; // the browser's process group: it and its helpers
    int m_toBrowser = -1;     // our ends of the pipe
    int m_fromBrowser = -1;
    QByteArray m_pending;     // bytes read past the last whole message
    qint64 m_deadline = 0;    // ms since the epoch; the render's end
    int m_nextId = 1;
    int m_starts = 0;
    bool m_answered = false;  // the running browser has answered once
    QString m_target;         // the kept page
    QString m_session;
};

// The program engine E starts: the one set here (a test's fake browser),
// else chromium as ChromePath() finds it.
void SetChromiumProgram(const QString& program, int timeLimitMs = TChromiumBrowser::DefaultTimeLimitMs);
// The calling thread's browser, started on first use and kept until
// EndThreadChromium or the thread's end.
TChromiumBrowser& ThreadChromium();
// Ends the calling thread's browser (at the end of a build).
void EndThreadChromium();

// The external engine: one chromium per screenshot, from a command template
// with the placeholders #CHROME#, #RESULT#, #WID#, #HEI#, #SCALE# and #HTML#.
struct TChromiumShot {
    QString CommandTemplate;  // empty: DefaultChromiumCommand()
    QString HtmlFile;
    QString Screenshot;       // the PNG written
    int CssWidth = 1;
    int CssHeight = 1;
    double DeviceScale = 1;
    int TimeLimitMs = TChromiumBrowser::DefaultTimeLimitMs;
};
QString DefaultChromiumCommand();
// The template of the settings (chrome_cmd) for shots that bring none;
// empty: DefaultChromiumCommand().
void SetChromiumCommand(const QString& commandTemplate);
// The template is split into words before the placeholders are filled;
// #CHROME# is always the installed chromium (a template stored on another
// system names its own browser), #HTML# the file's address, and the
// browser gets a private profile and no network; the file starts with
// ChromiumNoScriptPolicy() so no page script runs. False with error when
// it could not run or wrote no screenshot.
// The window is at least kChromiumShotMinHeight CSS pixels high: in a
// lower one chromium's headless screenshot paints only the top of the page
// (about 88 pixels less than asked). The caller keeps the top CssHeight.
bool ChromiumScreenshot(const TChromiumShot& shot, QString& error);
constexpr int kChromiumShotMinHeight = 200;

// The document's first tag for ChromiumScreenshot: a policy that refuses
// every script of the page.
QString ChromiumNoScriptPolicy();
