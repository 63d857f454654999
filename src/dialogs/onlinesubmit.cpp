/*
 * Sends scores on a worker thread while the calling thread keeps handling events in a local loop.
 * RunSubmission copies the entries and form into a job that both threads share; a timer polls the
 * job's done flag, and completion or Cancel ends the loop. The result is the worker's status, or
 * kCancelled if the worker has not ended in time. The form functions supply the input from a
 * dialog's edits, and OnlineHooks() holds the replaceable actions around a submission.
 */
#include "dialogs/onlinesubmit.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "kestlib/ui/dialog.h"
#include "kestlib/net/httpclient.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/window.h"
#include "playerdata/settings.h"

namespace {

constexpr int kNameId = 1001;
constexpr int kLocationId = 1034;
constexpr int kEmailId = 1035;
constexpr int kShowProgressAfterMs = 300;

// Shared by the window's thread and the exchange: whoever ends last frees it.
struct clSubmitJob {
  clHttpClient client;
  std::vector<clScoreEntry> entries;
  clScoreForm form;
  std::string url;
  clSubmitStatus status = clSubmitStatus::kFailed;
  // Set last by the worker: the window's thread may read status and entries only once this is
  // true.
  std::atomic<bool> done{false};
};

// Address "list" with source "a=1" gives "list?&a=1"; a result beyond 511 bytes is cut.
std::string WithQuery(const std::string& address) {
  const clSettings& s = Settings();
  std::string full = address + "?";
  if (!s.source.empty()) full += "&" + s.source;
  return full.size() > 511 ? full.substr(0, 511) : full;
}

void DefaultMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QString(), QString::fromStdString(text), QMessageBox::Ok);
  const clModalScope modal;
  box.exec();
}

}  // namespace

clOnlineHooks& OnlineHooks() {
  static clOnlineHooks hooks{[](const std::string& a) { clWindow::OpenDocument(a); },
                             [](const std::string& a) { clWindow::OpenDocument(WithQuery(a)); }, [] {},
                             &DefaultMessage};
  return hooks;
}

clSubmitStatus RunSubmission(WindowHandle owner, std::vector<clScoreEntry>& entries, const clScoreForm& form) {
  auto job = std::make_shared<clSubmitJob>();
  job->client.timeout = Settings().timeout;
  job->entries = entries;
  job->form = form;
  job->url = Settings().submitUrl;
  // The lambda holds its own shared_ptr and refers to no locals, so a detached worker can outlive
  // this call.
  std::thread worker([job] {
    job->status = SubmitScores(job->entries, job->form, job->url, job->client);
    job->done = true;
  });

  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  {
    QProgressDialog progress(QStringLiteral("Submitting high scores..."), QStringLiteral("Cancel"), 0, 0, owner);
    progress.setWindowTitle(QStringLiteral("High Scores"));
    progress.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Shown only when the answer takes a while; a quick one never flashes.
    progress.setMinimumDuration(24 * 3600 * 1000);
    // Stops the dialog's own show timer, which leaves the poll below to decide when it appears.
    progress.reset();
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer since;
    since.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (job->done) {
        loop.quit();
      } else if (!progress.isVisible() && since.elapsed() >= kShowProgressAfterMs) {
        progress.show();
      }
    });
    QObject::connect(&progress, &QProgressDialog::canceled, [&] {
      job->client.Cancel();
      loop.quit();
    });
    poll.start(10);
    if (!job->done) loop.exec();
  }
  QApplication::restoreOverrideCursor();

  if (!job->done) {
    // Every wait of the exchange sees Cancel within a few hundredths of a
    // second; only a name look-up may take longer, and then it ends alone.
    job->client.Cancel();
    // Waits about half a second at most: 50 steps of 10 ms.
    for (int i = 0; i < 50 && !job->done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!job->done) {
    worker.detach();
    return clSubmitStatus::kCancelled;
  }
  // A worker that finished despite Cancel still reports its own status, so a completed submission
  // keeps its ranks.
  worker.join();
  if (job->status == clSubmitStatus::kDone) entries = job->entries;
  return job->status;
}

clScoreForm ReadScoreForm(WindowHandle dialog) {
  clScoreForm form;
  clEditBox(dialog, kNameId).GetText(form.name, 64);
  clEditBox(dialog, kLocationId).GetText(form.location, 64);
  clEditBox(dialog, kEmailId).GetText(form.email, 64);
  form.player = Settings().playerName;
  return form;
}

clScoreForm TakeScoreForm(WindowHandle dialog) {
  clScoreForm form = ReadScoreForm(dialog);
  clSettings& s = Settings();
  // Stored before any completeness test, so partial input is kept as well.
  s.onlineName = form.name;
  s.onlineLocation = form.location;
  s.onlineEmail = form.email;
  return form;
}

bool ScoreFormComplete(const clScoreForm& form) {
  return !form.name.empty() && !form.location.empty() && form.email.find('@') != std::string::npos &&
         form.email.find('.') != std::string::npos;
}
